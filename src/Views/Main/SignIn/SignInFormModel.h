#pragma once

// The sign-in form's companion: the form's rules (ob::SignInForm) with the
// store and the account client behind them. QML binds to its state and texts
// and calls its actions; it starts sign-ins through the store and requests
// reset links from the store's account client, reporting failures through the
// store's authError.

#include "Views/Main/SignIn/SignInForm.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

class AppStore;

// The frame's primary button for a reset step; not `shown` on the credentials form.
struct SignInFooterButton {
    Q_GADGET
    QML_VALUE_TYPE(signInFooterButton)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(bool isDefault MEMBER isDefault CONSTANT)

public:
    bool shown = false;
    QString title;
    bool enabled = false;
    bool busy = false;
    bool isDefault = false;

    bool operator==(const SignInFooterButton&) const = default;
};

class SignInFormModel : public QObject, private ob::SignInForm::Host {
    Q_OBJECT
    QML_ELEMENT
    // The central store (QML's Store); required.
    Q_PROPERTY(QObject* store READ store WRITE setStore NOTIFY storeChanged)
    // Follows the desktop's reduce-motion setting (QML binds Motion.reduceMotion).
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString resetEmail READ resetEmail WRITE setResetEmail NOTIFY changed)
    Q_PROPERTY(bool revealPassword READ revealPassword NOTIFY changed)
    Q_PROPERTY(Method method READ method NOTIFY changed)
    Q_PROPERTY(bool googleHovered READ googleHovered NOTIFY changed)
    Q_PROPERTY(bool emailCardHovered READ emailCardHovered NOTIFY changed)
    Q_PROPERTY(Field focus READ focus NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating NOTIFY changed)
    // The error under the cards, or "" when none shows.
    Q_PROPERTY(QString shownError READ shownError NOTIFY changed)
    Q_PROPERTY(double shakes READ shakes NOTIFY changed)
    Q_PROPERTY(bool emailInvalid READ emailInvalid NOTIFY changed)
    Q_PROPERTY(bool emailLooksValid READ emailLooksValid NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool googleEnabled READ googleEnabled NOTIFY changed)
    Q_PROPERTY(bool emailHeaderEnabled READ emailHeaderEnabled NOTIFY changed)
    Q_PROPERTY(double submitOpacity READ submitOpacity NOTIFY changed)
    Q_PROPERTY(Step resetStep READ resetStep NOTIFY changed)
    // The reset step on screen, kept while the reset column leaves.
    Q_PROPERTY(Step shownResetStep READ shownResetStep NOTIFY changed)
    Q_PROPERTY(bool resetBusy READ resetBusy NOTIFY changed)
    Q_PROPERTY(double resetTravel READ resetTravel NOTIFY changed)
    Q_PROPERTY(SignInFooterButton footerPrimary READ footerPrimary NOTIFY changed)
    Q_PROPERTY(QString passwordHint READ passwordHint NOTIFY changed)
    Q_PROPERTY(bool passwordHintReached READ passwordHintReached NOTIFY changed)
    Q_PROPERTY(QString passwordHintAccessibleName READ passwordHintAccessibleName NOTIFY changed)

    Q_PROPERTY(QString headingTitle READ headingTitle NOTIFY changed)
    Q_PROPERTY(QString headingSubtitle READ headingSubtitle NOTIFY changed)
    Q_PROPERTY(double headingDirection READ headingDirection NOTIFY changed)
    Q_PROPERTY(QString googleTitle READ googleTitle NOTIFY changed)
    Q_PROPERTY(QString emailHeaderTitle READ emailHeaderTitle NOTIFY changed)
    Q_PROPERTY(QString submitTitle READ submitTitle NOTIFY changed)
    Q_PROPERTY(QString passwordPlaceholder READ passwordPlaceholder NOTIFY changed)
    Q_PROPERTY(QString switchPrompt READ switchPrompt NOTIFY changed)
    Q_PROPERTY(QString switchAction READ switchAction NOTIFY changed)
    Q_PROPERTY(QString resetTitle READ resetTitle NOTIFY changed)
    Q_PROPERTY(QString resetLinkPrompt READ resetLinkPrompt NOTIFY changed)
    Q_PROPERTY(QString resetLinkAction READ resetLinkAction NOTIFY changed)

    Q_PROPERTY(QString emailPlaceholder READ emailPlaceholder CONSTANT)
    Q_PROPERTY(QString namePlaceholder READ namePlaceholder CONSTANT)
    Q_PROPERTY(QString emailInvalidMessage READ emailInvalidMessage CONSTANT)
    Q_PROPERTY(QString googleWaitingDetail READ googleWaitingDetail CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)

