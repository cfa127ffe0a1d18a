/*
 * Holds the sign-in form's state and decides what input does to it: setters, presses and keys
 * change the fields, while the host carries out sign-in, reset requests and focus moves. The
 * host's results come back through authErrorChanged, authenticatingChanged and resetLinkFinished.
 * Changes are announced with stateChanged, and the derived getters compute their answers from the
 * fields on demand. The pending action tells which kind of attempt the host's single
 * authenticating flag stands for, so it is set before the host is started. The text rules ahead of
 * the form work without it.
 */
#include "Views/Main/SignIn/SignInForm.h"

#include "Support/Characters.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace ob {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("SignInForm", text); }

// Counts tabs and Unicode space separators, the no-break space among them; line breaks are not
// blanks here.
bool isBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

QStringView trimmedBlanks(QStringView s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

// Which of lowercase letters, capitals, numbers and other characters `text` holds, 0 to 4.
int characterClasses(const QString& text) {
    // Letters without case, such as Chinese ones, set no flag, so a password made of them alone
    // yields 0, while "abc1" yields 2.
    bool lower = false, upper = false, number = false, other = false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end >= 0; end = finder.toNextBoundary()) {
        // A character is judged by its first code point (its base, before any marks).
        const char32_t first = text.mid(start, end - start).toUcs4().value(0);
        start = end;
        if (QChar::isLower(first)) lower = true;
        else if (QChar::isUpper(first)) upper = true;
        else if (QChar::isNumber(first)) number = true;
        else if (!QChar::isLetter(first)) other = true;
    }
    return int(lower) + int(upper) + int(number) + int(other);
}

}  // namespace

bool looksLikeEmail(QStringView text) {
    const QStringView s = trimmedBlanks(text);
    const qsizetype at = s.indexOf(u'@');
    if (at <= 0) return false;
    const QStringView domain = s.mid(at + 1);
    return domain.contains(u'.') && !domain.startsWith(u'.') && !domain.endsWith(u'.');
}

QString passwordStrength(const QString& password) {
    const qsizetype n = Characters::count(password);
    if (n < kMinPasswordLength) return tr("%1 more to go").arg(kMinPasswordLength - n);
    const int classes = characterClasses(password);
    // Length can stand in for variety: 20 characters are "Strong" and 17 "Good" even with a single
    // class. The stronger verdict is tested first, since its input would also meet the weaker
    // test.
    if (n >= 20 || classes >= 3) return tr("Strong");
    if (n >= 17 || classes == 2) return tr("Good");
    return tr("OK");
}

QString passwordLengthHint() {
    static const QString hint = tr("%1+ characters").arg(kMinPasswordLength);
    return hint;
}

namespace SignInTexts {

Heading heading(AuthMode mode) {
    if (mode == AuthMode::signIn) return {tr("Welcome back"), tr("Sign in to pick up where you left off.")};
    return {tr("Create your account"), tr("Use the account your calendar lives in. You can add more later.")};
}

// Opposite signs let the heading travel one way towards creating an account and the other way
// back.
double headingDirection(AuthMode mode) { return mode == AuthMode::signIn ? -1 : 1; }

QString googleTitle(AuthMode mode) {
    return mode == AuthMode::createAccount ? tr("Sign up with Google") : tr("Continue with Google");
}

QString emailHeaderTitle(SignInMethod method, AuthMode mode) {
    if (method == SignInMethod::google) return tr("Use email instead");
    return mode == AuthMode::signIn ? tr("Sign in with email") : tr("Sign up with email");
}

QString submitTitle(AuthMode mode) { return mode == AuthMode::signIn ? tr("Sign in") : tr("Create account"); }

QString passwordPlaceholder(AuthMode mode) {
    return mode == AuthMode::createAccount ? tr("Choose a password") : tr("Password");
}

LinkLine switchLine(AuthMode mode) {
    if (mode == AuthMode::signIn) return {tr("New to Plenwick?"), tr("Create an account")};
    return {tr("Already have an account?"), tr("Sign in")};
}

Heading resetHeading(ResetStep step, const QString& supportEmail) {
    if (step == ResetStep::email) {
        return {
            tr("Reset your password"),
            tr("We\u2019ll email you a link to set a new password.\nLook for a message from %1.").arg(supportEmail)};
    }
    return {tr("Check your email"), QString()};
}

LinkLine resetLinkLine(ResetStep step) {
    if (step == ResetStep::email) return {tr("Remembered it?"), tr("Back to sign in")};
    return {tr("Didn\u2019t get it?"), tr("Send it again")};
}

QString resetFooterTitle(ResetStep step) {
    return step == ResetStep::email ? tr("Email me a reset link") : tr("Back to sign in");
}

QString resetSentSubtitleHtml(const QString& address, const QColor& ink) {
    const QString opening = tr("If there\u2019s an Plenwick account for ");
    const QString ending =
        tr(", a reset link is on its way.\nSet your new password there, then come back and sign in.");
    // The text is escaped before line breaks become tags; the other way round the tags would be
    // escaped as well. The address is typed by the user, so it passes through here too, and it is
    // joined on after arg() has run, so a "%1" in it stays as typed.
    auto escape = [](const QString& s) { return s.toHtmlEscaped().replace(u'\n', u"<br>"_s); };
    return escape(opening) + u"<span style=\"color:%1\"><b>"_s.arg(ink.name(QColor::HexArgb)) + escape(address) +
           u"</b></span>"_s + escape(ending);
}

}  // namespace SignInTexts

