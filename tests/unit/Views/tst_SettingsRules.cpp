// The settings window's rules: the sections' texts, the page history and the
// order pages are built ahead in, the sidebar's badges, the General page's
// texts, the diagnostics lines and the key caps.

#include "Models/GCalendar.h"
#include "Views/Settings/Window/SettingsRules.h"

#include <QTest>

namespace tst_SettingsRules {
using namespace Qt::Literals::StringLiterals;

namespace {

using S = SettingsSection;

// Checks the settings window's rules as plain functions and values, without a store, a router or a
// clock. Most tests are a table of rows and a function that runs once per row. Ids stand for
// sections throughout: secs() turns a string of them, parted by spaces, into a list, so that
// stacks and orders fit on a line, and Window replays a script of picks and steps against a
// SettingsHistory. Ids in the tables must exist, because the result of fromId() is mostly
// dereferenced unchecked.
QList<SettingsSection> secs(const QString& ids) {
    QList<SettingsSection> list;
    // Without SkipEmptyParts an empty string would split into one empty part, for which fromId()
    // has no section to dereference. With it, QString() gives an empty list, as the rows with an
    // empty stack need.
    for (const QString& id : ids.split(u' ', Qt::SkipEmptyParts)) list << *settingsSections::fromId(id);
    return list;
}

// Applies a script to a history the way the window does: "pick X" writes X
// into the store, "back" and "forward" step through the history; the store
// then reports its change and the history reacts.
struct Window {
    // Reacts to writes into the store and does not move by itself: goBack() and goForward() name a
    // target, and shown changes in react().
    SettingsHistory history;
    SettingsSection store;

    // Store and history start on the same section; write() relies on their agreeing, as it
    // compares with the store alone.
    explicit Window(SettingsSection opened) : store(opened) { history.open(opened); }

    void write(SettingsSection section) {
        // A store reports real changes, so writing the section it already has must not reach the
        // history. This is why picking appearance twice leaves one entry on the back stack.
        if (section == store) return;
        store = section;
        history.react(section);
    }
    void run(const QString& step) {
        if (step == u"back"_s) {
            // An empty result means there is nowhere to go, as on General with no history, and
            // then nothing is written.
            if (auto to = history.goBack(store)) write(*to);
        } else if (step == u"forward"_s) {
            if (auto to = history.goForward(store)) write(*to);
        } else {
            // Whatever is not "back" or "forward" is taken as a pick, and the five characters of
            // "pick " are cut off: "pick slack" gives "slack".
            write(*settingsSections::fromId(step.mid(5)));
        }
    }
};

}  // namespace

class TestSettingsRules : public QObject {
    Q_OBJECT

private slots:
    // The position is the section's place in the full order, counted from 0, which directions and
    // the order of building ahead are measured by. The two titles can differ in wording, as for
    // shortcuts, or just in capitals, as for tasks and updates.
    void sections_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("navTitle");
        QTest::addColumn<QString>("icon");
        QTest::newRow("general") << u"general"_s << 0 << u"General"_s << u"General"_s << u"settings"_s;
        QTest::newRow("shortcuts") << u"shortcuts"_s << 3 << u"Keyboard shortcuts"_s << u"Shortcuts"_s << u"keyboard"_s;
        QTest::newRow("calendars") << u"calendars"_s << 4 << u"Calendars"_s << u"Calendars"_s << u"calendar"_s;
        QTest::newRow("tasks") << u"tasks"_s << 5 << u"Tasks & events"_s << u"Tasks & Events"_s << u"circle-check"_s;
        QTest::newRow("slack") << u"slack"_s << 8 << u"Slack"_s << u"Slack"_s << u"plug"_s;
        QTest::newRow("github") << u"github"_s << 9 << u"GitHub"_s << u"GitHub"_s << u"plug"_s;
        QTest::newRow("account") << u"account"_s << 10 << u"Account"_s << u"Account"_s << u"user-round"_s;
        QTest::newRow("updates") << u"updates"_s << 11 << u"Software update"_s << u"Software Update"_s
                                 << u"refresh-cw"_s;
        QTest::newRow("about") << u"about"_s << 12 << u"About"_s << u"About"_s << u"info"_s;
    }
    void sections() {
        QFETCH(QString, id);
        const auto section = settingsSections::fromId(id);
        QVERIFY(section);
        // id() and fromId() must undo each other.
        QCOMPARE(settingsSections::id(*section), id);
        QTEST(settingsSections::position(*section), "position");
        QTEST(settingsSections::title(*section), "title");
        QTEST(settingsSections::navTitle(*section), "navTitle");
        QTEST(settingsSections::icon(*section), "icon");
    }