public:
    enum Mode { SignIn, CreateAccount };
    Q_ENUM(Mode)
    enum Method { Google, Email };
    Q_ENUM(Method)
    enum Field { NoField = -1, NameField, EmailField, PasswordField, ResetEmailField };
    Q_ENUM(Field)
    enum Step { NoStep = -1, EmailStep, SentStep };
    Q_ENUM(Step)

    explicit SignInFormModel(QObject* parent = nullptr);
    ~SignInFormModel() override;

    QObject* store() const;
    void setStore(QObject* store);
    bool reduceMotion() const override { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

    Mode mode() const { return Mode(m_form.mode()); }
    QString name() const { return m_form.name(); }
    void setName(const QString& v) { m_form.setName(v); }
    QString email() const { return m_form.email(); }
    void setEmail(const QString& v) { m_form.setEmail(v); }
    QString password() const { return m_form.password(); }
    void setPassword(const QString& v) { m_form.setPassword(v); }
    QString resetEmail() const { return m_form.resetEmail(); }
    void setResetEmail(const QString& v) { m_form.setResetEmail(v); }
    bool revealPassword() const { return m_form.revealPassword(); }
    Method method() const { return Method(m_form.method()); }
    bool googleHovered() const { return m_form.googleHovered(); }
    bool emailCardHovered() const { return m_form.emailCardHovered(); }
    Field focus() const { return toField(m_form.focus()); }
    bool waiting() const { return m_form.waiting(); }
    bool busy() const { return m_form.busy(); }
    QString shownError() const { return m_form.shownError().value_or(QString()); }
    double shakes() const { return m_form.shakes(); }
    bool emailInvalid() const { return m_form.emailInvalid(); }
    bool emailLooksValid() const { return ob::looksLikeEmail(m_form.email()); }
    bool canSubmit() const { return m_form.canSubmit(); }
    bool googleEnabled() const { return m_form.googleEnabled(); }
    bool emailHeaderEnabled() const { return m_form.emailHeaderEnabled(); }
    double submitOpacity() const { return m_form.submitOpacity(); }
    Step resetStep() const;
    Step shownResetStep() const;
    bool resetBusy() const { return m_form.resetBusy(); }
    double resetTravel() const { return m_form.resetTravel(); }
    SignInFooterButton footerPrimary() const;
    QString passwordHint() const { return m_form.passwordHint(); }
    bool passwordHintReached() const { return m_form.passwordHintReached(); }
    QString passwordHintAccessibleName() const { return m_form.passwordHintAccessibleName(); }

    QString headingTitle() const;
    QString headingSubtitle() const;
    double headingDirection() const;
    QString googleTitle() const;
    QString emailHeaderTitle() const;
    QString submitTitle() const;
    QString passwordPlaceholder() const;
    QString switchPrompt() const;
    QString switchAction() const;
    QString resetTitle() const;
    QString resetLinkPrompt() const;
    QString resetLinkAction() const;
    QString emailPlaceholder() const;
    QString namePlaceholder() const;
    QString emailInvalidMessage() const;
    QString googleWaitingDetail() const;
    QString supportEmail() const;

    // The texts of a mode and of a reset step, for content that keeps its own
    // while it is being replaced. The "sent" step's subtitle is rich text with
    // the address `email` in `ink`.
    Q_INVOKABLE QString headingTitleFor(Mode mode) const;
    Q_INVOKABLE QString headingSubtitleFor(Mode mode) const;
    Q_INVOKABLE QString resetTitleFor(Step step) const;
    Q_INVOKABLE QString resetSubtitleFor(Step step, const QString& email, const QColor& ink) const;

    // The form came on screen (SignInForm(initialMode:)).
    Q_INVOKABLE void appear(Mode initialMode);
    // The onboarding flow's back step: true when a reset step closed instead.
    Q_INVOKABLE bool interceptBack() { return m_form.interceptBack(); }
    // The view's keyboard focus moved to `field` (NoField: to no field).
    Q_INVOKABLE void focusChanged(Field field);
    // A field lost the focus (only clears the form's focus when it was that field's).
    Q_INVOKABLE void focusLeft(Field field);
    Q_INVOKABLE void hoverEnter(Method method) { m_form.hoverEnter(ob::SignInMethod(method)); }
    Q_INVOKABLE void hoverLeave(Method method) { m_form.hoverLeave(ob::SignInMethod(method)); }
    Q_INVOKABLE void toggleReveal() { m_form.toggleReveal(); }
    Q_INVOKABLE void choose(Method method) { m_form.choose(ob::SignInMethod(method)); }
    Q_INVOKABLE void switchTo(Mode mode) { m_form.switchTo(ob::AuthMode(mode)); }
    Q_INVOKABLE void pressGoogle() { m_form.pressGoogle(); }
    Q_INVOKABLE void cancelGoogle() { m_form.cancelGoogle(); }
    Q_INVOKABLE void submit() { m_form.submit(); }
    Q_INVOKABLE void returnPressed(Field field);
    Q_INVOKABLE void escape() { m_form.escape(); }
    Q_INVOKABLE void beginReset() { m_form.beginReset(); }
    Q_INVOKABLE void leaveReset() { m_form.leaveReset(); }
    Q_INVOKABLE void resendLink() { m_form.resendLink(); }
    Q_INVOKABLE void resetPrimary() { m_form.resetPrimary(); }
    // The legal line's pages (build settings); an address that is not a web page does nothing.
    Q_INVOKABLE bool openTerms() const;
    Q_INVOKABLE bool openPrivacy() const;

signals:
    void storeChanged();
    void reduceMotionChanged();
    void changed();
    // Move the keyboard focus to `field`, or take it from every field (NoField).
    void focusRequested(Field field);
    // Escape with nothing running: the onboarding flow's step back.
    void backRequested();

private:
    static Field toField(std::optional<ob::FormField> field);
    AppStore* appStore() const;

    // ob::SignInForm::Host
    bool isAuthenticating() const override;
    std::optional<QString> authError() const override;
    void startSignIn(const QString& email, const QString& password) override;
    void startSignUp(const QString& email, const QString& password, const std::optional<QString>& name) override;
    void startGoogleSignIn() override;
    void cancelGoogleSignIn() override;
    void requestResetLink(const QString& email) override;
    void moveFocus(std::optional<ob::FormField> field) override;
    void nextTurn(std::function<void()> step) override;
    void goBack() override { emit backRequested(); }
    void stateChanged() override;

    QCoro::Task<> sendResetLink(QString email);

    ob::SignInForm m_form{*this};
    QPointer<QObject> m_store;
    QMetaObject::Connection m_errorConnection;
    QMetaObject::Connection m_authenticatingConnection;
    bool m_reduceMotion = false;
    // The last reset step shown; kept while the reset column leaves.
    Step m_lastResetStep = EmailStep;
};