// ---- derived ---------------------------------------------------------------------------

std::optional<QString> SignInForm::shownError() const {
    // The host keeps its error after an edit; this flag merely hides it until authErrorChanged
    // brings the next one.
    if (m_editedSinceError) return std::nullopt;
    return m_host.authError();
}

bool SignInForm::waiting() const { return m_host.isAuthenticating() && m_pending == PendingAction::google; }

bool SignInForm::busy() const { return m_host.isAuthenticating() && m_pending == PendingAction::credentials; }

bool SignInForm::emailInvalid() const {
    // Stays quiet while the address is being typed: the field must have been left once, or a
    // submit refused, and must not hold the focus now.
    return m_emailTouched && !m_email.isEmpty() && !looksLikeEmail(m_email) && m_focus != FormField::email;
}

bool SignInForm::canSubmit() const {
    if (!looksLikeEmail(m_email)) return false;
    // The minimum length applies to a password being chosen; signing in asks just for a non-empty
    // one.
    if (m_mode == AuthMode::createAccount) return Characters::count(m_password) >= kMinPasswordLength;
    return !m_password.isEmpty();
}

// Stays enabled while the Google attempt runs because the same button then cancels it; a running
// credentials attempt disables it.
bool SignInForm::googleEnabled() const { return !m_host.isAuthenticating() || waiting(); }

bool SignInForm::emailHeaderEnabled() const { return !m_host.isAuthenticating(); }

double SignInForm::submitOpacity() const { return canSubmit() || busy() ? 1.0 : 0.55; }

std::optional<SignInForm::FooterPrimary> SignInForm::footerPrimary() const {
    if (!m_reset) return std::nullopt;
    const QString title = SignInTexts::resetFooterTitle(*m_reset);
    // Here the button follows the address and the running request. In the sent step it depends on
    // neither, since pressing it just leaves the reset.
    if (*m_reset == ResetStep::email) return FooterPrimary{title, looksLikeEmail(m_resetEmail), m_resetBusy, false};
    return FooterPrimary{title, true, false, true};
}

QString SignInForm::passwordHint() const {
    return m_password.isEmpty() ? passwordLengthHint() : passwordStrength(m_password);
}

bool SignInForm::passwordHintReached() const { return Characters::count(m_password) >= kMinPasswordLength; }

QString SignInForm::passwordHintAccessibleName() const {
    if (m_password.isEmpty()) return tr("At least %1 characters").arg(kMinPasswordLength);
    return tr("Password strength: %1").arg(passwordStrength(m_password));
}

// ---- input -----------------------------------------------------------------------------

void SignInForm::appear(AuthMode initialMode) {
    m_mode = initialMode;
    if (initialMode == AuthMode::signIn) m_method = SignInMethod::email;
    // The first stateChanged below goes out without waiting for the focus, so the callback sends
    // its own once the focus is set. It captures a bare this, so the form must still be alive when
    // the host runs it.
    m_host.nextTurn([this] {
        focusField(m_method == SignInMethod::email ? std::optional(FormField::email) : std::nullopt);
        m_host.stateChanged();
    });
    m_host.stateChanged();
}

bool SignInForm::interceptBack() {
    if (!m_reset) return false;
    // While a reset request runs, leaveReset refuses, yet true is still returned: the back step is
    // swallowed and the reset column stays.
    leaveReset();
    return true;
}

