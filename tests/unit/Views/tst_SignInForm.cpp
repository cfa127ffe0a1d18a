// The sign-in form's rules: the address check, the password rules and hint,
// the texts of both modes and of the reset steps, and the form's state as the
// user and the store move it, against a host that records what it is asked.
#include "Views/Main/SignIn/SignInForm.h"

#include <QTest>

#include <deque>

namespace tst_SignInForm {
using namespace ob;

namespace {

// Stands in for the view and the store. It records requests without acting on them, so a test
// plays the store itself: it sets authenticating or error here and then calls the matching notice
// on the form.
class Host final : public SignInForm::Host {
public:
    // The form can read this at any moment, apart from being told through authenticatingChanged().
    // Tests set the flag first and then notify, so that both sources agree when the form reacts.
    bool authenticating = false;
    std::optional<QString> error;
    bool reduce = false;
    // Requests are kept as text in the order made, so one comparison checks which call was made,
    // its arguments and that nothing else was asked.
    QStringList calls;
    // Steps the form has put off to the next turn. They wait here until runTurns(), which lets a
    // test look at the state before and after the delay.
    std::deque<std::function<void()>> turns;
    // The last focus the form asked for. Empty can mean that nothing was asked yet or that the
    // focus was cleared.
    std::optional<FormField> focusedAt;

    bool isAuthenticating() const override { return authenticating; }
    std::optional<QString> authError() const override { return error; }
    bool reduceMotion() const override { return reduce; }
    void startSignIn(const QString& email, const QString& password) override {
        calls << QStringLiteral("sign in %1 %2").arg(email, password);
    }
    void startSignUp(const QString& email, const QString& password, const std::optional<QString>& name) override {
        // A missing name is written as "(none)" so that it differs from an empty one, which would
        // leave nothing after the last space.
        calls << QStringLiteral("sign up %1 %2 %3").arg(email, password, name.value_or(QStringLiteral("(none)")));
    }
    void startGoogleSignIn() override { calls << QStringLiteral("google"); }
    void cancelGoogleSignIn() override { calls << QStringLiteral("cancel google"); }
    void requestResetLink(const QString& email) override { calls << QStringLiteral("reset link %1").arg(email); }
    void moveFocus(std::optional<FormField> field) override { focusedAt = field; }
    void nextTurn(std::function<void()> step) override { turns.push_back(std::move(step)); }
    void goBack() override { calls << QStringLiteral("back"); }
    void stateChanged() override {}

    void runTurns() {
        while (!turns.empty()) {
            // The step is moved out and removed from the queue before it runs, because it may
            // queue another. The loop goes on until the queue is empty, so such follow-up steps
            // run in the same call.
            auto step = std::move(turns.front());
            turns.pop_front();
            step();
        }
    }
};

QString repeated(QChar c, int n) { return QString(n, c); }

}  // namespace

class TestSignInForm : public QObject {
    Q_OBJECT

private slots:
    void looksLikeEmail_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("looks");
        // The rows describe one rule: after trimming spaces and tabs there must be something
        // before an at sign, and after it a dot that is neither the first nor the last character.
        QTest::newRow("plain") << "ann@example.com" << true;
        QTest::newRow("spaces and tabs around are ignored") << " \tann@example.com  " << true;
        QTest::newRow("a space inside is accepted") << "ann lee@example.com" << true;
        QTest::newRow("further at signs are accepted") << "a@b@c.d" << true;
        QTest::newRow("at sign first") << "@example.com" << false;
        QTest::newRow("no at sign") << "ann.example.com" << false;
        QTest::newRow("no dot after the at sign") << "ann@example" << false;
        // The later dot before "com" does not rescue the address: a dot directly after the at sign
        // is enough to refuse it.
        QTest::newRow("dot right after the at sign") << "ann@.example.com" << false;
        QTest::newRow("dot at the end") << "ann@example." << false;
        // Trimming covers spaces and tabs, not line breaks. The break therefore counts as an
        // ordinary character after the dot, and the address still passes.
        QTest::newRow("a line break is not trimmed") << "ann@example.com\n" << true;
        QTest::newRow("a line break before is part of the name") << "\nann@example.com" << true;
        QTest::newRow("empty") << "" << false;
    }
    void looksLikeEmail() {
        QFETCH(QString, text);
        QFETCH(bool, looks);
        // The namespace is needed because this test method has the same name and would otherwise
        // hide the function under test.
        QCOMPARE(ob::looksLikeEmail(text), looks);
    }

