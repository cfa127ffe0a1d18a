// The first-run flow's step machine as rules: the step tables, which step
// shows for the store's state and the flow's own moves, Back, next and Skip.

#include "Views/Onboarding/Flow/OnboardingFlowRules.h"

#include <QTest>

namespace tst_OnboardingFlowRules {
using namespace Qt::StringLiterals;
using namespace onboarding;

namespace {

// "in" for signed in, "auth" a sign-in completing, "needs" a calendar to
// connect, "acct" accounts present, "conn" a connect running.
FlowInputs inputsOf(const QString& desc) {
    // Words are compared whole and empty parts dropped, so "" turns each flag off and "in auth
    // needs" turns on exactly three. A misspelt word sets nothing and raises no error, so check
    // the spelling when adding a row.
    const QStringList words = desc.split(u' ', Qt::SkipEmptyParts);
    // Designated initialisers must keep the order in which FlowInputs declares its fields, or this
    // stops compiling.
    return {.signedIn = words.contains(u"in"_s),
            .authenticating = words.contains(u"auth"_s),
            .needsCalendarConnect = words.contains(u"needs"_s),
            .hasAccounts = words.contains(u"acct"_s),
            .connecting = words.contains(u"conn"_s)};
}

}  // namespace

// Qt Test runs each private slot by name and calls a slot once per row of its "_data" partner. The
// rules are plain functions of their arguments, so no state passes between tests.
class TestOnboardingFlowRules : public QObject {
    Q_OBJECT

private slots:
    // The position in raws is the expected index, which ties the raw text, the order of the steps
    // and the order of the titles together. A new or moved step has to change both lists here.
    void steps() {
        const QStringList raws{u"welcome"_s, u"signin"_s,   u"calendar"_s, u"calendars"_s,
                               u"tools"_s,   u"plenwick"_s, u"ready"_s};
        for (int i = 0; i < raws.size(); ++i) {
            const std::optional<Step> step = stepFromRaw(raws[i]);
            // QVERIFY returns from the test on failure, so the dereferences below never touch an
            // empty optional.
            QVERIFY(step);
            QCOMPARE(index(*step), i);
            QCOMPARE(rawValue(*step), raws[i]);
        }
        // Raw values match exactly: another case, a trailing space, empty text or an unknown word
        // gives no step instead of a nearest guess.
        for (const QString& other : {u"Welcome"_s, u""_s, u"signin "_s, u"done"_s}) QVERIFY(!stepFromRaw(other));
        QCOMPARE(segmentTitles(), (QStringList{u"Welcome"_s, u"Account"_s, u"Calendar"_s, u"Calendars"_s, u"Tools"_s,
                                               u"Plenwick"_s, u"Ready"_s}));
        QCOMPARE(skipHelp(Step::calendar), u"Use Plenwick without a calendar for now"_s);
        // These steps come after the calendar one, so their skip ends the whole flow and the help
        // text says so.
        for (Step s : {Step::calendars, Step::tools, Step::plenwick}) {
            QCOMPARE(skipAction(s), SkipAction::finish);
            QCOMPARE(skipHelp(s), u"Skip the rest of the tour"_s);
        }
        // A step without a skip action also has empty help text; the two tables have to agree.
        for (Step s : {Step::welcome, Step::signin, Step::ready}) {
            QCOMPARE(skipAction(s), SkipAction::none);
            QVERIFY(skipHelp(s).isEmpty());
        }
    }

    void currentStep_data() {
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<std::optional<Step>>("local");
        QTest::addColumn<bool>("cameThroughCalendar");
        QTest::addColumn<Step>("step");
        // The stream operator stores the type it is given, so a bare nullopt would not match the
        // optional column. A typed empty value does, and for the same reason the other rows wrap
        // their step in std::optional.
        const std::optional<Step> none;
        QTest::newRow("signed out") << "" << none << false << Step::welcome;
        QTest::newRow("signed out, on the form") << "" << std::optional(Step::signin) << false << Step::signin;
        // Without a session the remembered tools step counts for nothing, even with the calendar
        // flag set. Of the signed-out rows, only the form is kept.
        QTest::newRow("signed out, a later step remembered")
            << "" << std::optional(Step::tools) << true << Step::welcome;
        QTest::newRow("signing in from the form") << "auth" << std::optional(Step::signin) << false << Step::signin;
        // The sign-in has its session but still syncs: the form keeps it, whatever the store says yet.
        QTest::newRow("sign-in completing") << "in auth needs" << std::optional(Step::signin) << false << Step::signin;
        // The running sign-in alone holds the form here: no local step asks for it, and "needs"
        // would otherwise lead to the calendar step.
        QTest::newRow("sign-in completing, local cleared") << "in auth needs" << none << false << Step::signin;
        // Same store state as above but without "auth": once the sign-in ends, the remembered form
        // gives way to the missing calendar.
        QTest::newRow("no calendar yet") << "in needs" << std::optional(Step::signin) << false << Step::calendar;
        QTest::newRow("calendar needed beats a later step")
            << "in needs" << std::optional(Step::ready) << true << Step::calendar;
        // With no local step the flag decides. Compare "accounts from the server" below, which has
        // the same inputs but the flag off and lands on tools.
        QTest::newRow("came through the calendar step") << "in acct" << none << true << Step::calendars;
        QTest::newRow("calendars asked for by Back")
            << "in acct" << std::optional(Step::calendars) << true << Step::calendars;
        // The calendars step needs an account to list. Without one, both the flag and the explicit
        // request are passed over and tools shows.
        QTest::newRow("calendars, but the account is gone")
            << "in" << std::optional(Step::calendars) << true << Step::tools;
        QTest::newRow("accounts from the server") << "in acct" << none << false << Step::tools;
        QTest::newRow("calendar skipped") << "in" << none << false << Step::tools;
        // A local step from tools onwards beats the calendars default that the flag would
        // otherwise give.
        QTest::newRow("tools chosen over calendars") << "in acct" << std::optional(Step::tools) << true << Step::tools;
        QTest::newRow("plenwick") << "in acct" << std::optional(Step::plenwick) << true << Step::plenwick;
        QTest::newRow("ready") << "in acct conn" << std::optional(Step::ready) << false << Step::ready;
        // Welcome is no valid place once signed in, so it is treated like no local step at all.
        QTest::newRow("welcome remembered while signed in")
            << "in acct" << std::optional(Step::welcome) << false << Step::tools;
    }
    void currentStep() {
        QFETCH(QString, inputs);
        QFETCH(std::optional<Step>, local);
        QFETCH(bool, cameThroughCalendar);
        // The namespace is spelled out because this slot has the same name and would hide the free
        // function.
        QTEST(onboarding::currentStep(inputsOf(inputs), {local, cameThroughCalendar}), "step");
    }