void SignInForm::setName(const QString& name) {
    // An unchanged value must stop here, or edited() would hide an error although nothing was
    // typed.
    if (name == m_name) return;
    m_name = name;
    edited();
    m_host.stateChanged();
}

void SignInForm::setEmail(const QString& email) {
    if (email == m_email) return;
    m_email = email;
    edited();
    m_host.stateChanged();
}

void SignInForm::setPassword(const QString& password) {
    if (password == m_password) return;
    // Counted and cut in whole characters, so a combined one is not split. One character typed
    // past the limit still differs from the stored text, so stateChanged goes out although the
    // stored value stays the same, and a view can return to the cut text.
    m_password =
        Characters::count(password) > kMaxPasswordLength ? Characters::first(password, kMaxPasswordLength) : password;
    edited();
    m_host.stateChanged();
}

void SignInForm::setResetEmail(const QString& email) {
    if (email == m_resetEmail) return;
    m_resetEmail = email;
    edited();
    m_host.stateChanged();
}

void SignInForm::setFocus(std::optional<FormField> field) {
    if (field == m_focus) return;
    // Looks at the old focus, so it has to run before the new one is stored: leaving the e-mail
    // field is what counts as touching it.
    if (m_focus == FormField::email) m_emailTouched = true;
    m_focus = field;
    m_host.stateChanged();
}

void SignInForm::hoverEnter(SignInMethod method) {
    if (m_hovered == method) return;
    m_hovered = method;
    m_host.stateChanged();
}

void SignInForm::hoverLeave(SignInMethod method) {
    // If the pointer's entry into the other method is reported before its exit from this one, the
    // late exit must not clear the new hover.
    if (m_hovered != method) return;
    m_hovered.reset();
    m_host.stateChanged();
}

void SignInForm::toggleReveal() {
    m_revealPassword = !m_revealPassword;
    focusField(FormField::password);
    m_host.stateChanged();
}

void SignInForm::choose(SignInMethod method) {
    if (method != m_method) {
        edited();
        m_method = method;
        if (method == SignInMethod::google) {
            focusField(std::nullopt);
        } else {
            m_host.nextTurn([this] {
                // Mode and name are read when the callback runs, so a change made in between still
                // decides which field gets the focus.
                const bool askName = m_mode == AuthMode::createAccount && m_name.isEmpty();
                focusField(askName ? FormField::name : FormField::email);
                m_host.stateChanged();
            });
        }
    } else if (method == SignInMethod::email && !m_focus) {
        focusField(FormField::email);
    }
    m_host.stateChanged();
}

void SignInForm::switchTo(AuthMode mode) {
    if (mode == m_mode) return;
    edited();
    m_mode = mode;
    // With the Google method chosen, the mode changes without moving the focus.
    if (m_method == SignInMethod::email) {
        const bool askName = mode == AuthMode::createAccount && m_name.isEmpty();
        focusField(askName ? FormField::name : FormField::email);
    }
    m_host.stateChanged();
}

void SignInForm::continueWithGoogle() {
    if (m_host.isAuthenticating()) return;
    focusField(std::nullopt);
    edited();
    // Set before the host starts, so that waiting() holds as soon as the host reports
    // authenticating. The early return above keeps a second press from overwriting the pending
    // action of a running attempt.
    m_pending = PendingAction::google;
    m_host.stateChanged();
    m_host.startGoogleSignIn();
    m_host.stateChanged();
}

void SignInForm::pressGoogle() {
    if (waiting()) {
        cancelGoogle();
        return;
    }
    choose(SignInMethod::google);
    continueWithGoogle();
}

void SignInForm::cancelGoogle() { m_host.cancelGoogleSignIn(); }

void SignInForm::submit() {
    if (m_host.isAuthenticating()) return;
    if (canSubmit()) {
        focusField(std::nullopt);
        m_pending = PendingAction::credentials;
        m_host.stateChanged();
        if (m_mode == AuthMode::signIn) {
            m_host.startSignIn(m_email, m_password);
        } else {
            const QString name = m_name.trimmed();
            // A name of nothing but whitespace is sent as no name at all.
            m_host.startSignUp(m_email, m_password, name.isEmpty() ? std::nullopt : std::optional(name));
        }
    } else {
        // A refused submit counts as touching the e-mail field. The focus then goes to the first
        // thing to fix: the address if it is malformed, otherwise the password.
        m_emailTouched = true;
        shake();
        focusField(looksLikeEmail(m_email) ? FormField::password : FormField::email);
    }
    m_host.stateChanged();
}

