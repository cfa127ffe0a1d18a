#pragma once

// The sign-in and sign-up form's rules: its state, the password rules, the
// validation of the address, the swap between the two modes, the reset-link
// steps, which error shows, and every text it draws. The form never talks to
// the network itself: it asks its host (the store's side) to start a sign-in,
// a sign-up, a Google sign-in or a reset-link request, and the host reports
// back through the store's flags and the request's end.

#include <QColor>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace ob {

enum class AuthMode { signIn, createAccount };
enum class SignInMethod { google, email };
enum class PendingAction { credentials, google };
enum class ResetStep { email, sent };
enum class FormField { name, email, password, resetEmail };

// A new password has at least this many characters; longer input is cut to the maximum.
inline constexpr int kMinPasswordLength = 15;
inline constexpr int kMaxPasswordLength = 72;

// Text before a single "@" (not first), and a part after the first "@" that
// holds a dot and neither begins nor ends with one. Spaces and tabs around it
// are ignored.
bool looksLikeEmail(QStringView text);

// "6 more to go" under 15 characters, then "OK", "Good" or "Strong" by length
// and by how many of lowercase letters, capitals, digits and other characters it holds.
QString passwordStrength(const QString& password);
// "15+ characters".
QString passwordLengthHint();

namespace SignInTexts {
struct Heading {
    QString title;
    QString subtitle;
};
Heading heading(AuthMode mode);
// The heading's swap direction when the form changes to `mode`.
double headingDirection(AuthMode mode);
QString googleTitle(AuthMode mode);
QString emailHeaderTitle(SignInMethod method, AuthMode mode);
QString submitTitle(AuthMode mode);
QString passwordPlaceholder(AuthMode mode);
struct LinkLine {
    QString prompt;
    QString action;
};
LinkLine switchLine(AuthMode mode);
// The reset steps.
Heading resetHeading(ResetStep step, const QString& supportEmail);
LinkLine resetLinkLine(ResetStep step);
QString resetFooterTitle(ResetStep step);
// The "sent" step's subtitle as rich text: the address (escaped) in bold and `ink`.
QString resetSentSubtitleHtml(const QString& address, const QColor& ink);

inline constexpr auto kEmailPlaceholder = "you@example.com";
inline constexpr auto kNamePlaceholder = "Your name (optional)";
inline constexpr auto kEmailInvalid = "That doesn\u2019t look like an email address yet.";
inline constexpr auto kGoogleWaiting = "Waiting for your browser \u00B7 click to cancel";
inline constexpr auto kGoogleCancelName = "Cancel signing in with Google";
inline constexpr auto kGoogleName = "Continue with Google";
inline constexpr auto kForgotPassword = "Forgot password?";
inline constexpr auto kForgotPasswordHelp = "Email me a link for setting a new password";
inline constexpr auto kShowPassword = "Show password";
inline constexpr auto kHidePassword = "Hide password";
inline constexpr auto kCancelKeys = "esc";
inline constexpr auto kCancelLabel = "Cancel";
}  // namespace SignInTexts

