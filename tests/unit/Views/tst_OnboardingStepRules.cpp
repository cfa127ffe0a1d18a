// The rules of the first-run steps: the welcome screen's sizes, the calendar
// pick's order, groups, badges, defaults and cursor, the connect steps'
// failure line and Cancel guard, and the ready step's texts and summary.

#include "ReadModelFixtures.h"
#include "Views/Onboarding/Steps/OnboardingStepRules.h"

#include <QTest>

namespace tst_OnboardingStepRules {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace onboarding;

namespace {

// "name role" with "*" before the name for a primary calendar.
GCalendar cal(const QString& email, const QString& desc) {
    // The split is on single spaces, so neither the name nor the role may contain one. "*ann
    // owner" gives the name "ann", the role "owner" and a primary calendar.
    const QStringList f = desc.split(u' ');
    // The star is cut off before the name is passed on, so keys and titles never carry it. With
    // one word, f.value falls back to "owner", so "*me" means a primary calendar the account owns.
    GCalendar c = readmodel::calendar(email, f[0].startsWith(u'*') ? f[0].mid(1) : f[0], f.value(1, u"owner"_s));
    c.isPrimary = f[0].startsWith(u'*');
    return c;
}

QStringList titles(const QList<GCalendar>& calendars) {
    QStringList out;
    for (const GCalendar& c : calendars) out << c.summary;
    return out;
}

// An empty failure text stands for a cancelled attempt, so this helper can't build a failed
// outcome without a message. A cancellation that carries a message, or a successful connection,
// has to be built by hand, as the "refused in the browser" row and connectedOutcomeShowsNothing
// do.
ConnectOutcome outcome(qint64 seq, ConnectFlow flow, const QString& failure = {}) {
    return {seq, flow,
            failure.isEmpty() ? ConnectOutcome::Result::cancelled() : ConnectOutcome::Result::failed(failure)};
}

// The id doubles as the title, so a test can tell items apart with one short string.
PlenwickTriageItem item(const QString& id, PlenwickTriageSource source = PlenwickTriageSource::slack) {
    PlenwickTriageItem i;
    i.id = id;
    i.source = source;
    i.title = id;
    return i;
}

}  // namespace

// Qt Test pairs slots by name: foo_data fills a table and foo runs once per row, so the two must
// be renamed together. The class has no members. State that a test carries from call to call, such
// as the handled set or the cancel guard, is a local of that test, so the tests don't depend on
// their order.
class TestOnboardingStepRules : public QObject {
    Q_OBJECT

private slots:
    // The rows pin three formulas. The stage is the height less 106, never below 0: 828 gives 722.
    // The picture is the height less 370, never below 140: 828 gives 458. Its width is the
    // window's less 150, capped at 1040: 1000 gives 850, while 1400 would give 1250 and is cut to
    // 1040.
    void welcomeSizes_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("stage");
        QTest::addColumn<double>("glimpseHeight");
        QTest::addColumn<double>("glimpseWidth");
        QTest::newRow("the default window") << 1400.0 << 828.0 << 722.0 << 458.0 << 1040.0;
        // 1190 less 150 is exactly 1040, the point where the cap starts to bind.
        QTest::newRow("exactly wide enough") << 1190.0 << 880.0 << 774.0 << 510.0 << 1040.0;
        QTest::newRow("narrower") << 1000.0 << 880.0 << 774.0 << 510.0 << 850.0;
        // 509 less 370 is 139, one short of the minimum, so this is the first whole height at
        // which the lower bound takes over.
        QTest::newRow("low: the picture keeps 140") << 960.0 << 509.0 << 403.0 << 140.0 << 810.0;
        // 100 less 106 would be -6. The stage stops at 0, while the picture still keeps its 140.
        QTest::newRow("lower than the footer") << 960.0 << 100.0 << 0.0 << 140.0 << 810.0;
    }
    void welcomeSizes() {
        QFETCH(double, width);
        QFETCH(double, height);
        // QTEST looks the expected value up by column name and needs the column's type to match
        // the result, so a changed return type or a renamed column fails here.
        QTEST(welcome::stageHeight(height), "stage");
        QTEST(welcome::glimpseHeight(height), "glimpseHeight");
        QTEST(welcome::glimpseWidth(width), "glimpseWidth");
    }