    void idsAreExact() {
        // One more than the last position, 12. A new section changes this number, the positions
        // after it and both rows of prewarmOrder_data().
        QCOMPARE(settingsSections::all().size(), 13);
        // Near misses: wrong capitals, the icon name of General, and a null string. Each must give
        // no section instead of falling back to one.
        for (const QString& id : {u"Calendars"_s, u"GitHub"_s, u"settings"_s, QString()})
            QVERIFY2(!settingsSections::fromId(id), qPrintable(id));
    }

    // Both stacks are written with their top last, so the last id is where the next step leads.
    void history_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("forward");
        QTest::addColumn<bool>("canGoBack");
        QTest::addColumn<bool>("canGoForward");
        // The picks leave general, appearance, notifications behind shortcuts. The first back
        // moves to notifications and puts shortcuts on the forward stack; the second moves to
        // appearance and puts notifications on top of it.
        QTest::newRow("A, B, C; back, back")
            << u"general"_s
            << QStringList{u"pick appearance"_s, u"pick notifications"_s, u"pick shortcuts"_s, u"back"_s, u"back"_s}
            << u"appearance"_s << u"general"_s << u"shortcuts notifications"_s << true << true;
        QTest::newRow("then forward")
            << u"general"_s
            << QStringList{u"pick appearance"_s, u"pick notifications"_s, u"pick shortcuts"_s, u"back"_s, u"back"_s,
                           u"forward"_s}
            << u"notifications"_s << u"general appearance"_s << u"shortcuts"_s << true << true;
        // Picking calendars puts notifications on the back stack and drops shortcuts, which was
        // still ahead.
        QTest::newRow("then a new page empties the forward stack")
            << u"general"_s
            << QStringList{u"pick appearance"_s, u"pick notifications"_s, u"pick shortcuts"_s, u"back"_s, u"back"_s,
                           u"forward"_s,         u"pick calendars"_s}
            << u"calendars"_s << u"general appearance notifications"_s << QString() << true << false;
        QTest::newRow("the page already shown adds nothing")
            << u"general"_s << QStringList{u"pick appearance"_s, u"pick appearance"_s} << u"appearance"_s
            << u"general"_s << QString() << true << false;
        // The step to Integrations comes from a rule and not from the stack, so it counts as an
        // ordinary page change: slack goes onto the back stack and the forward stack stays empty.
        QTest::newRow("Slack with no history: back goes to Integrations")
            << u"slack"_s << QStringList{u"back"_s} << u"integrations"_s << u"slack"_s << QString() << true << false;
        // Now slack is taken from the stack, so integrations goes onto the forward stack. The back
        // stack is empty again, yet canGoBack holds, since Slack can still lead to Integrations.
        QTest::newRow("and back again returns to Slack")
            << u"slack"_s << QStringList{u"back"_s, u"back"_s} << u"slack"_s << QString() << u"integrations"_s << true
            << true;
        QTest::newRow("and forward leads to Integrations")
            << u"slack"_s << QStringList{u"back"_s, u"back"_s, u"forward"_s} << u"integrations"_s << u"slack"_s
            << QString() << true << false;
        QTest::newRow("GitHub with no history can go back")
            << u"github"_s << QStringList{} << u"github"_s << QString() << QString() << true << false;
        // The back step finds no target, so nothing moves and neither stack gains an entry.
        QTest::newRow("General with no history cannot")
            << u"general"_s << QStringList{u"back"_s} << u"general"_s << QString() << QString() << false << false;
    }
    void history() {
        QFETCH(QString, opened);
        QFETCH(QStringList, steps);
        Window window(*settingsSections::fromId(opened));
        for (const QString& step : steps) window.run(step);
        QTEST(settingsSections::id(window.history.shown), "shown");
        // A step is complete once its target has gone through the store and come back to the
        // history.
        QCOMPARE(window.store, window.history.shown);
        QFETCH(QString, back);
        QFETCH(QString, forward);
        QCOMPARE(window.history.backStack, secs(back));
        QCOMPARE(window.history.forwardStack, secs(forward));
        QTEST(window.history.canGoBack(), "canGoBack");
        QTEST(window.history.canGoForward(), "canGoForward");
        // The mark must be off after every script, also after a back that led nowhere; it concerns
        // a step under way and must not reach the next pick.
        QVERIFY(!window.history.travelling);
    }

    // The sign of the move in the sections' order, whatever its length: about (12) to general (0)
    // gives -1, just as slack (8) to integrations (6) does.
    void direction_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("direction");
        QTest::newRow("about to general") << u"about"_s << u"general"_s << -1;
        QTest::newRow("general to about") << u"general"_s << u"about"_s << 1;
        QTest::newRow("slack to integrations") << u"slack"_s << u"integrations"_s << -1;
        QTest::newRow("linear to slack") << u"linear"_s << u"slack"_s << 1;
    }
    void direction() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        SettingsHistory history;
        history.open(*settingsSections::fromId(from));
        // react() is called directly, without Window, and returns true as the section differs from
        // the one opened.
        QVERIFY(history.react(*settingsSections::fromId(to)));
        QTEST(history.direction, "direction");
        // The page chosen is built at once, after the one opened.
        QCOMPARE(history.mounted, (QList{*settingsSections::fromId(from), *settingsSections::fromId(to)}));
    }

    // Sections come by their distance from the one shown, the earlier one first where two are
    // equally far. From account (10) that gives 9, 11, 8, 12, and from there, with nothing left
    // after it, 7 down to 0. General (0) has nothing before it, so its order is the plain one.
    void prewarmOrder_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("order");
        QTest::newRow("from Account") << u"account"_s
                                      << u"account github updates slack about linear integrations tasks calendars "
                                         u"shortcuts notifications appearance general"_s;
        QTest::newRow("from General") << u"general"_s
                                      << u"general appearance notifications shortcuts calendars tasks integrations "
                                         u"linear slack github account updates about"_s;
    }
    void prewarmOrder() {
        QFETCH(QString, shown);
        QFETCH(QString, order);
        // The section shown heads its own order, although it is already built when the order is
        // used; the router has to pass over it.
        QCOMPARE(SettingsHistory::prewarmOrder(*settingsSections::fromId(shown)), secs(order));
    }

    // A section without a row of its own selects the row it is reached through. Linear is a
    // connection too but has its own row.
    void navRows() {
        QCOMPARE(settingsRules::navRow(S::slack), S::integrations);
        QCOMPARE(settingsRules::navRow(S::github), S::integrations);
        QCOMPARE(settingsRules::navRow(S::linear), S::linear);
        QStringList titles;
        int rows = 0;
        for (const auto& group : settingsRules::navGroups()) {
            titles << group.title;
            rows += int(group.sections.size());
            QVERIFY(!group.sections.contains(S::slack) && !group.sections.contains(S::github));
        }
        QCOMPARE(titles, (QStringList{u"App"_s, u"Planning"_s, u"Connected"_s, u"Account"_s}));
        // The 13 sections less slack and github.
        QCOMPARE(rows, 11);
    }

    // Each section looks at its own input alone: calendars shows none with 3 integrations waiting,
    // and integrations none with 2 calendar accounts. Only the count kind carries a number; the
    // dot for an update keeps 0 and names the version in its help text.
    void badges_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("calendars");
        QTest::addColumn<int>("integrations");
        QTest::addColumn<QString>("update");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("help");
        using B = settingsRules::Badge;
        QTest::newRow("calendars, none") << u"calendars"_s << 0 << 3 << QString() << int(B::Kind::none) << 0
                                         << QString();
        QTest::newRow("calendars, one") << u"calendars"_s << 1 << 0 << QString() << int(B::Kind::count) << 1
                                        << u"1 account to reconnect"_s;
        QTest::newRow("calendars, three")
            << u"calendars"_s << 3 << 0 << QString() << int(B::Kind::count) << 3 << u"3 accounts to reconnect"_s;
        QTest::newRow("integrations, none")
            << u"integrations"_s << 2 << 0 << QString() << int(B::Kind::none) << 0 << QString();
        // The verb follows the number: "1 needs", "12 need".
        QTest::newRow("integrations, one")
            << u"integrations"_s << 0 << 1 << QString() << int(B::Kind::count) << 1 << u"1 needs a reconnect"_s;
        QTest::newRow("integrations, twelve")
            << u"integrations"_s << 0 << 12 << QString() << int(B::Kind::count) << 12 << u"12 need a reconnect"_s;
        QTest::newRow("updates, ready") << u"updates"_s << 0 << 0 << u"2.4.1"_s << int(B::Kind::dot) << 0
                                        << u"2.4.1 is ready to install"_s;
        QTest::newRow("updates, none") << u"updates"_s << 0 << 0 << QString() << int(B::Kind::none) << 0 << QString();
        QTest::newRow("general never") << u"general"_s << 4 << 4 << u"2.4.1"_s << int(B::Kind::none) << 0 << QString();
        // Even with 4 integrations waiting Slack has no badge, as the count belongs to the
        // Integrations row.
        QTest::newRow("slack never") << u"slack"_s << 4 << 4 << QString() << int(B::Kind::none) << 0 << QString();
    }
    void badges() {
        QFETCH(QString, section);
        QFETCH(int, calendars);
        QFETCH(int, integrations);
        QFETCH(QString, update);
        // A row writes QString() for no update. That string is null and becomes an empty optional
        // here, so the rule is told of no version at all instead of one with an empty name.
        const settingsRules::Badge badge =
            settingsRules::badge(*settingsSections::fromId(section), calendars, integrations,
                                 update.isNull() ? std::nullopt : std::optional(update));
        QTEST(int(badge.kind), "kind");
        QTEST(badge.count, "count");
        QTEST(badge.help, "help");
    }

    void pageHeads() {
        QCOMPARE(settingsRules::subtitle(S::general), QString());
        QCOMPARE(settingsRules::subtitle(S::slack), u"React to a message in Slack and it shows up here as a task."_s);
        // The crumb goes with the pages that have no row in the sidebar, the same two that
        // navRow() sends to Integrations.
        QVERIFY(settingsRules::hasCrumb(S::slack) && settingsRules::hasCrumb(S::github));
        QVERIFY(!settingsRules::hasCrumb(S::linear) && !settingsRules::hasCrumb(S::about));
    }

    void timeZoneNames_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("name");
        QTest::newRow("Europe/Paris") << "Europe/Paris"_ba << u"Central European · Paris"_s;
        // The place is the last part of the identifier with its underscores as spaces:
        // America/Argentina/Buenos_Aires ends in "Buenos Aires".
        QTest::newRow("Buenos Aires") << "America/Argentina/Buenos_Aires"_ba << u"Argentina · Buenos Aires"_s;
        // A name that is its identifier shows once.
        QTest::newRow("UTC") << "UTC"_ba << u"UTC"_s;
    }
    void timeZoneNames() {
        QFETCH(QByteArray, zone);
        QTimeZone timeZone(zone);
        // Fails here on a system that lacks the zone, before a wrong name could be blamed on the
        // rule.
        QVERIFY(timeZone.isValid());
        // The locale is fixed because zone names are translated; the machine's own would change
        // the expected text.
        const QString name = settingsRules::timeZoneName(timeZone, QLocale(QLocale::English, QLocale::UnitedStates));
        QTEST(name, "name");
    }

    void generalTexts() {
        QStringList titles;
        // Checks the choices and their order together with their texts: 1, 2, 5, 10 and 15, with
        // the singular for 1.
        for (int minutes : settingsRules::refreshIntervals()) titles << settingsRules::refreshIntervalTitle(minutes);
        QCOMPARE(titles,
                 (QStringList{u"1 minute"_s, u"2 minutes"_s, u"5 minutes"_s, u"10 minutes"_s, u"15 minutes"_s}));
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(settingsRules::lastRefreshedText(std::nullopt, us), u"Not refreshed yet"_s);
        // A refresh of an earlier day still shows only its time of day.
        const QDateTime yesterday(QDate(2025, 3, 3), QTime(9, 41), Qt::LocalTime);
        // The time is formatted by the same locale instead of being spelled out, as the spacing
        // before AM depends on the locale data Qt has.
        QCOMPARE(settingsRules::lastRefreshedText(yesterday, us),
                 u"Last refreshed "_s + us.toString(QTime(9, 41), QLocale::ShortFormat));
        QVERIFY(!settingsRules::lastRefreshedText(yesterday, us).contains(u"2025"_s));
    }

    void diagnosticsLines() {
        // Each scope is cut to what follows its last slash, and two spaces part them. A scope
        // without a slash, such as openid, stays whole.
        QCOMPARE(settingsRules::scopeLine({u"https://www.googleapis.com/auth/calendar"_s,
                                           u"https://www.googleapis.com/auth/contacts.readonly"_s, u"openid"_s}),
                 u"calendar  contacts.readonly  openid"_s);
        QCOMPARE(settingsRules::scopeLine({}), QString());

        GCalendar mine;
        mine.summary = u"Work"_s;
        mine.accessRole = u"owner"_s;
        // Differs from mine in its role alone, so the check below shows that writer counts as
        // owned like owner does, while reader and freeBusyReader are subscribed.
        GCalendar writer = mine;
        writer.accessRole = u"writer"_s;
        GCalendar holidays;
        holidays.summary = u"Holidays"_s;
        holidays.accessRole = u"reader"_s;
        GCalendar freeBusy;
        freeBusy.summary = u"Room 4"_s;
        freeBusy.accessRole = u"freeBusyReader"_s;
        QCOMPARE(settingsRules::calendarLine(mine).text, u"mine  ·  owner  ·  Work"_s);
        QVERIFY(settingsRules::calendarLine(writer).owned);
        QCOMPARE(settingsRules::calendarLine(holidays).text, u"subscribed  ·  reader  ·  Holidays"_s);
        QVERIFY(!settingsRules::calendarLine(holidays).owned);
        QCOMPARE(settingsRules::calendarLine(freeBusy).text, u"subscribed  ·  freeBusyReader  ·  Room 4"_s);

        QStringList log;
        for (int i = 1; i <= 400; ++i) log << u"line %1"_s.arg(i);
        const QStringList tail = settingsRules::logTail(log);
        // The last 80 of 400 lines, so the first one kept is 400 - 80 + 1 = 321, still in the
        // log's order.
        QCOMPARE(tail.size(), 80);
        QCOMPARE(tail.first(), u"line 321"_s);
        QCOMPARE(tail.last(), u"line 400"_s);
        // A log shorter than the limit comes back whole.
        QCOMPARE(settingsRules::logTail(log.mid(0, 3)), log.mid(0, 3));
    }

    // Command becomes Ctrl and control becomes Alt. The system flag marks those two; Shift and the
    // key itself go without it.
    void keyCaps_data() {
        QTest::addColumn<QString>("glyphs");
        QTest::addColumn<QStringList>("caps");
        QTest::addColumn<QList<bool>>("system");
        QTest::newRow("command R") << u"⌘R"_s << QStringList{u"Ctrl"_s, u"R"_s} << QList<bool>{true, false};
        QTest::newRow("command shift K") << u"⌘⇧K"_s << QStringList{u"Ctrl"_s, u"Shift"_s, u"K"_s}
                                         << QList<bool>{true, false, false};
        // Control is Alt here too, never Super, and the caps follow the menus' order.
        QTest::newRow("control command") << u"⌃⌘S"_s << QStringList{u"Ctrl"_s, u"Alt"_s, u"S"_s}
                                         << QList<bool>{true, true, false};
        QTest::newRow("a lower-case key") << u"⌘,"_s << QStringList{u"Ctrl"_s, u","_s} << QList<bool>{true, false};
        QTest::newRow("return") << u"⌘⏎"_s << QStringList{u"Ctrl"_s, u"Return"_s} << QList<bool>{true, false};
        // The letter and its accent are two characters in the string but one cap, and the letter
        // is raised to a capital with the accent kept. Splitting by character would give a cap
        // with a bare accent.
        QTest::newRow("a combining mark stays with its letter")
            << u"⌘e\u0301"_s << QStringList{u"Ctrl"_s, u"E\u0301"_s} << QList<bool>{true, false};
        QTest::newRow("empty") << QString() << QStringList{} << QList<bool>{};
    }
    void keyCaps() {
        QFETCH(QString, glyphs);
        QFETCH(QStringList, caps);
        QFETCH(QList<bool>, system);
        QList<settingsRules::KeyCap> expected;
        // Pairs the two columns by index, so a row needs as many flags as caps.
        for (qsizetype i = 0; i < caps.size(); ++i) expected << settingsRules::KeyCap{caps[i], system[i]};
        // The view selects the overload that takes glyphs apart; a list goes to the one tested
        // below.
        QCOMPARE(settingsRules::keyCaps(QStringView(glyphs)), expected);
    }

    void capListsStayAsGiven() {
        // Caps given as a list are not translated: ⇧ stays a glyph where the string form would
        // give "Shift". Just the system flag is worked out, from the cap's text.
        const QList<settingsRules::KeyCap> caps = settingsRules::keyCaps(QStringList{u"Ctrl"_s, u"⇧"_s, u"Tab"_s});
        QCOMPARE(caps, (QList<settingsRules::KeyCap>{{u"Ctrl"_s, true}, {u"⇧"_s, false}, {u"Tab"_s, false}}));
    }

    // The rows fit 1.25 × size + 2: 12 gives 15 + 2 = 17, and 12.5 gives 15.625 + 2 = 17.625.
    // Fractions are kept, not rounded to whole pixels.
    void lineHeight_data() {
        QTest::addColumn<double>("pixelSize");
        QTest::addColumn<double>("line");
        QTest::newRow("detail, 12") << 12.0 << 17.0;
        QTest::newRow("subtitle, 13") << 13.0 << 18.25;
        QTest::newRow("fractional") << 12.5 << 17.625;
    }
    void lineHeight() {
        QFETCH(double, pixelSize);
        QFETCH(double, line);
        QCOMPARE(settingsRules::lineHeight(pixelSize), line);
    }
};

// Runs with a QCoreApplication and no display, so the rules tested here must not come to need
// fonts, windows or other GUI services.
QTEST_GUILESS_MAIN(TestSettingsRules)
}  // namespace tst_SettingsRules
#include "tst_SettingsRules.moc"
