/*
 * Carries user actions and store signals into the form's rules, and the form's requests out to the
 * store, its account client and the view. QML calls go to m_form, which answers through the host
 * methods at the end; the form reads the store's flags through those methods too, so nothing here
 * keeps a copy of them. Nearly every property shares the one changed() signal, which
 * stateChanged() emits. A store must be set before a sign-in can start; without one the start
 * methods do nothing and a reset request ends at once as failed.
 */
#include "Views/Main/SignIn/SignInFormModel.h"

#include "Services/Server/AuthClient.h"
#include "Store/AppStore.h"
#include "Support/AppInfo.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Support/SafeLinks.h"
#include "Support/ServiceError.h"

#include <QTimer>

using namespace Qt::Literals::StringLiterals;
namespace Texts = ob::SignInTexts;

namespace {

// The fallback stands in only when the key has no value at all; either result is trimmed.
QString setting(const char* key, const QString& fallback) { return AppInfo::value(key).value_or(fallback).trimmed(); }

// Returns false without trying to open anything when the key has no value.
bool openSetting(const char* key) {
    const auto address = AppInfo::value(key);
    return address && SafeLinks::openExternalLink(QUrl(address->trimmed()));
}

}  // namespace

SignInFormModel::SignInFormModel(QObject* parent) : QObject(parent) {}

SignInFormModel::~SignInFormModel() = default;

QObject* SignInFormModel::store() const { return m_store; }

// Null when no store is set, when the object is of another type, or once the store is destroyed,
// because m_store is a QPointer that clears itself. Callers therefore check the result on each
// use.
AppStore* SignInFormModel::appStore() const { return qobject_cast<AppStore*>(m_store.data()); }

void SignInFormModel::setStore(QObject* store) {
    if (store == m_store) return;
    // The old store's connections must go first, or its signals would keep driving the form after
    // the swap. Disconnecting a handle that was never connected is harmless.
    disconnect(m_errorConnection);
    disconnect(m_authenticatingConnection);
    m_store = store;
    if (AppStore* s = appStore()) {
        // The lambdas may hold the raw pointer because Qt drops the connection when either the
        // sender or the context object, this, is destroyed.
        m_errorConnection =
            connect(s, &AppStore::authErrorChanged, this, [this, s] { m_form.authErrorChanged(s->authError()); });
        m_authenticatingConnection = connect(s, &AppStore::isAuthenticatingChanged, this,
                                             [this, s] { m_form.authenticatingChanged(s->isAuthenticating()); });
    }
    emit storeChanged();
    emit changed();
}

void SignInFormModel::setReduceMotion(bool reduce) {
    if (reduce == m_reduceMotion) return;
    m_reduceMotion = reduce;
    emit reduceMotionChanged();
}

// The casts between the form's enums and the QML ones rely on both listing their values in the
// same order: FormField::password is 2 and so is PasswordField. An empty optional becomes NoField,
// -1, which has no counterpart in FormField. Reordering one enum means reordering the other.
SignInFormModel::Field SignInFormModel::toField(std::optional<ob::FormField> field) {
    return field ? Field(int(*field)) : NoField;
}

SignInFormModel::Step SignInFormModel::resetStep() const {
    const auto step = m_form.reset();
    return step ? Step(int(*step)) : NoStep;
}

// Never returns NoStep, since m_lastResetStep starts as EmailStep and only real steps are stored
// in it; the casts to ob::ResetStep in the link texts depend on this. For example, when the form
// leaves the sent step, resetStep() turns to -1 while this still gives SentStep.
SignInFormModel::Step SignInFormModel::shownResetStep() const {
    const Step step = resetStep();
    return step != NoStep ? step : m_lastResetStep;
}

void SignInFormModel::stateChanged() {
    // Recorded before changed() goes out, because bindings read shownResetStep() again during that
    // signal.
    if (const Step step = resetStep(); step != NoStep) m_lastResetStep = step;
    emit changed();
}

// With no reset step button the default value is returned, whose shown is false.
SignInFooterButton SignInFormModel::footerPrimary() const {
    const auto primary = m_form.footerPrimary();
    if (!primary) return {};
    return {.shown = true,
            .title = primary->title,
            .enabled = primary->enabled,
            .busy = primary->busy,
            .isDefault = primary->isDefault};
}

QString SignInFormModel::headingTitle() const { return Texts::heading(m_form.mode()).title; }
QString SignInFormModel::headingSubtitle() const { return Texts::heading(m_form.mode()).subtitle; }
double SignInFormModel::headingDirection() const { return Texts::headingDirection(m_form.mode()); }
QString SignInFormModel::googleTitle() const { return Texts::googleTitle(m_form.mode()); }
QString SignInFormModel::emailHeaderTitle() const { return Texts::emailHeaderTitle(m_form.method(), m_form.mode()); }
QString SignInFormModel::submitTitle() const { return Texts::submitTitle(m_form.mode()); }
QString SignInFormModel::passwordPlaceholder() const { return Texts::passwordPlaceholder(m_form.mode()); }
QString SignInFormModel::switchPrompt() const { return Texts::switchLine(m_form.mode()).prompt; }
QString SignInFormModel::switchAction() const { return Texts::switchLine(m_form.mode()).action; }

QString SignInFormModel::resetTitle() const { return resetTitleFor(shownResetStep()); }

QString SignInFormModel::resetLinkPrompt() const {
    return Texts::resetLinkLine(ob::ResetStep(int(shownResetStep()))).prompt;
}