    void strength_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("label");
        // Below 15 characters the label counts down what is missing, here 15 − 9 = 6, and says
        // nothing about which kinds of character are used.
        QTest::newRow("nine characters") << "abcdefghi"
                                         << "6 more to go";
        QTest::newRow("fourteen") << repeated('a', 14) << "1 more to go";
        // From 15 characters on, length and variety both raise the label. One kind gives "OK" at
        // 15 and "Good" at 17, two kinds give "Good" at 15, three give "Strong", and 20 characters
        // give "Strong" even with a single letter repeated.
        QTest::newRow("fifteen lowercase") << repeated('a', 15) << "OK";
        QTest::newRow("seventeen lowercase") << repeated('a', 17) << "Good";
        QTest::newRow("a capital and fourteen lowercase") << "A" + repeated('a', 14) << "Good";
        QTest::newRow("capital, lowercase and a digit") << "Aaaaaaaaaaaaaa1"
                                                        << "Strong";
        QTest::newRow("lowercase and a symbol") << "aaaaaaaaaaaaaa!"
                                                << "Good";
        QTest::newRow("any twenty") << repeated('a', 20) << "Strong";
        // Characters as a reader counts them: an accented letter written as two code points is one.
        QTest::newRow("combining marks count once") << QString(14, 'a') + QStringLiteral("e\u0301") << "OK";
        // The emoji takes two code units but counts as the fifteenth character. Being no letter it
        // adds a second kind, which lifts the label from "OK" to "Good".
        QTest::newRow("an emoji is one character, not a letter")
            << QString(14, 'a') + QStringLiteral("\U0001F600") << "Good";
    }
    void strength() {
        QFETCH(QString, password);
        QFETCH(QString, label);
        QCOMPARE(passwordStrength(password), label);
    }

    void texts_data() {
        QTest::addColumn<AuthMode>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sign in") << AuthMode::signIn
                                 << QStringList{"Welcome back",
                                                "Sign in to pick up where you left off.",
                                                "Continue with Google",
                                                "Sign in with email",
                                                "Sign in",
                                                "Password",
                                                "New to Plenwick?",
                                                "Create an account"};
        QTest::newRow("create account")
            << AuthMode::createAccount
            << QStringList{
                   "Create your account",      "Use the account your calendar lives in. You can add more later.",
                   "Sign up with Google",      "Sign up with email",
                   "Create account",           "Choose a password",
                   "Already have an account?", "Sign in"};
    }
    void texts() {
        QFETCH(AuthMode, mode);
        QFETCH(QStringList, expected);
        const auto heading = SignInTexts::heading(mode);
        const auto line = SignInTexts::switchLine(mode);
        // The texts are gathered in the order of the expected list, so a failure names the index
        // of the text that differs. Adding a text means changing both rows and this list together.
        QCOMPARE((QStringList{heading.title, heading.subtitle, SignInTexts::googleTitle(mode),
                              SignInTexts::emailHeaderTitle(SignInMethod::email, mode), SignInTexts::submitTitle(mode),
                              SignInTexts::passwordPlaceholder(mode), line.prompt, line.action}),
                 expected);
        // While Google is the chosen method, the e-mail header offers the other way in, with the
        // same words in both modes.
        QCOMPARE(SignInTexts::emailHeaderTitle(SignInMethod::google, mode), QStringLiteral("Use email instead"));
    }

    void resetTexts() {
        const auto first = SignInTexts::resetHeading(ResetStep::email, QStringLiteral("help@plenwick.app"));
        QCOMPARE(first.title, QStringLiteral("Reset your password"));
        QCOMPARE(first.subtitle, QStringLiteral("We\u2019ll email you a link to set a new password.\n"
                                                "Look for a message from help@plenwick.app."));
        // The sent step's title needs no support address, so an empty one is passed.
        QCOMPARE(SignInTexts::resetHeading(ResetStep::sent, {}).title, QStringLiteral("Check your email"));
        QCOMPARE(SignInTexts::resetLinkLine(ResetStep::email).prompt, QStringLiteral("Remembered it?"));
        QCOMPARE(SignInTexts::resetLinkLine(ResetStep::email).action, QStringLiteral("Back to sign in"));
        QCOMPARE(SignInTexts::resetLinkLine(ResetStep::sent).prompt, QStringLiteral("Didn\u2019t get it?"));
        QCOMPARE(SignInTexts::resetLinkLine(ResetStep::sent).action, QStringLiteral("Send it again"));
        // The address is shown as typed, escaped, in bold and the ink colour.
        const QString html = SignInTexts::resetSentSubtitleHtml(QStringLiteral("a<b>@x.io"), QColor(0x0F, 0x11, 0x15));
        // The colour is written with its alpha first, ff for opaque and then 0f1115. The angle
        // brackets of the typed address become entities, so they appear as characters instead of
        // being read as markup.
        QCOMPARE(html, QStringLiteral("If there\u2019s an Plenwick account for <span style=\"color:#ff0f1115\"><b>"
                                      "a&lt;b&gt;@x.io</b></span>, a reset link is on its way.<br>"
                                      "Set your new password there, then come back and sign in."));
    }

    // Opening: sign-in mode opens the e-mail card and focuses the address on
    // the next turn; account creation keeps Google chosen and nothing focused.
    void appear_data() {
        QTest::addColumn<AuthMode>("mode");
        QTest::addColumn<SignInMethod>("method");
        QTest::addColumn<std::optional<FormField>>("focus");
        QTest::newRow("sign in") << AuthMode::signIn << SignInMethod::email << std::optional(FormField::email);
        QTest::newRow("create account") << AuthMode::createAccount << SignInMethod::google
                                        << std::optional<FormField>();
    }
    void appear() {
        QFETCH(AuthMode, mode);
        QFETCH(SignInMethod, method);
        QFETCH(std::optional<FormField>, focus);
        Host host;
        SignInForm form(host);
        form.appear(mode);
        QCOMPARE(form.mode(), mode);
        QCOMPARE(form.method(), method);
        // The focus must still be empty here: it is put off to the next turn, which runTurns()
        // below plays.
        QCOMPARE(form.focus(), std::nullopt);
        host.runTurns();
        QCOMPARE(form.focus(), focus);
        // The form keeps its own idea of the focus and also asks the host to move it. The two must
        // agree, or the keyboard would go to a different field than the form believes.
        QCOMPARE(host.focusedAt, focus);
    }

    // What the submit button does for each input: start the right request, or
    // shake and send the focus to the field to fix, without a message of its own.
    void submit_data() {
        QTest::addColumn<AuthMode>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("call");
        QTest::addColumn<std::optional<FormField>>("focus");
        const auto none = std::optional<FormField>();
        const QString fifteen = repeated('p', 15);
        QTest::newRow("sign in") << AuthMode::signIn << ""
                                 << "ann@example.com"
                                 << "x"
                                 << "sign in ann@example.com x" << none;
        // The check ignores the outer spaces, but the request carries the address unchanged, hence
        // the double spaces in the expected call. Lower-casing or trimming is not done by the
        // form.
        QTest::newRow("address as typed") << AuthMode::signIn << ""
                                          << " Ann@Example.com "
                                          << "x"
                                          << "sign in  Ann@Example.com  x" << none;
        // Unlike the address, the name is trimmed before it is sent, line break included. A name
        // that is blank after trimming is sent as no name at all, as the next row shows.
        QTest::newRow("sign up with a trimmed name")
            << AuthMode::createAccount << "  Ann Lee \n"
            << "ann@example.com" << fifteen << "sign up ann@example.com " + fifteen + " Ann Lee" << none;
        QTest::newRow("sign up, blank name")
            << AuthMode::createAccount << " \t"
            << "ann@example.com" << fifteen << "sign up ann@example.com " + fifteen + " (none)" << none;
        QTest::newRow("empty address") << AuthMode::signIn << ""
                                       << ""
                                       << "x"
                                       << "" << std::optional(FormField::email);
        QTest::newRow("bad address") << AuthMode::signIn << ""
                                     << "ann@example"
                                     << "x"
                                     << "" << std::optional(FormField::email);
        QTest::newRow("empty password") << AuthMode::signIn << ""
                                        << "ann@example.com"
                                        << ""
                                        << "" << std::optional(FormField::password);
        // The minimum of 15 holds for new accounts alone. Signing in accepts the single character
        // "x" in the first row, since an existing password need not meet the rule.
        QTest::newRow("fourteen characters for a new account")
            << AuthMode::createAccount << ""
            << "ann@example.com" << repeated('p', 14) << "" << std::optional(FormField::password);
    }
    void submit() {
        QFETCH(AuthMode, mode);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, call);
        QFETCH(std::optional<FormField>, focus);
        Host host;
        SignInForm form(host);
        form.appear(mode);
        // Account creation opens with Google chosen, so the e-mail card has to be opened first.
        // The delayed focus step is then run before the fields are filled, or it could move the
        // focus after submit() and spoil the check.
        form.choose(SignInMethod::email);
        host.runTurns();
        form.setName(name);
        form.setEmail(email);
        form.setPassword(password);
        form.submit();
        // An empty call in the row means that the host must not have been asked for anything.
        QCOMPARE(host.calls, call.isEmpty() ? QStringList() : QStringList{call});
        // An accepted submit clears the focus, which is why the successful rows expect none.
        QCOMPARE(form.focus(), focus);
        if (call.isEmpty()) {
            QCOMPARE(form.shakes(), 1.0);
            // A refusal marks the address as touched even when the password was at fault, so an
            // invalid address can be flagged once the field is left.
            QVERIFY(form.emailTouched());
            QVERIFY(!form.pending());
        } else {
            // The pending action is set by submit() itself. The host has not reported an attempt
            // yet, so the form already knows which kind of attempt the coming notice belongs to.
            QCOMPARE(form.pending(), std::optional(PendingAction::credentials));
            QCOMPARE(form.shakes(), 0.0);
        }
    }

    void submitOpacityFollowsTheRules() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::createAccount);
        form.setEmail(QStringLiteral("ann@example.com"));
        form.setPassword(repeated('a', 14));
        // The button is dimmed, not disabled: 14 characters are one short, and a press would still
        // be answered with a shake and a focus move.
        QCOMPARE(form.submitOpacity(), 0.55);
        QCOMPARE(form.passwordHint(), QStringLiteral("1 more to go"));
        QVERIFY(!form.passwordHintReached());
        form.setPassword(repeated('a', 15));
        QCOMPARE(form.submitOpacity(), 1.0);
        QCOMPARE(form.passwordHint(), QStringLiteral("OK"));
        QVERIFY(form.passwordHintReached());
        // The hint reaches the length with an address that is not valid yet, too.
        form.setEmail(QStringLiteral("ann@"));
        // The two signals are separate. The button's opacity depends on the whole form, so a
        // broken address dims it again, while the hint looks at the password alone and stays
        // reached.
        QCOMPARE(form.submitOpacity(), 0.55);
        QVERIFY(form.passwordHintReached());
        form.setPassword({});
        // With nothing typed the hint states the rule instead of counting down from 15. The
        // accessible name spells out the "15+" in words.
        QCOMPARE(form.passwordHint(), QStringLiteral("15+ characters"));
        QCOMPARE(form.passwordHintAccessibleName(), QStringLiteral("At least 15 characters"));
        form.setPassword(QStringLiteral("abc"));
        // Once something is typed, the spoken name is the visible hint with a prefix: three
        // characters leave 15 − 3 = 12.
        QCOMPARE(form.passwordHintAccessibleName(), QStringLiteral("Password strength: 12 more to go"));
        // While a submit runs the button is fully opaque whatever the input.
        host.authenticating = true;
        form.authenticatingChanged(true);
        form.setEmail(QStringLiteral("ann@example.com"));
        form.setPassword(repeated('a', 15));
        // The input is valid here, so the running attempt is the one reason for submit() to stay
        // silent. Without that guard a second press would start a second request.
        form.submit();
        QVERIFY(host.calls.isEmpty());
    }

    void passwordIsCutAt72Characters() {
        Host host;
        SignInForm form(host);
        form.setPassword(repeated('x', 100));
        // The cut happens in the setter, so what is read back, measured and sent is the shortened
        // password.
        QCOMPARE(form.password().size(), 72);
        form.setPassword(repeated('x', 72));
        QCOMPARE(form.password().size(), 72);
        // Characters, not code units: 73 emoji keep 72.
        QString emoji;
        // Each emoji is two code units, so 73 of them are 146 units. Keeping 72 characters leaves
        // 144; a cut by units would have kept 36.
        for (int i = 0; i < 73; ++i) emoji += QStringLiteral("\U0001F600");
        form.setPassword(emoji);
        QCOMPARE(form.password().size(), 144);
    }

    // The address message shows only after the field is left (or a submit was
    // refused) and hides again while the user types in the field.
    void emailMessage() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        host.runTurns();
        form.setEmail(QStringLiteral("ann@example"));
        // The address is already wrong, but the field has not been left yet, so it is not touched
        // and no message shows.
        QVERIFY(!form.emailInvalid());
        form.setFocus(FormField::password);
        QVERIFY(form.emailTouched());
        QVERIFY(form.emailInvalid());
        form.setFocus(FormField::email);
        // Returning to the field hides the message without undoing the touched state, so leaving
        // it again brings the message back at once.
        QVERIFY(!form.emailInvalid());
        form.setFocus(FormField::password);
        form.setEmail({});
        QVERIFY(!form.emailInvalid());  // an empty address is never flagged
        form.setEmail(QStringLiteral("ann@example.com"));
        QVERIFY(!form.emailInvalid());
    }

    void refusedSubmitWithAnEmptyAddressShowsNoMessage() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        host.runTurns();
        form.submit();
        QCOMPARE(form.focus(), std::optional(FormField::email));
        QVERIFY(!form.emailInvalid());
        form.setEmail(QStringLiteral("ann@nodot"));
        // The second refusal adds another shake, which shows that shakes() counts up and is not
        // reset between attempts. The address is now filled in and wrong, so the message waits
        // just for the focus to leave.
        form.submit();
        QCOMPARE(form.shakes(), 2.0);
        QVERIFY(!form.emailInvalid());  // the field still has the focus
        form.setFocus(std::nullopt);
        QVERIFY(form.emailInvalid());
    }

    void noShakeWithReduceMotion() {
        Host host;
        // Set before the form is built, so the test holds whether the form reads the setting early
        // or at the time of a shake.
        host.reduce = true;
        SignInForm form(host);
        // An empty form is refused, which would normally shake. The server error on the next line
        // is the second source of a shake, and both have to respect the setting.
        form.submit();
        form.authErrorChanged(QStringLiteral("Invalid email or password."));
        QCOMPARE(form.shakes(), 0.0);
    }

    // A server error shows until the user acts, and shows (and shakes) again
    // when the same error arrives after a new attempt.
    void shownError() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        host.error = QStringLiteral("Invalid email or password.");
        form.authErrorChanged(host.error);
        QCOMPARE(form.shownError(), host.error);
        QCOMPARE(form.shakes(), 1.0);
        // Typing hides the error in the form alone; the host still holds it. What is shown is
        // therefore the form's own state and not a direct view of the store's error.
        form.setPassword(QStringLiteral("x"));
        QCOMPARE(form.shownError(), std::nullopt);
        // The store clears the error when a new attempt starts, then sets it again.
        host.error.reset();
        form.authErrorChanged(std::nullopt);
        // Clearing the error is a change too, but it must not shake.
        QCOMPARE(form.shakes(), 1.0);
        host.error = QStringLiteral("Invalid email or password.");
        // The text is the same as before. It counts as a new error because the clearing came
        // between, and the shake count goes from 1 to 2.
        form.authErrorChanged(host.error);
        QCOMPARE(form.shownError(), host.error);
        QCOMPARE(form.shakes(), 2.0);
        // Every other action hides it too.
        form.switchTo(AuthMode::createAccount);
        QCOMPARE(form.shownError(), std::nullopt);
    }

    // A refused attempt gives the keyboard back to the field to fix; a failed
    // Google attempt leaves the fields alone.
    void errorReturnsTheFocus_data() {
        QTest::addColumn<AuthMode>("mode");
        QTest::addColumn<bool>("google");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("error");
        QTest::addColumn<std::optional<FormField>>("focus");
        QTest::newRow("wrong password") << AuthMode::signIn << false << "ann@example.com"
                                        << "Invalid email or password." << std::optional(FormField::password);
        // A new account can be refused by the server even though the form's own length rule was
        // met. The focus goes to the password here too.
        QTest::newRow("common password") << AuthMode::createAccount << false << "ann@example.com"
                                         << "That password is too common or easy to guess \u2014 try another."
                                         << std::optional(FormField::password);
        QTest::newRow("google") << AuthMode::signIn << true << ""
                                << "Google sign-in failed." << std::optional<FormField>();
    }
    void errorReturnsTheFocus() {
        QFETCH(AuthMode, mode);
        QFETCH(bool, google);
        QFETCH(QString, email);
        QFETCH(QString, error);
        QFETCH(std::optional<FormField>, focus);
        Host host;
        SignInForm form(host);
        form.appear(mode);
        host.runTurns();
        if (google) {
            form.pressGoogle();
        } else {
            form.setEmail(email);
            // 15 characters satisfy the rule for new accounts, so the same password gets past the
            // form in both modes and the refusal comes from the server.
            form.setPassword(repeated('p', 15));
            form.submit();
            QCOMPARE(host.calls.size(), 1);
        }
        // Starting either kind of attempt clears the focus. Checking that here shows that a focus
        // found at the end was given back and not merely left over.
        QCOMPARE(form.focus(), std::nullopt);
        host.authenticating = true;
        form.authenticatingChanged(true);
        // The store sets the error, then ends the attempt.
        host.error = error;
        form.authErrorChanged(host.error);
        // The order matters: the error arrives while the attempt still runs, and the focus is
        // checked after its end. The form has to remember what kind of attempt it was until both
        // notices are in.
        host.authenticating = false;
        form.authenticatingChanged(false);
        QCOMPARE(form.focus(), focus);
        QCOMPARE(host.focusedAt, focus);
        QCOMPARE(form.shownError(), host.error);
    }

    void modeSwitchMovesTheFocusAndKeepsTheFields() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        host.runTurns();
        form.setEmail(QStringLiteral("ann@example.com"));
        form.setPassword(QStringLiteral("secret"));
        form.switchTo(AuthMode::createAccount);
        // No name has been typed, so the focus goes to the name field, the first one to fill. The
        // move is immediate, with no turn to run.
        QCOMPARE(form.focus(), std::optional(FormField::name));
        QCOMPARE(form.email(), QStringLiteral("ann@example.com"));
        QCOMPARE(form.password(), QStringLiteral("secret"));
        form.setName(QStringLiteral("Ann"));
        form.switchTo(AuthMode::signIn);
        QCOMPARE(form.focus(), std::optional(FormField::email));
        form.switchTo(AuthMode::createAccount);
        QCOMPARE(form.focus(), std::optional(FormField::email));  // a name is there already
        // With the Google card chosen the focus stays where it is.
        Host other;
        SignInForm google(other);
        google.appear(AuthMode::createAccount);
        other.runTurns();
        google.switchTo(AuthMode::signIn);
        // Moving the focus would put the keyboard in a field of a card that is not open.
        QCOMPARE(google.focus(), std::nullopt);
    }

    void choosingACard() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::createAccount);
        host.runTurns();
        form.choose(SignInMethod::email);
        QCOMPARE(form.method(), SignInMethod::email);
        QCOMPARE(form.focus(), std::nullopt);  // on the next turn
        host.runTurns();
        // The first opening aims at the name, since this is account creation and the name is
        // empty.
        QCOMPARE(form.focus(), std::optional(FormField::name));
        form.setFocus(std::nullopt);
        form.choose(SignInMethod::email);  // chosen again with nothing focused
        // Choosing the open card again focuses the address at once, without waiting for a turn,
        // and does so even though the name is still empty.
        QCOMPARE(form.focus(), std::optional(FormField::email));
        form.choose(SignInMethod::google);
        QCOMPARE(form.focus(), std::nullopt);
    }

    void hover() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::createAccount);
        form.hoverEnter(SignInMethod::email);
        QVERIFY(form.emailCardHovered());
        // Moving between cards can deliver the new card's enter before the old card's leave.
        // Matching the leave to its card keeps the late one from wiping the new hover.
        form.hoverLeave(SignInMethod::google);  // leaving another card clears nothing
        QVERIFY(form.emailCardHovered());
        form.choose(SignInMethod::email);
        QVERIFY(!form.emailCardHovered());  // the open card shows no hover
        form.hoverEnter(SignInMethod::google);
        QVERIFY(form.googleHovered());
        form.hoverLeave(SignInMethod::google);
        QVERIFY(!form.googleHovered());
    }

    // Waiting for Google: the card cancels, Escape cancels, the e-mail header is
    // off; the store's end of the attempt clears the waiting state.
    void googleAttempt() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        host.runTurns();
        // Pressing Google from the open e-mail card does three things: it chooses the Google card,
        // drops the focus and starts the attempt.
        form.pressGoogle();
        QCOMPARE(host.calls, QStringList{"google"});
        QCOMPARE(form.method(), SignInMethod::google);
        QCOMPARE(form.focus(), std::nullopt);
        host.authenticating = true;
        form.authenticatingChanged(true);
        // Waiting and busy tell the two kinds of attempt apart. A Google attempt is waiting, so
        // its card stays enabled as the way to cancel, while the e-mail header is off.
        QVERIFY(form.waiting());
        QVERIFY(!form.busy());
        QVERIFY(form.googleEnabled());
        QVERIFY(!form.emailHeaderEnabled());
        // The same press now cancels, because an attempt is running. Escape asks for the same, and
        // since the form leaves ending the attempt to the store, both requests reach the host.
        form.pressGoogle();
        form.escape();
        QCOMPARE(host.calls, (QStringList{"google", "cancel google", "cancel google"}));
        host.authenticating = false;
        form.authenticatingChanged(false);
        QVERIFY(!form.waiting());
        QVERIFY(!form.pending());
        // A second start while a sign-in runs is ignored.
        host.authenticating = true;
        // The host's flag alone is set here, with no notice to the form. The call is still
        // ignored, so this guard must ask the host and not rely on the last notice. The count
        // stays at 3.
        form.continueWithGoogle();
        QCOMPARE(host.calls.size(), 3);
    }

    void submittingCredentials() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        host.runTurns();
        form.setEmail(QStringLiteral("ann@example.com"));
        form.setPassword(QStringLiteral("x"));
        form.submit();
        host.authenticating = true;
        form.authenticatingChanged(true);
        // For credentials the states are reversed: busy instead of waiting. The Google card is off
        // because there is nothing of its own to cancel.
        QVERIFY(form.busy());
        QVERIFY(!form.waiting());
        QVERIFY(!form.googleEnabled());
        QCOMPARE(form.submitOpacity(), 1.0);
        // Escape does nothing while a submit runs.
        form.escape();
        // The one call is the sign-in itself, so Escape neither cancelled the attempt nor went
        // back.
        QCOMPARE(host.calls.size(), 1);
    }

    void escapeGoesBackWhenIdle() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        form.escape();
        QCOMPARE(host.calls, QStringList{"back"});
        // False tells the caller that the form has no inner step to leave, so going back is up to
        // the caller. escape() covers the same case by asking the host to go back.
        QVERIFY(!form.interceptBack());
    }

    // The reset-link steps: in with the typed address, the request, the "sent"
    // step, and back out taking the address the link went to.
    void resetFlow() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        host.runTurns();
        form.setEmail(QStringLiteral("ann@example.com"));
        form.beginReset();
        QCOMPARE(form.reset(), std::optional(ResetStep::email));
        QCOMPARE(form.resetEmail(), QStringLiteral("ann@example.com"));
        // The sign of the travel gives the direction of the step change: 1 for going deeper into
        // the flow, −1 for coming back.
        QCOMPARE(form.resetTravel(), 1.0);
        QCOMPARE(form.focus(), std::optional(FormField::resetEmail));
        auto primary = form.footerPrimary();
        QVERIFY(primary);
        QCOMPARE(primary->title, QStringLiteral("Email me a reset link"));
        QVERIFY(primary->enabled);
        QVERIFY(!primary->isDefault);

        form.setResetEmail(QStringLiteral("ann.lee@example.com"));
        form.returnPressed(FormField::resetEmail);
        // Had the second press gone through, the list below would hold two requests. The form
        // marks itself busy when it sends, without waiting for the host.
        form.returnPressed(FormField::resetEmail);  // the second press finds the flow busy
        QCOMPARE(host.calls, QStringList{"reset link ann.lee@example.com"});
        QVERIFY(form.resetBusy());
        QVERIFY(form.footerPrimary()->busy);
        QCOMPARE(form.focus(), std::nullopt);
        // While the request runs the flow cannot be left.
        form.escape();
        // True means the back action was used up, although nothing moved. Returning false would
        // let the caller leave the screen with the request still running.
        QVERIFY(form.interceptBack());
        form.leaveReset();
        QCOMPARE(form.reset(), std::optional(ResetStep::email));

        // The test answers for the store here. Success moves on to the sent step, and the busy
        // state ends with it.
        form.resetLinkFinished(true);
        QCOMPARE(form.reset(), std::optional(ResetStep::sent));
        QVERIFY(!form.resetBusy());
        primary = form.footerPrimary();
        QCOMPARE(primary->title, QStringLiteral("Back to sign in"));
        QVERIFY(primary->isDefault);
        QVERIFY(primary->enabled);

        // Despite its label, this action sends nothing by itself. It goes back to the address step
        // with the address kept, and sendLink() makes the new request.
        form.resendLink();
        QCOMPARE(form.reset(), std::optional(ResetStep::email));
        QCOMPARE(form.resetTravel(), -1.0);
        QCOMPARE(form.resetEmail(), QStringLiteral("ann.lee@example.com"));
        QCOMPARE(form.focus(), std::optional(FormField::resetEmail));
        form.sendLink();
        form.resetLinkFinished(true);
        QCOMPARE(form.resetTravel(), 1.0);

        // The same button method acts by step: on the address step it sends the link, on the sent
        // step it leaves the flow.
        form.resetPrimary();  // "Back to sign in"
        QVERIFY(!form.reset());
        QCOMPARE(form.resetTravel(), -1.0);
        QCOMPARE(form.email(), QStringLiteral("ann.lee@example.com"));
        QCOMPARE(form.focus(), std::optional(FormField::email));
        QVERIFY(!form.footerPrimary());
    }

    void leavingTheFirstStepKeepsTheSignInAddress() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        form.setEmail(QStringLiteral("ann@example.com"));
        form.beginReset();
        form.setResetEmail(QStringLiteral("someone@else.org"));
        // With no request running, going back leaves the reset flow and is reported as used up.
        // The edited address is dropped because no link was sent to it.
        QVERIFY(form.interceptBack());
        QVERIFY(!form.reset());
        QCOMPARE(form.email(), QStringLiteral("ann@example.com"));
    }

    void failedRequestStaysOnTheStep() {
        Host host;
        SignInForm form(host);
        form.appear(AuthMode::signIn);
        form.beginReset();
        QVERIFY(!form.footerPrimary()->enabled);  // no address yet
        // The button is disabled, but the action can also be called directly, so the method checks
        // the address for itself.
        form.resetPrimary();
        form.setResetEmail(QStringLiteral("ann@nodot"));
        form.resetPrimary();  // Return does nothing for an address that does not look right
        QVERIFY(host.calls.isEmpty());
        form.setResetEmail(QStringLiteral("ann@example.com"));
        form.sendLink();
        host.error = QStringLiteral("Couldn't send the reset email right now. Try again in a minute.");
        form.authErrorChanged(host.error);
        // As with sign-in, the error comes first and the end of the request second. The failure
        // must keep both the step and the message, so the user can correct the address and try
        // again.
        form.resetLinkFinished(false);
        QCOMPARE(form.reset(), std::optional(ResetStep::email));
        QCOMPARE(form.shownError(), host.error);
        // The single shake belongs to the server error. The two ignored presses above added none,
        // unlike a refused submit() on the sign-in form.
        QCOMPARE(form.shakes(), 1.0);
        form.setResetEmail(QStringLiteral("ann@example.co"));
        QCOMPARE(form.shownError(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestSignInForm)
}  // namespace tst_SignInForm
#include "tst_SignInForm.moc"