class SignInForm {
public:
    // What the form asks of the world around it.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool isAuthenticating() const = 0;
        virtual std::optional<QString> authError() const = 0;
        virtual bool reduceMotion() const = 0;
        virtual void startSignIn(const QString& email, const QString& password) = 0;
        virtual void startSignUp(const QString& email, const QString& password, const std::optional<QString>& name) = 0;
        virtual void startGoogleSignIn() = 0;
        // Cancels the running Google attempt, when there is one.
        virtual void cancelGoogleSignIn() = 0;
        // Requests a reset link; the host calls resetLinkFinished() when it ends.
        virtual void requestResetLink(const QString& email) = 0;
        // Moves the keyboard focus to `field`, or takes it from every field.
        virtual void moveFocus(std::optional<FormField> field) = 0;
        // Runs `step` on the next turn of the event loop.
        virtual void nextTurn(std::function<void()> step) = 0;
        // The onboarding flow's step back, when the form runs inside it.
        virtual void goBack() = 0;
        virtual void stateChanged() = 0;
    };

    // What the frame's primary button shows for a reset step.
    struct FooterPrimary {
        QString title;
        bool enabled = false;
        bool busy = false;
        bool isDefault = false;
    };

    explicit SignInForm(Host& host) : m_host(host) {}

    // ---- state -----------------------------------------------------------------------
    AuthMode mode() const { return m_mode; }
    const QString& name() const { return m_name; }
    const QString& email() const { return m_email; }
    const QString& password() const { return m_password; }
    bool revealPassword() const { return m_revealPassword; }
    SignInMethod method() const { return m_method; }
    std::optional<SignInMethod> hovered() const { return m_hovered; }
    std::optional<PendingAction> pending() const { return m_pending; }
    bool editedSinceError() const { return m_editedSinceError; }
    double shakes() const { return m_shakes; }
    bool emailTouched() const { return m_emailTouched; }
    std::optional<ResetStep> reset() const { return m_reset; }
    const QString& resetEmail() const { return m_resetEmail; }
    bool resetBusy() const { return m_resetBusy; }
    double resetTravel() const { return m_resetTravel; }
    std::optional<FormField> focus() const { return m_focus; }

    // ---- derived -----------------------------------------------------------------------
    // The store's error unless the user acted since it arrived.
    std::optional<QString> shownError() const;
    // This form's Google attempt runs.
    bool waiting() const;
    // This form's credentials submit runs.
    bool busy() const;
    bool emailInvalid() const;
    bool canSubmit() const;
    bool googleEnabled() const;
    bool emailHeaderEnabled() const;
    double submitOpacity() const;
    bool googleHovered() const { return m_hovered == SignInMethod::google; }
    bool emailCardHovered() const { return m_method != SignInMethod::email && m_hovered == SignInMethod::email; }
    // The reset step's primary button; none while the credentials form shows.
    std::optional<FooterPrimary> footerPrimary() const;
    // The password hint: its text, whether the length is reached, and its spoken form.
    QString passwordHint() const;
    bool passwordHintReached() const;
    QString passwordHintAccessibleName() const;

    // ---- input -------------------------------------------------------------------------
    // The form came on screen, to open in `initialMode`.
    void appear(AuthMode initialMode);
    // The onboarding flow wants to step back: a reset step closes instead (true).
    bool interceptBack();

    void setName(const QString& name);
    void setEmail(const QString& email);
    void setPassword(const QString& password);
    void setResetEmail(const QString& email);
    // The keyboard focus as the view reports it.
    void setFocus(std::optional<FormField> field);
    void hoverEnter(SignInMethod method);
    void hoverLeave(SignInMethod method);
    void toggleReveal();

    void choose(SignInMethod method);
    void switchTo(AuthMode mode);
    void continueWithGoogle();
    // The Google card: cancels while waiting, else chooses Google and starts it.
    void pressGoogle();
    void cancelGoogle();
    void submit();
    // Return in a text field.
    void returnPressed(FormField field);
    // Escape.
    void escape();

    void beginReset();
    void leaveReset();
    void sendLink();
    void resendLink();
    // The reset step's primary button (and Return in its address field).
    void resetPrimary();
    void resetLinkFinished(bool succeeded);

    // The store's flags changed.
    void authErrorChanged(const std::optional<QString>& error);
    void authenticatingChanged(bool authenticating);

private:
    void focusField(std::optional<FormField> field);
    void shake();
    void edited();

    Host& m_host;
    AuthMode m_mode = AuthMode::signIn;
    QString m_name;
    QString m_email;
    QString m_password;
    bool m_revealPassword = false;
    SignInMethod m_method = SignInMethod::google;
    std::optional<SignInMethod> m_hovered;
    std::optional<PendingAction> m_pending;
    bool m_editedSinceError = false;
    double m_shakes = 0;
    bool m_emailTouched = false;
    std::optional<ResetStep> m_reset;
    QString m_resetEmail;
    bool m_resetBusy = false;
    double m_resetTravel = 1.0;
    std::optional<FormField> m_focus;
};

}  // namespace ob