    // Within an account: primary, then writable by name ignoring case, then
    // shared by name; equal names keep the store's order.
    void calendarOrder() {
        const QString a = u"ann@x.test"_s;
        // The input is deliberately out of order in both name and role. "apple" sorts before
        // "beta" by name, yet it must land after both betas because a freeBusyReader calendar
        // isn't writable.
        QList<GCalendar> list{cal(a, u"zoo reader"_s), cal(a, u"beta writer"_s),          cal(a, u"Alpha owner"_s),
                              cal(a, u"*ann owner"_s), cal(a, u"apple freeBusyReader"_s), cal(a, u"Beta owner"_s)};
        // "beta" and "Beta" are equal once case is ignored, so their order in the result can come
        // just from their order in the input, index 1 before index 5. The marked id proves which
        // one came first; an unstable sort could swap them.
        list[1].id = u"first-beta"_s;
        const QList<GCalendar> sorted = calendarpick::sorted(list);
        QCOMPARE(titles(sorted), (QStringList{u"ann"_s, u"Alpha"_s, u"beta"_s, u"Beta"_s, u"apple"_s, u"zoo"_s}));
        QCOMPARE(sorted[2].id, u"first-beta"_s);
    }

    // One group per account that has calendars, in the store's order; the
    // account's calendars by its exact e-mail.
    void groups() {
        // The accounts are not in alphabetical order, and the middle one has no calendars. The
        // three accounts must therefore yield two groups, b before a, with no empty group between
        // them.
        const QList<GoogleAccount> accounts{readmodel::account(u"b@x.test"_s), readmodel::account(u"empty@x.test"_s),
                                            readmodel::account(u"a@x.test"_s)};
        const QList<GCalendar> calendars{cal(u"a@x.test"_s, u"one"_s), cal(u"B@x.test"_s, u"upper"_s),
                                         cal(u"b@x.test"_s, u"two reader"_s), cal(u"b@x.test"_s, u"*b"_s)};
        const QList<calendarpick::Group> groups = calendarpick::groups(accounts, calendars);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].account.email, u"b@x.test"_s);
        QCOMPARE(titles(groups[0].calendars), (QStringList{u"b"_s, u"two"_s}));
        QCOMPARE(groups[1].account.email, u"a@x.test"_s);
        // A key is the e-mail, a bar and the calendar's name as cal was given it. The flat list
        // follows the groups and then the sorted calendars inside them, so "b" comes before "two"
        // although the input had them the other way round.
        QCOMPARE(calendarpick::flatKeys(groups), (QStringList{u"b@x.test|b"_s, u"b@x.test|two"_s, u"a@x.test|one"_s}));
    }

    void badgesAndTitles() {
        const QString a = u"a@x.test"_s;
        QCOMPARE(calendarpick::badge(cal(a, u"*me owner"_s)), std::optional(u"Primary"_s));
        // Being primary outranks the role: a primary calendar with reader access is badged
        // "Primary", not "Shared". Testing the role first would break this.
        QCOMPARE(calendarpick::badge(cal(a, u"*theirs reader"_s)), std::optional(u"Primary"_s));
        // A writable calendar that isn't primary gets no badge at all, which is nullopt rather
        // than an empty text.
        QCOMPARE(calendarpick::badge(cal(a, u"team writer"_s)), std::nullopt);
        QCOMPARE(calendarpick::badge(cal(a, u"maya reader"_s)), std::optional(u"Shared"_s));
        // The note depends on at least one calendar without write access. A primary and a writable
        // one don't bring it up; a single freeBusyReader calendar does.
        QVERIFY(!calendarpick::showsSharedNote({cal(a, u"*me"_s), cal(a, u"team writer"_s)}));
        QVERIFY(calendarpick::showsSharedNote({cal(a, u"*me"_s), cal(a, u"busy freeBusyReader"_s)}));
        // With the summary cleared, the title still comes out as "x", the name cal was given, so
        // the row isn't left without a label.
        GCalendar unnamed = cal(a, u"x"_s);
        unnamed.summary.clear();
        QCOMPARE(calendarpick::title(unnamed), u"x"_s);
    }

    // Shared calendars of accounts connected in this run go off once; a
    // calendar the user turned on again stays on; earlier accounts keep theirs.
    void defaults() {
        // The set is both input and output and lives through the four calls below, whose order
        // matters. It is the memory of which calendars have had their default applied.
        QSet<QString> handled;
        const QList<GCalendar> first{cal(u"Ann@X.test"_s, u"*ann"_s), cal(u"Ann@X.test"_s, u"maya reader"_s),
                                     cal(u"Ann@X.test"_s, u"team writer"_s), cal(u"old@x.test"_s, u"shared reader"_s)};
        // No account was connected in this run, so nothing is switched off and nothing may be
        // marked as handled. If this call recorded the calendars it saw, the next one would find
        // "maya" already handled and return nothing.
        QCOMPARE(calendarpick::defaultsToSwitchOff(first, {}, handled), QStringList());
        QVERIFY(handled.isEmpty());
        QCOMPARE(calendarpick::defaultsToSwitchOff(first, {u"ann@x.test"_s}, handled),
                 QStringList{u"Ann@X.test|maya"_s});
        // Another account arrives: only its shared calendars are new.
        QList<GCalendar> second = first;
        second << cal(u"bo@x.test"_s, u"holidays reader"_s) << cal(u"bo@x.test"_s, u"other freeBusyReader"_s);
        QCOMPARE(calendarpick::defaultsToSwitchOff(second, {u"ann@x.test"_s, u"bo@x.test"_s}, handled),
                 (QStringList{u"bo@x.test|holidays"_s, u"bo@x.test|other"_s}));
        // The same input as the call before now gives an empty list. A repeated call after a
        // refresh therefore can't switch off what the user has turned on in the meantime.
        QCOMPARE(calendarpick::defaultsToSwitchOff(second, {u"ann@x.test"_s, u"bo@x.test"_s}, handled), QStringList());
    }

    // Both expectations start from the same cursor: "moved" is where an arrow key takes it,
    // "space" is the row the space bar acts on. In the "down" row the cursor on "a" moves to "b",
    // while space still means "a".
    void cursor_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<std::optional<QString>>("cursor");
        QTest::addColumn<int>("step");
        QTest::addColumn<std::optional<QString>>("moved");
        QTest::addColumn<std::optional<QString>>("space");
        const QStringList abc{u"a"_s, u"b"_s, u"c"_s};
        // The typed empty optional is needed because a value streamed into a row must have exactly
        // the column's type; a bare std::nullopt has another one.
        const std::optional<QString> none;
        QTest::newRow("no rows") << QStringList() << none << 1 << none << none;
        QTest::newRow("no cursor, down") << abc << none << 1 << std::optional(u"a"_s) << std::optional(u"a"_s);
        // Without a cursor both directions enter at the first row; up doesn't jump to the last
        // one.
        QTest::newRow("no cursor, up") << abc << none << -1 << std::optional(u"a"_s) << std::optional(u"a"_s);
        // A cursor whose key is no longer in the list, here "z", counts as no cursor. This can
        // happen when a calendar disappears while the cursor is on it.
        QTest::newRow("a gone row") << abc << std::optional(u"z"_s) << -1 << std::optional(u"a"_s)
                                    << std::optional(u"a"_s);
        QTest::newRow("down") << abc << std::optional(u"a"_s) << 1 << std::optional(u"b"_s) << std::optional(u"a"_s);
        // Movement stops at both ends and doesn't wrap around, so down on "c" stays on "c" and up
        // on "a" stays on "a".
        QTest::newRow("down on the last")
            << abc << std::optional(u"c"_s) << 1 << std::optional(u"c"_s) << std::optional(u"c"_s);
        QTest::newRow("up on the first") << abc << std::optional(u"a"_s) << -1 << std::optional(u"a"_s)
                                         << std::optional(u"a"_s);
        QTest::newRow("up") << abc << std::optional(u"c"_s) << -1 << std::optional(u"b"_s) << std::optional(u"c"_s);
    }
    void cursor() {
        QFETCH(QStringList, keys);
        QFETCH(std::optional<QString>, cursor);
        QFETCH(int, step);
        QTEST(calendarpick::moved(keys, cursor, step), "moved");
        QTEST(calendarpick::spaceTarget(keys, cursor), "space");
    }

    // The delay starts at 0.12 and grows by 0.035 per row: row 2 gives 0.12 + 0.07, row 14 gives
    // 0.12 + 0.49 = 0.61. From there it stays level, so row 20 waits 0.61 and not 0.82, and a long
    // list doesn't keep its last rows hidden for long.
    void revealDelays() {
        QCOMPARE(calendarpick::revealDelay(0), 0.12);
        QCOMPARE(calendarpick::revealDelay(2), 0.12 + 0.07);
        QCOMPARE(calendarpick::revealDelay(14), calendarpick::revealDelay(20));
        QVERIFY(qFuzzyCompare(calendarpick::revealDelay(14), 0.61));
    }

    // Only outcomes after the user's own start, of the step's flows, and failed.
    void failure_data() {
        QTest::addColumn<std::optional<qint64>>("attempt");
        QTest::addColumn<std::optional<ConnectOutcome>>("latest");
        QTest::addColumn<bool>("calendars");
        QTest::addColumn<std::optional<QString>>("shown");
        const std::optional<QString> none;
        const std::optional<qint64> noStart;
        // A missing attempt differs from attempt 0. Here the step never started anything, so even
        // a failed outcome of the right family stays hidden; with 0 the step did start, before
        // there was any outcome.
        QTest::newRow("no start from the step")
            << noStart << std::optional(outcome(3, ConnectFlow::slack, u"No."_s)) << false << none;
        QTest::newRow("no outcome yet") << std::optional<qint64>(0) << std::optional<ConnectOutcome>() << false << none;
        QTest::newRow("the first outcome fails")
            << std::optional<qint64>(0) << std::optional(outcome(1, ConnectFlow::slack, u"No."_s)) << false
            << std::optional(u"No."_s);
        // The outcome's number must be greater than the attempt's, not equal. Outcome 4 was
        // already there when the attempt was recorded as 4, so its old message must not appear.
        QTest::newRow("from before the start")
            << std::optional<qint64>(4) << std::optional(outcome(4, ConnectFlow::github, u"Old."_s)) << false << none;
        // The filter is the family of flows, not one particular tool: a Linear failure is shown on
        // the tools step whichever tool was started there.
        QTest::newRow("another tool's") << std::optional<qint64>(4)
                                        << std::optional(outcome(5, ConnectFlow::linear, u"Linear said no."_s)) << false
                                        << std::optional(u"Linear said no."_s);
        QTest::newRow("a calendar's, on tools")
            << std::optional<qint64>(4) << std::optional(outcome(5, ConnectFlow::google, u"No."_s)) << false << none;
        QTest::newRow("cancelled") << std::optional<qint64>(4) << std::optional(outcome(5, ConnectFlow::slack)) << false
                                   << none;
        const QString refused = u"Slack didn\u2019t connect: permission was refused in the browser."_s;
        // A cancelled result isn't silent by itself. It stays silent without a message, as in the
        // row above, but a message it carries is shown just like a failure's.
        QTest::newRow("refused in the browser")
            << std::optional<qint64>(4)
            << std::optional(ConnectOutcome{5, ConnectFlow::slack, ConnectOutcome::Result::cancelled(refused)}) << false
            << std::optional(refused);
        QTest::newRow("Outlook's, on calendars")
            << std::optional<qint64>(2) << std::optional(outcome(3, ConnectFlow::microsoft, u"Refused."_s)) << true
            << std::optional(u"Refused."_s);
        QTest::newRow("a tool's, on calendars")
            << std::optional<qint64>(2) << std::optional(outcome(3, ConnectFlow::slack, u"No."_s)) << true << none;
    }
    void failure() {
        QFETCH(std::optional<qint64>, attempt);
        QFETCH(std::optional<ConnectOutcome>, latest);
        QFETCH(bool, calendars);
        QTEST(connect::failure(attempt, latest, calendars ? connect::Family::calendars : connect::Family::tools),
              "shown");
    }

    void connectedOutcomeShowsNothing() {
        // Outcome 2 is newer than attempt 1 and Google belongs to the calendars, so the number and
        // the family would both let it through. The successful result alone keeps the line empty.
        const ConnectOutcome done{2, ConnectFlow::google, ConnectOutcome::Result::connected(u"a@x.test"_s)};
        QCOMPARE(connect::failure(1, done, connect::Family::calendars), std::nullopt);
        // With no outcome so far the attempt is recorded as 0, so the first outcome, number 1,
        // already counts as newer. Otherwise the attempt takes the latest outcome's number, which
        // rules that outcome out.
        QCOMPARE(connect::attemptSeq(std::nullopt), 0);
        QCOMPARE(connect::attemptSeq(done), 2);
    }

    // A Cancel within 0.8 s of the row turning busy is the double click's second click.
    void cancelGuard() {
        connect::CancelGuard guard;
        QVERIFY(guard.isDeliberate(0ms));  // already busy when first shown: Cancel works at once
        // Times are passed in, so the test needs no waiting. Busy since 1000 ms, a Cancel at 1799
        // ms is 799 ms in and is refused; at 1800 ms it is exactly 800 ms in and counts, so the
        // bound is inclusive.
        guard.busyChanged(true, 1000ms);
        QVERIFY(!guard.isDeliberate(1000ms));
        QVERIFY(!guard.isDeliberate(1500ms));
        QVERIFY(!guard.isDeliberate(1799ms));
        QVERIFY(guard.isDeliberate(1800ms));
        // Turning idle clears the start time. Left in place, it would be measured against a later
        // click that has nothing to do with it.
        guard.busyChanged(false, 2000ms);
        QVERIFY(!guard.busySince());
        QVERIFY(guard.isDeliberate(2000ms));
    }

    void tiles() {
        QList<GoogleAccount> accounts{readmodel::account(u"o@outlook.test"_s), readmodel::account(u"g1@x.test"_s),
                                      readmodel::account(u"g2@x.test"_s)};
        // Just the first account is turned into an Outlook one; the other two are found as Google
        // accounts. With two to choose from, the Google tile takes the first in the list, g1.
        accounts[0].provider = CalendarProvider::microsoft;
        QCOMPARE(connect::googleAccount(accounts)->email, u"g1@x.test"_s);
        QCOMPARE(connect::outlookAccount(accounts)->email, u"o@outlook.test"_s);
        // Without the first account two Google ones are left, and with it alone there is no Google
        // one. Neither lookup falls back to an account of the other provider.
        QVERIFY(!connect::outlookAccount(accounts.mid(1)));
        QVERIFY(!connect::googleAccount(accounts.mid(0, 1)));
        QCOMPARE(connect::tileHelp(u"Google Calendar"_s, false), u"Connect Google Calendar in your browser"_s);
        QCOMPARE(connect::tileHelp(u"Outlook"_s, true), u"Stop waiting for the browser"_s);
        QCOMPARE(connect::tileAccessibleName(u"Outlook"_s, true), u"Cancel connecting Outlook"_s);
        QCOMPARE(connect::tileAccessibleName(u"Outlook"_s, false), u"Connect Outlook"_s);
    }

    void toolDetails() {
        SlackConnection s1, s2;
        s1.teamName = u"Acme"_s;
        s2.teamName = u"Other"_s;
        LinearConnection linear;
        linear.organizationName = u"Acme Eng"_s;
        GitHubConnection gh;
        gh.login = u"ana"_s;
        // With several workspaces the detail names the first one alone; "Other" doesn't show.
        QCOMPARE(connect::slackDetail({s1, s2}), u"Acme"_s);
        QCOMPARE(connect::linearDetail({linear}), u"Acme Eng"_s);
        QCOMPARE(connect::gitHubDetail({gh}), u"@ana"_s);
        QVERIFY(connect::slackDetail({}).isEmpty());
        // An empty list must give an empty text, not a lone "@" with no login behind it.
        QVERIFY(connect::gitHubDetail({}).isEmpty());
    }

    void readyTitles_data() {
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("title");
        // A found count above zero takes over the title and the name drops out; the name matters
        // just when nothing was found. The words stop at "three" because ready::found returns no
        // more than three items.
        QTest::newRow("two words") << 0 << "Ana Lima" << true << u"You\u2019re all set, Ana."_s;
        QTest::newRow("spaces around") << 0 << "  Ana   Lima " << true << u"You\u2019re all set, Ana."_s;
        // Only the space character separates words here, so the tab stays inside the first name
        // and the cut comes before "Souza".
        QTest::newRow("a tab joins") << 0 << "Ana\tLima Souza" << true << u"You\u2019re all set, Ana\tLima."_s;
        QTest::newRow("case kept") << 0 << "ana" << true << u"You\u2019re all set, ana."_s;
        // Without a usable name the comma goes too. An empty name, a name of spaces and a missing
        // session all end in the same plain sentence.
        QTest::newRow("empty name") << 0 << "" << true << u"You\u2019re all set."_s;
        QTest::newRow("spaces only") << 0 << "   " << true << u"You\u2019re all set."_s;
        QTest::newRow("signed out") << 0 << "Ana" << false << u"You\u2019re all set."_s;
        QTest::newRow("one") << 1 << "Ana" << true << u"Plenwick already found one thing."_s;
        QTest::newRow("two") << 2 << "Ana" << true << u"Plenwick already found two things."_s;
        QTest::newRow("three") << 3 << "Ana" << true << u"Plenwick already found three things."_s;
    }
    void readyTitles() {
        QFETCH(int, found);
        QFETCH(QString, name);
        QFETCH(bool, signedIn);
        std::optional<UserSession> session;
        if (signedIn) {
            session.emplace();
            session->name = name;
        }
        QTEST(ready::title(found, ready::firstName(session)), "title");
    }

    void readyFoundAndSubtitles() {
        PlenwickTriage triage;
        // Five items go in and the first three come out, in their given order.
        for (const char* id : {"a", "b", "c", "d", "e"}) triage.needsYou << item(QString::fromLatin1(id));
        const QList<PlenwickTriageItem> found = ready::found(triage);
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[0].id, u"a"_s);
        QCOMPARE(found[2].id, u"c"_s);
        triage.needsYou = triage.needsYou.mid(0, 1);
        QCOMPARE(ready::found(triage).size(), 1);
        QCOMPARE(ready::subtitle(3, false), u"Here\u2019s what needs you today. Everything else is handled."_s);
        // The second argument adds the sentence about the morning brief when nothing was found.
        QCOMPARE(ready::subtitle(0, true),
                 u"Your day is ready. Plenwick will have a fresh brief waiting every morning."_s);
        QCOMPARE(ready::subtitle(0, false), u"Your day is ready."_s);
        QCOMPARE(ready::sourceIcon(PlenwickTriageSource::conflict), u"calendar-plus"_s);
        QCOMPARE(ready::sourceIcon(PlenwickTriageSource::invite), u"calendar-plus"_s);
        QCOMPARE(ready::sourceIcon(PlenwickTriageSource::github), u"gh-mark"_s);
        QCOMPARE(ready::sourceIcon(PlenwickTriageSource::other), u"inbox"_s);
    }

    void readySetup() {
        const QList<GoogleAccount> one{readmodel::account(u"ana@acme.com"_s)};
        // The flags after the accounts stand for Slack, then Linear and GitHub, and the last one
        // for the assistant being ready. Tool names are joined in that order, here "Linear,
        // GitHub".
        QList<ready::SetupRow> rows = ready::setupRows(one, false, true, true, true);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (ready::SetupRow{u"calendars"_s, u"calendar"_s, u"Calendars"_s, u"ana@acme.com"_s, true, 2}));
        QCOMPARE(rows[1].detail, u"Linear, GitHub"_s);
        QCOMPARE(rows[1].order, 3);
        QCOMPARE(rows[2], (ready::SetupRow{u"assistant"_s, u"plenwick"_s, u"Plenwick"_s,
                                           u"Watching for what needs you"_s, true, 4}));

        QList<GoogleAccount> three = one;
        three << readmodel::account(u"b@x.test"_s) << readmodel::account(u"c@x.test"_s);
        // An account that needs to sign in again still counts, so the detail says "3 accounts". A
        // single account is shown by its e-mail instead.
        three[1].needsReauth = true;
        QCOMPARE(ready::setupRows(three, true, false, false, false)[0].detail, u"3 accounts"_s);
        QCOMPARE(ready::setupRows(three, true, false, false, false)[1].detail, u"Slack"_s);

        // No account and no tool: the assistant alone, keeping its order.
        rows = ready::setupRows({}, false, false, false, false);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0], (ready::SetupRow{u"assistant"_s, u"plenwick"_s, u"Plenwick"_s, u"Warming up"_s, false, 4}));
        // No account: the tools row keeps order 3.
        QCOMPARE(ready::setupRows({}, true, false, false, true)[0].order, 3);

        QCOMPARE(ready::handledLine(0), std::nullopt);
        QCOMPARE(ready::handledLine(1), std::optional(u"1 handled quietly while you set up"_s));
        QCOMPARE(ready::handledLine(12), std::optional(u"12 handled quietly while you set up"_s));
        // The number is written without a thousands separator, and the wording is the same for one
        // and for many. Zero gives no line at all.
        QCOMPARE(ready::handledLine(1200), std::optional(u"1200 handled quietly while you set up"_s));
    }
};

// This runs the tests without creating an application object. A new test that needs an event loop
// or timers would need a different main macro.
QTEST_APPLESS_MAIN(TestOnboardingStepRules)
}  // namespace tst_OnboardingStepRules
#include "tst_OnboardingStepRules.moc"
