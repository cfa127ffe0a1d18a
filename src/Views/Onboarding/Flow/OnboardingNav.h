#pragma once

// The first-run flow's bridge to its step screens (OnboardingNav), handed to
// every step: whether Back is possible now, the flow's Back and finish, and a
// step's own take on Back for its sub-screens (the sign-in form's reset
// steps). Writing `canGoBack` notifies only on a change; writing the
// intercept always does. Main thread only.

#include <QJSValue>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

class OnboardingNav : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The onboarding flow makes its own bridge.")
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    // A function returning true when it handled Back itself; null when none is installed.
    Q_PROPERTY(QJSValue interceptBack READ interceptBack WRITE setInterceptBack NOTIFY interceptBackChanged)

public:
    explicit OnboardingNav(QObject* parent = nullptr);

    bool canGoBack() const { return m_canGoBack; }
    void setCanGoBack(bool can);
    QJSValue interceptBack() const { return m_intercept; }
    void setInterceptBack(const QJSValue& intercept);

    // The flow's own actions, installed when it appears.
    void setActions(std::function<void()> goBack, std::function<void()> finish);

    // Asks the installed intercept; true when it handled Back.
    bool intercept();

    // The flow's Back (which asks the intercept first).
    Q_INVOKABLE void goBack();
    // The footer's Back button: the same step back.
    Q_INVOKABLE void back() { goBack(); }
    Q_INVOKABLE void finish();

signals:
    void canGoBackChanged();
    void interceptBackChanged();

private:
    bool m_canGoBack = false;
    QJSValue m_intercept;
    std::function<void()> m_goBack;
    std::function<void()> m_finish;
};