void SignInForm::returnPressed(FormField field) {
    switch (field) {
    case FormField::name:
        focusField(FormField::email);
        m_host.stateChanged();
        break;
    case FormField::email:
        focusField(FormField::password);
        m_host.stateChanged();
        break;
    case FormField::password: submit(); break;
    case FormField::resetEmail: resetPrimary(); break;
    }
}

void SignInForm::escape() {
    // Undoes the innermost thing first: the reset column, then a waiting Google attempt. During a
    // credentials attempt the key does nothing, and only an idle form goes back.
    if (m_reset) leaveReset();
    else if (waiting()) cancelGoogle();
    else if (m_host.isAuthenticating()) return;
    else m_host.goBack();
}

void SignInForm::beginReset() {
    m_resetEmail = m_email;
    edited();
    // The sign gives the direction in which the columns are swapped, 1 going deeper and -1 coming
    // back, and it is set before stateChanged so the swap starts with the right one.
    m_resetTravel = 1;
    m_reset = ResetStep::email;
    focusField(FormField::resetEmail);
    m_host.stateChanged();
}

void SignInForm::leaveReset() {
    if (!m_reset) return;
    // Leaving during a request is refused because resetLinkFinished enters the sent step on
    // success without checking whether the reset is still open, which would pull the user back
    // into it.
    if (*m_reset == ResetStep::email && m_resetBusy) return;
    // The address goes back to the sign-in field just after a link was sent; one abandoned in the
    // first step is dropped.
    if (*m_reset == ResetStep::sent && m_resetEmail.contains(u'@')) m_email = m_resetEmail;
    edited();
    m_resetTravel = -1;
    m_reset.reset();
    focusField(FormField::email);
    m_host.stateChanged();
}

// Sends nothing itself: it returns to the address step with the address kept, and the footer
// button makes the request.
void SignInForm::resendLink() {
    edited();
    m_resetTravel = -1;
    m_reset = ResetStep::email;
    focusField(FormField::resetEmail);
    m_host.stateChanged();
}

void SignInForm::sendLink() {
    if (!m_resetEmail.contains(u'@') || m_resetBusy) return;
    focusField(std::nullopt);
    edited();
    // Set before the host is asked: if the answer came within that call, setting it afterwards
    // would leave the form busy for good.
    m_resetBusy = true;
    m_host.stateChanged();
    m_host.requestResetLink(m_resetEmail);
}

void SignInForm::resetPrimary() {
    if (!m_reset) return;
    if (*m_reset == ResetStep::sent) {
        leaveReset();
        return;
    }
    if (looksLikeEmail(m_resetEmail) && !m_resetBusy) sendLink();
}

void SignInForm::resetLinkFinished(bool succeeded) {
    m_resetBusy = false;
    // On failure the address step stays open with its address, and clearing the busy flag lets the
    // request be made again.
    if (succeeded) {
        m_resetTravel = 1;
        m_reset = ResetStep::sent;
        focusField(std::nullopt);
    }
    m_host.stateChanged();
}

void SignInForm::authErrorChanged(const std::optional<QString>& error) {
    // A cleared error needs no reaction. The focus step below reads the pending action, so this
    // must be called before authenticatingChanged(false), which resets it.
    if (!error) return;
    m_editedSinceError = false;
    shake();
    // The submit took the focus from the fields; give it back where the user
    // fixes the input, so typing again needs no click.
    if (m_pending == PendingAction::credentials && !m_reset)
        focusField(looksLikeEmail(m_email) ? FormField::password : FormField::email);
    m_host.stateChanged();
}

void SignInForm::authenticatingChanged(bool authenticating) {
    if (authenticating) return;
    m_pending.reset();
    m_host.stateChanged();
}

// ---- private ---------------------------------------------------------------------------

void SignInForm::focusField(std::optional<FormField> field) {
    // Recorded before the host moves the focus, so that if the host reports the move through
    // setFocus, it finds the same field and returns at once.
    setFocus(field);
    m_host.moveFocus(field);
}

void SignInForm::shake() {
    // A running count rather than a flag, so that each shake is a new value; shakeOffset is at
    // rest on whole numbers, and one step spans one full shake.
    if (!m_host.reduceMotion()) m_shakes += 1;
}

void SignInForm::edited() { m_editedSinceError = true; }

}  // namespace ob