QString SignInFormModel::resetLinkAction() const {
    return Texts::resetLinkLine(ob::ResetStep(int(shownResetStep()))).action;
}

QString SignInFormModel::headingTitleFor(Mode mode) const { return Texts::heading(ob::AuthMode(mode)).title; }

QString SignInFormModel::headingSubtitleFor(Mode mode) const { return Texts::heading(ob::AuthMode(mode)).subtitle; }

// Any step other than SentStep, NoStep included, gets the email step's title.
QString SignInFormModel::resetTitleFor(Step step) const {
    return Texts::resetHeading(step == SentStep ? ob::ResetStep::sent : ob::ResetStep::email, supportEmail()).title;
}

QString SignInFormModel::resetSubtitleFor(Step step, const QString& email, const QColor& ink) const {
    if (step == SentStep) return Texts::resetSentSubtitleHtml(email, ink);
    return Texts::resetHeading(ob::ResetStep::email, supportEmail()).subtitle;
}

QString SignInFormModel::emailPlaceholder() const { return QString::fromUtf8(Texts::kEmailPlaceholder); }
QString SignInFormModel::namePlaceholder() const { return tr(Texts::kNamePlaceholder); }
QString SignInFormModel::emailInvalidMessage() const { return tr(Texts::kEmailInvalid); }
QString SignInFormModel::googleWaitingDetail() const { return tr(Texts::kGoogleWaiting); }
QString SignInFormModel::supportEmail() const { return setting(AppInfo::kSupportEmail, u"support@plenwick.app"_s); }

void SignInFormModel::appear(Mode initialMode) { m_form.appear(ob::AuthMode(initialMode)); }

void SignInFormModel::focusChanged(Field field) {
    // NoField has to become an empty optional here; casting -1 would give a FormField that matches
    // no field.
    m_form.setFocus(field == NoField ? std::nullopt : std::optional(ob::FormField(int(field))));
}

void SignInFormModel::focusLeft(Field field) {
    // The loss of one field can be reported after the gain of the next. If
    // focusChanged(PasswordField) comes first, a late focusLeft(EmailField) no longer matches and
    // the password field keeps the focus.
    if (focus() == field) m_form.setFocus(std::nullopt);
}

void SignInFormModel::returnPressed(Field field) {
    if (field != NoField) m_form.returnPressed(ob::FormField(int(field)));
}

bool SignInFormModel::openTerms() const { return openSetting(AppInfo::kTermsURL); }

bool SignInFormModel::openPrivacy() const { return openSetting(AppInfo::kPrivacyURL); }

// ---- the form's host ------------------------------------------------------------------

bool SignInFormModel::isAuthenticating() const {
    const AppStore* s = appStore();
    return s && s->isAuthenticating();
}

std::optional<QString> SignInFormModel::authError() const {
    const AppStore* s = appStore();
    return s ? s->authError() : std::nullopt;
}

// Returns without waiting for the sign-in; the form learns of progress and errors through the
// store signals connected in setStore().
void SignInFormModel::startSignIn(const QString& email, const QString& password) {
    if (AppStore* s = appStore()) async::detach(s->signIn(email, password), lcStore, u"Sign-in"_s);
}

void SignInFormModel::startSignUp(const QString& email, const QString& password, const std::optional<QString>& name) {
    if (AppStore* s = appStore()) async::detach(s->signUp(email, password, name), lcStore, u"Sign-up"_s);
}

void SignInFormModel::startGoogleSignIn() {
    if (AppStore* s = appStore()) s->startGoogleSignIn();
}

void SignInFormModel::cancelGoogleSignIn() {
    AppStore* s = appStore();
    // There may be no attempt to cancel, so the pointer is checked before use.
    if (s && s->googleAttempt()) s->googleAttempt()->cancel();
}

void SignInFormModel::requestResetLink(const QString& email) {
    async::detach(sendResetLink(email), lcStore, u"Reset link"_s);
}

// Takes the address by value so that the coroutine's frame owns a copy; a reference could dangle
// once the caller has returned and the request is still waiting.
QCoro::Task<> SignInFormModel::sendResetLink(QString email) {
    // Both the model and the store can be destroyed while the request is awaited, so each is held
    // weakly and tested again before it is touched afterwards.
    QPointer<SignInFormModel> self(this);
    QPointer<AppStore> store(appStore());
    if (!store) {
        // The form is told even when nothing could be sent, so every path that still has a model
        // reports the end of the request.
        m_form.resetLinkFinished(false);
        co_return;
    }
    // Clears an earlier error so that it doesn't stay up while the new request runs.
    if (store->authError()) store->setAuthError(std::nullopt);
    bool succeeded = true;
    try {
        co_await store->auth().requestPasswordReset(email);
    } catch (...) {
        succeeded = false;
        // The client's own words; a request the program called off says nothing.
        const FailureDescription failure = describeFailure(
            std::current_exception(), u"Couldn't send the reset email right now. Try again in a minute."_s);
        if (store && !failure.cancelled) store->setAuthError(failure.text);
    }
    // Comes after the error is stored, so the failure text is already in the store when the form
    // handles the end.
    if (self) m_form.resetLinkFinished(succeeded);
}

void SignInFormModel::moveFocus(std::optional<ob::FormField> field) { emit focusRequested(toField(field)); }

// A zero timer fires once control is back in the event loop. With this as context, a step still
// waiting is dropped if the model is destroyed first.
void SignInFormModel::nextTurn(std::function<void()> step) { QTimer::singleShot(0, this, std::move(step)); }
