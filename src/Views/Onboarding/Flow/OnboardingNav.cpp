/*
 * Keeps the flow's two actions and a step's optional Back function: goBack() and finish() forward
 * to the actions, and intercept() runs the step's function and reports whether it took Back.
 */
#include "Views/Onboarding/Flow/OnboardingNav.h"

OnboardingNav::OnboardingNav(QObject* parent) : QObject(parent) {}

void OnboardingNav::setCanGoBack(bool can) {
    if (can == m_canGoBack) return;
    m_canGoBack = can;
    emit canGoBackChanged();
}

void OnboardingNav::setInterceptBack(const QJSValue& intercept) {
    m_intercept = intercept;
    emit interceptBackChanged();
}

void OnboardingNav::setActions(std::function<void()> goBack, std::function<void()> finish) {
    m_goBack = std::move(goBack);
    m_finish = std::move(finish);
}

bool OnboardingNav::intercept() {
    if (!m_intercept.isCallable()) return false;
    // Called on a copy: the intercept may replace itself while it runs.
    QJSValue intercept = m_intercept;
    const QJSValue handled = intercept.call();
    // A script error counts as not handled; any other result is read by JavaScript truthiness.
    return !handled.isError() && handled.toBool();
}

// Does nothing until setActions() has run, as calling an empty std::function throws.
void OnboardingNav::goBack() {
    if (m_goBack) m_goBack();
}

void OnboardingNav::finish() {
    if (m_finish) m_finish();
}