    // Back and busy are checked side by side to show that they are independent: a step can be busy
    // and still allow Back, as the sign-in form does.
    void backAndBusy_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<bool>("cameThroughCalendar");
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("busy");
        QTest::newRow("welcome") << Step::welcome << "" << false << false << false;
        QTest::newRow("signin") << Step::signin << "" << false << true << false;
        QTest::newRow("signin while signing in") << Step::signin << "auth" << false << true << true;
        QTest::newRow("calendar") << Step::calendar << "in needs" << false << false << false;
        QTest::newRow("calendar while connecting") << Step::calendar << "in needs conn" << false << false << true;
        QTest::newRow("calendars") << Step::calendars << "in acct" << true << false << false;
        // Back from tools leads to calendars, so it needs both the flag and an account. This row
        // has both, and the next two each drop one and lose Back.
        QTest::newRow("tools after the calendar step") << Step::tools << "in acct" << true << true << false;
        QTest::newRow("tools, accounts from the server") << Step::tools << "in acct" << false << false << false;
        QTest::newRow("tools, the connected account removed") << Step::tools << "in" << true << false << false;
        QTest::newRow("tools while connecting") << Step::tools << "in acct conn" << true << true << true;
        // Later steps always have a tools or introduction step behind them, so neither accounts
        // nor the flag matter.
        QTest::newRow("plenwick") << Step::plenwick << "in" << false << true << false;
        QTest::newRow("ready") << Step::ready << "in" << false << true << false;
    }
    void backAndBusy() {
        QFETCH(Step, step);
        QFETCH(QString, inputs);
        QFETCH(bool, cameThroughCalendar);
        // No remembered step is passed, so the result rests on the shown step, the inputs and the
        // flag.
        QTEST(canGoBack(step, inputsOf(inputs), {std::nullopt, cameThroughCalendar}), "canGoBack");
        QTEST(isBusy(inputsOf(inputs)), "busy");
    }

    // These functions know only the order of steps, not the store. An empty result means that the
    // step has no fixed neighbour on that side.
    void nextAndPrevious_data() {
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("introduction");
        QTest::addColumn<std::optional<Step>>("next");
        QTest::addColumn<std::optional<Step>>("previous");
        const std::optional<Step> none;
        QTest::newRow("welcome") << Step::welcome << true << std::optional(Step::signin) << none;
        // No next step is named here: leaving the form depends on the sign-in, which currentStep
        // reads from the store's state.
        QTest::newRow("signin") << Step::signin << true << none << std::optional(Step::welcome);
        QTest::newRow("calendar") << Step::calendar << true << none << none;
        QTest::newRow("calendars") << Step::calendars << true << std::optional(Step::tools) << none;
        // Calendars is named as previous whatever the accounts are; canGoBack is what refuses the
        // move when that step has nothing to show.
        QTest::newRow("tools") << Step::tools << true << std::optional(Step::plenwick)
                               << std::optional(Step::calendars);
        QTest::newRow("plenwick") << Step::plenwick << true << std::optional(Step::ready) << std::optional(Step::tools);
        QTest::newRow("ready") << Step::ready << true << none << std::optional(Step::plenwick);
        // Without the introduction the flow passes over its step both ways.
        QTest::newRow("tools, no introduction")
            << Step::tools << false << std::optional(Step::ready) << std::optional(Step::calendars);
        QTest::newRow("ready, no introduction") << Step::ready << false << none << std::optional(Step::tools);
    }
    void nextAndPrevious() {
        QFETCH(Step, step);
        QFETCH(bool, introduction);
        QTEST(nextStep(step, introduction), "next");
        QTEST(previousStep(step, introduction), "previous");
    }
};

QTEST_MAIN(TestOnboardingFlowRules)
}  // namespace tst_OnboardingFlowRules
#include "tst_OnboardingFlowRules.moc"
