// The notices centre's rules: bursts from one tool folded into stacks, the
// tools' names, the rows' relative times, the tabs and sections, the counts,
// the next-digest line, the key map and the texts of toasts and stacks.

#include "Support/Fmt.h"
#include "TimeZoneScope.h"
#include "Views/Main/NotificationCenter/NoticeRules.h"

#include <QTest>

#include <optional>

namespace tst_NoticeRules {
using namespace Qt::StringLiterals;
using namespace noticecenter;

namespace {

// A notice's title and the tool its task comes from.
using TaskTools = QHash<QString, QString>;

// Tuesday 14 January 2025, 10:00 in Berlin.
QDateTime berlin(int day, int hour, int minute = 0, int second = 0) {
    // The zone is named outright and the result is in UTC, so 10:00 becomes 09:00 UTC whatever
    // zone the machine is in. The day always counts within January 2025.
    return QDateTime(QDate(2025, 1, day), QTime(hour, minute, second), QTimeZone("Europe/Berlin")).toUTC();
}

// The id is derived from the title, so it is the same on each run. Two notices with one title
// would share an id, so titles within a list have to differ.
Notice from(const QString& title, const QDateTime& date, const std::optional<QString>& source,
            Notice::Kind kind = Notice::Kind::newTask) {
    Notice n;
    n.id = QUuid::createUuidV5(QUuid(), title);
    n.title = title;
    n.kind = kind;
    n.date = date;
    n.source = source;
    return n;
}

// The day is fixed to the 14th, so the rows need only give times. The tool is stored on the notice
// itself, which means no lookup by title takes place.
Notice slack(const QString& title, int hour, int minute, int second = 0) {
    return from(title, berlin(14, hour, minute, second), u"slack"_s);
}

// The sources as the store resolves them: the stored one, else what a test says the task is.
SourceOf sourcesWith(const TaskTools& taskTools = {}) {
    // The table is captured by value: the default argument is a temporary, gone by the time the
    // returned function is called.
    return [taskTools](const Notice& n) -> std::optional<QString> {
        if (n.source) return n.source;
        if (taskTools.contains(n.title)) return taskTools.value(n.title);
        // No value means that the notice belongs to no tool and stays out of every stack.
        return std::nullopt;
    };
}

// Entries as text: "a" for a single, "[slack: a b c]" for a stack.
QStringList describe(const QList<Entry>& entries) {
    // Keeps the order of the entries and of the notices within a stack, so one list comparison
    // checks grouping, members and places.
    QStringList out;
    for (const Entry& e : entries) {
        if (e.kind == Entry::Kind::single) {
            out << e.lead().title;
            continue;
        }
        QStringList titles;
        for (const Notice& n : e.items) titles << n.title;
        // Shows the raw source, not its display name, so these tests do not depend on sourceName.
        out << u"["_s + e.source + u": "_s + titles.join(u' ') + u"]"_s;
    }
    return out;
}

// Works on a copy and returns it, so it can be wrapped around from() and mention() within one
// expression.
Notice read(Notice n, bool isRead = true) {
    n.isRead = isRead;
    return n;
}

// Has three states: true, false and not set. Only true puts a notice on the mentions tab.
Notice mention(Notice n, std::optional<bool> isMention) {
    n.isMention = isMention;
    return n;
}

}  // namespace

// The rules are plain functions that get everything they need as arguments: the notices, a
// function that finds a notice's tool, the time now and the calendar. Most tests are tables of
// such inputs with the expected result as text or an enum value. What the tests share is the
// Berlin zone and the English locale set up at the start; nextDigestOnChangingDays lays other
// zones over it.
class TestNoticeRules : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;

private slots:
    // Runs once, before the tables are built. Several tests take Calendar::current(), and
    // Fmt::hourish gets no zone at all, so the zone must be in place by then.
    void initTestCase() {
        m_zone.emplace("Europe/Berlin");
        // Texts such as "Jan 12" and "5 pm" would otherwise follow the language of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase() { m_zone.reset(); }

    // ---- grouping -------------------------------------------------------------------------------

    void grouping_data() {
        // The lists run from newest to oldest. A notice leads a group, and later ones from the
        // same tool join if they are at most 3600 seconds older than that lead; three or more
        // become a stack, fewer stay single rows.
        QTest::addColumn<QList<Notice>>("notices");
        QTest::addColumn<TaskTools>("taskTools");
        QTest::addColumn<QStringList>("entries");

        QTest::newRow("empty") << QList<Notice>{} << TaskTools{} << QStringList{};
        QTest::newRow("no sources: one row each")
            << QList<Notice>{from(u"a"_s, berlin(14, 10), std::nullopt), from(u"b"_s, berlin(14, 9), std::nullopt)}
            << TaskTools{} << QStringList{u"a"_s, u"b"_s};
        // The two are only ten minutes apart, so it is the number that keeps them from folding.
        QTest::newRow("two of a tool stay rows")
            << QList<Notice>{slack(u"a"_s, 10, 0), slack(u"b"_s, 9, 50)} << TaskTools{} << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("three within the hour fold")
            << QList<Notice>{slack(u"a"_s, 10, 0), slack(u"b"_s, 9, 50), slack(u"c"_s, 9, 30)} << TaskTools{}
            << QStringList{u"[slack: a b c]"_s};
        // Both ends of the range count: b is 0 seconds older than a, and c is exactly 3600.
        QTest::newRow("3600 s older joins, same moment joins")
            << QList<Notice>{slack(u"a"_s, 10, 0), slack(u"b"_s, 10, 0), slack(u"c"_s, 9, 0)} << TaskTools{}
            << QStringList{u"[slack: a b c]"_s};
        // Age is measured from the lead, not from the notice before. c is only 30 minutes and 1
        // second older than b, so a chain from one notice to the next would have folded all three.
        QTest::newRow("3601 s older does not")
            << QList<Notice>{slack(u"a"_s, 10, 0), slack(u"b"_s, 9, 30), slack(u"c"_s, 8, 59, 59)} << TaskTools{}
            << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // From 10:00 only 9:30 is within the hour, which makes two, so 10:00 stays single. 9:30 is
        // still free to lead, and 8:45 and 8:40 are 45 and 50 minutes older, which makes three.
        QTest::newRow("10:00 alone, then 9:30 leads")
            << QList<Notice>{slack(u"10:00"_s, 10, 0), slack(u"9:30"_s, 9, 30), slack(u"8:45"_s, 8, 45),
                             slack(u"8:40"_s, 8, 40)}
            << TaskTools{} << QStringList{u"10:00"_s, u"[slack: 9:30 8:45 8:40]"_s};
        // The stack stands where its lead stood. s3 moves up past l1, while l1 keeps its place
        // among what is left.
        QTest::newRow("members leave their places, others keep theirs")
            << QList<Notice>{slack(u"s1"_s, 10, 0), slack(u"s2"_s, 9, 50),
                             from(u"l1"_s, berlin(14, 9, 45), u"linear"_s), slack(u"s3"_s, 9, 40)}
            << TaskTools{} << QStringList{u"[slack: s1 s2 s3]"_s, u"l1"_s};
        // All four are at the same moment, but Slack has only two of them, and the others do not
        // help it to three.
        QTest::newRow("sources never mix")
            << QList<Notice>{slack(u"s1"_s, 10, 0), from(u"l1"_s, berlin(14, 10), u"linear"_s),
                             from(u"g1"_s, berlin(14, 10), u"github"_s), slack(u"s2"_s, 10, 0)}
            << TaskTools{} << QStringList{u"s1"_s, u"l1"_s, u"g1"_s, u"s2"_s};
        // t1 and t2 have no stored source and are found through the table, so they count with s1.
        // local is in neither place and stays a row, although it is within the hour.
        QTest::newRow("a task's tool stands in for a missing source")
            << QList<Notice>{from(u"t1"_s, berlin(14, 10), std::nullopt), slack(u"s1"_s, 9, 55),
                             from(u"t2"_s, berlin(14, 9, 50), std::nullopt),
                             from(u"local"_s, berlin(14, 9, 45), std::nullopt)}
            << TaskTools{{u"t1"_s, u"slack"_s}, {u"t2"_s, u"slack"_s}}
            << QStringList{u"[slack: t1 s1 t2]"_s, u"local"_s};
        // The kind plays no part: a reauth, a task and a morning notice fold together because they
        // share a source.
        QTest::newRow("a stored source groups any kind")
            << QList<Notice>{from(u"r1"_s, berlin(14, 10), u"slack"_s, Notice::Kind::reauth), slack(u"s1"_s, 9, 59),
                             from(u"m1"_s, berlin(14, 9, 58), u"slack"_s, Notice::Kind::morning)}
            << TaskTools{} << QStringList{u"[slack: r1 s1 m1]"_s};
    }

    void grouping() {
        QFETCH(QList<Notice>, notices);
        QFETCH(TaskTools, taskTools);
        QFETCH(QStringList, entries);
        QCOMPARE(describe(noticecenter::entries(notices, sourcesWith(taskTools))), entries);
    }

    // Three Slack notices fold and the fourth, without a source, stays single, so both forms of id
    // appear in one result.
    void entryIdsAndStackKeys() {
        const QList<Notice> notices{slack(u"a"_s, 10, 0), slack(u"b"_s, 9, 50), slack(u"c"_s, 9, 30),
                                    from(u"d"_s, berlin(14, 9), std::nullopt)};
        const QList<Entry> result = noticecenter::entries(notices, sourcesWith());
        QCOMPARE(result.size(), 2);
        const QString lead = notices.first().id.toString(QUuid::WithoutBraces).toUpper();
        // A stack is known by its tool and its lead. If a newer notice takes the lead, the key
        // changes with it.
        QCOMPARE(result.at(0).key, u"slack|"_s + lead);
        QCOMPARE(result.at(0).id(), result.at(0).key);
        // "slack|" has 6 characters, and a UUID without braces has 36.
        QCOMPARE(result.at(0).key.size(), 6 + 36);
        // A single row goes by the id of its notice in upper case, and its key stays empty.
        QCOMPARE(result.at(1).id(), notices.last().id.toString(QUuid::WithoutBraces).toUpper());
        QVERIFY(result.at(1).key.isEmpty());
    }

    void sourceNames_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::newRow("slack") << u"slack"_s << u"Slack"_s;
        QTest::newRow("linear") << u"linear"_s << u"Linear"_s;
        // The inner capital cannot come from capitalising the word, so this name has to be a case
        // of its own.
        QTest::newRow("github") << u"github"_s << u"GitHub"_s;
        QTest::newRow("fireflies") << u"fireflies"_s << u"Fireflies"_s;
        QTest::newRow("other tool") << u"google"_s << u"Google"_s;
        // The lookup is exact and misses here; the general rule then lowers all letters but the
        // first, which gives "Github", not "GitHub".
        QTest::newRow("upper case matches none") << u"GITHUB"_s << u"Github"_s;
        QTest::newRow("each word") << u"jira cloud"_s << u"Jira Cloud"_s;
    }

    void sourceNames() {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QCOMPARE(sourceName(source), name);
    }

    // The tool whose mark a notice's tile draws.
    void tools_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Tool>("tool");
        // none is for a notice without a tool, other for a tool that has no mark of its own; a
        // tile has to tell the two apart.
        QTest::newRow("none") << QString() << Tool::none;
        QTest::newRow("slack") << u"slack"_s << Tool::slack;
        QTest::newRow("linear") << u"linear"_s << Tool::linear;
        QTest::newRow("github") << u"github"_s << Tool::github;
        QTest::newRow("fireflies") << u"fireflies"_s << Tool::fireflies;
        QTest::newRow("a tool without a mark") << u"jira"_s << Tool::other;
        // As with the names, the match is by exact case, so this falls to other.
        QTest::newRow("upper case matches none") << u"GITHUB"_s << Tool::other;
    }

    void tools() {
        QFETCH(QString, source);
        QFETCH(Tool, tool);
        QCOMPARE(toolOf(source), tool);
    }

    // ---- relative times -------------------------------------------------------------------------

    void relativeTimes_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDateTime now = berlin(14, 10);
        // The last second before minutes begin; at 60 the text turns to "1m".
        QTest::newRow("59 s") << now.addSecs(-59) << now << u"now"_s;
        // The age is -300 seconds, which counts as under a minute, so a clock that is slightly off
        // does not produce negative times.
        QTest::newRow("in the future") << now.addSecs(300) << now << u"now"_s;
        QTest::newRow("60 s") << now.addSecs(-60) << now << u"1m"_s;
        // Minutes are rounded down: 3599 / 60 is 59.98, shown as 59.
        QTest::newRow("3599 s") << now.addSecs(-3599) << now << u"59m"_s;
        QTest::newRow("3600 s") << now.addSecs(-3600) << now << u"1h"_s;
        QTest::newRow("7199 s") << now.addSecs(-7199) << now << u"1h"_s;
        // Under an hour the minutes win, even though the date has changed.
        QTest::newRow("minutes first across midnight") << berlin(13, 23, 50) << berlin(14, 0, 20) << u"30m"_s;
        // Ninety minutes would read "1h" within one day, but midnight lies between, so the day
        // decides once an hour has passed.
        QTest::newRow("yesterday") << berlin(13, 23) << berlin(14, 0, 30) << u"Yesterday"_s;
        // 26 hours old and still yesterday: calendar days count, not spans of 24 hours.
        QTest::newRow("yesterday morning") << berlin(13, 8) << now << u"Yesterday"_s;
        // Only 38 hours old, but two calendar days back, so the date is shown.
        QTest::newRow("two days back") << berlin(12, 20) << now << u"Jan 12"_s;
    }

    void relativeTimes() {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(when(date, now, Calendar::current()), text);
    }

    // ---- tabs, sections and counts ------------------------------------------------------------------

    void tabsSectionsAndCounts() {
        // The six notices mix read and unread, invitations and tasks, and the three states of a
        // mention, so each filter has something to keep and something to drop.
        const Notice unreadTask = from(u"task"_s, berlin(14, 10), u"linear"_s);
        const Notice unreadInvite = from(u"invite"_s, berlin(14, 9), std::nullopt, Notice::Kind::invite);
        const Notice mentionInvite =
            mention(from(u"mention invite"_s, berlin(14, 8, 30), std::nullopt, Notice::Kind::invite), true);
        const Notice readMention = read(mention(from(u"read mention"_s, berlin(14, 8), u"github"_s), true));
        const Notice notAMention = mention(from(u"said no"_s, berlin(14, 7), u"github"_s), false);
        const Notice readMorning = read(from(u"morning"_s, berlin(14, 6), std::nullopt, Notice::Kind::morning));
        const QList<Notice> all{unreadTask, unreadInvite, mentionInvite, readMention, notAMention, readMorning};

        const auto titles = [](const QList<Notice>& list) {
            QStringList out;
            for (const Notice& n : list) out << n.title;
            return out;
        };
        QCOMPARE(titles(shown(all, Tab::all)).size(), 6);
        // Unread invitations are listed here, although unreadCount leaves them out.
        QCOMPARE(titles(shown(all, Tab::unread)),
                 (QStringList{u"task"_s, u"invite"_s, u"mention invite"_s, u"said no"_s}));
        // Whether a mention was read makes no difference to this tab. "invite" has no mention
        // state and "said no" has false; both are left out.
        QCOMPARE(titles(shown(all, Tab::mentions)), (QStringList{u"mention invite"_s, u"read mention"_s}));

        // Sections are cut from the list a tab already shows, so the tab's filter comes first.
        const Sections mentions = sections(shown(all, Tab::mentions));
        QCOMPARE(titles(mentions.unread), QStringList{u"mention invite"_s});
        QCOMPARE(titles(mentions.read), QStringList{u"read mention"_s});

        // Invitations are not counted as new; an invitation mention is a mention.
        QCOMPARE(unreadCount(all), 2);
        // Two notices are mentions, but "read mention" has been read, so only the invitation
        // counts.
        QCOMPARE(mentionCount(all), 1);
        // One unread notice, yet the count is 0, because it is a plain invitation.
        QCOMPARE(unreadCount({unreadInvite}), 0);
    }

    void earlierHoldsTheSixtyNewest() {
        QList<Notice> notices;
        // 61 read notices, newest first and a minute apart, one more than the section holds.
        for (int i = 0; i < 61; ++i)
            notices << read(from(u"read "_s + QString::number(i), berlin(14, 10).addSecs(-60 * i), std::nullopt));
        // The unread one goes in its own section and does not use up one of the 60 places.
        notices.prepend(from(u"unread"_s, berlin(14, 11), std::nullopt));
        const Sections s = sections(shown(notices, Tab::all));
        QCOMPARE(s.unread.size(), 1);
        QCOMPARE(s.read.size(), 60);
        // Numbering starts at 0, so the sixtieth is "read 59", and the oldest, "read 60", is the
        // one dropped.
        QCOMPARE(s.read.last().title, u"read 59"_s);
    }

    // ---- the next digest ----------------------------------------------------------------------------

    void nextDigest_data() {
        // Times are minutes of the wall clock: 480 is 8:00 and 1020 is 17:00. The digest that
        // comes first after now is named.
        QTest::addColumn<bool>("morningOn");
        QTest::addColumn<int>("morningMinute");
        QTest::addColumn<bool>("eodOn");
        QTest::addColumn<int>("eodMinute");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");  // "" for none
        QTest::newRow("before the morning")
            << true << 480 << true << 1020 << berlin(14, 7, 59) << u"Next: Morning brief today at 8 am"_s;
        // A digest due at this very minute counts as past, so the choice is between 17:00 today
        // and 8:00 tomorrow.
        QTest::newRow("at 8:00 the morning is tomorrow's")
            << true << 480 << true << 1020 << berlin(14, 8) << u"Next: End-of-day summary today at 5 pm"_s;
        // Both of today's digests are past at 17:00 sharp, and 8:00 is the earlier of tomorrow's
        // two.
        QTest::newRow("from 17:00") << true << 480 << true << 1020 << berlin(14, 17)
                                    << u"Next: Morning brief tomorrow at 8 am"_s;
        // The morning's 480 is still set but switched off; otherwise tomorrow at 8 would come
        // before tomorrow at 5 pm.
        QTest::newRow("end of day only, after it")
            << false << 480 << true << 1020 << berlin(14, 18) << u"Next: End-of-day summary tomorrow at 5 pm"_s;
        QTest::newRow("morning only") << true << 480 << false << 1020 << berlin(14, 12)
                                      << u"Next: Morning brief tomorrow at 8 am"_s;
        QTest::newRow("both off") << false << 480 << false << 1020 << berlin(14, 12) << QString();
        // 600 is 10:00 for both, so the order of checking decides.
        QTest::newRow("equal minutes name the morning")
            << true << 600 << true << 600 << berlin(14, 9) << u"Next: Morning brief today at 10 am"_s;
        // 510 is 8 * 60 + 30; the minutes appear only when they are not zero.
        QTest::newRow("minutes shown") << true << 510 << true << 1020 << berlin(14, 7)
                                       << u"Next: Morning brief today at 8:30 am"_s;
    }

    void nextDigest() {
        QFETCH(bool, morningOn);
        QFETCH(int, morningMinute);
        QFETCH(bool, eodOn);
        QFETCH(int, eodMinute);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        AppSettings settings;
        settings.morningBriefEnabled = morningOn;
        settings.morningBriefMinutes = morningMinute;
        settings.eodSummaryEnabled = eodOn;
        settings.eodSummaryMinutes = eodMinute;
        // No digest at all becomes an empty text here, which is what the row with both off
        // expects.
        QCOMPARE(noticecenter::nextDigest(settings, now, Calendar::current()).value_or(QString()), text);
    }

    // The digest is set for a wall time, which midnight plus so many minutes
    // misses on a day whose clocks change.
    void nextDigestOnChangingDays_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("text");
        // The day starts at 1:00, so 480 minutes after its start would be 9:00.
        QTest::newRow("Havana, the day begins at 1:00") << QByteArray("America/Havana") << QDate(2027, 3, 14)
                                                        << QTime(5, 0) << u"Next: Morning brief today at 8 am"_s;
        // The hour from 2:00 to 3:00 is missing, so midnight plus 480 minutes would be 9:00 as
        // well.
        QTest::newRow("Berlin, an hour forward") << QByteArray("Europe/Berlin") << QDate(2027, 3, 28) << QTime(6, 0)
                                                 << u"Next: Morning brief today at 8 am"_s;
        // An hour is repeated, so counting from midnight would end at 7:00.
        QTest::newRow("Sydney, an hour back") << QByteArray("Australia/Sydney") << QDate(2027, 4, 4) << QTime(1, 0)
                                              << u"Next: Morning brief today at 8 am"_s;
        // The shift is half an hour, so counting would give 7:30; a correction in whole hours
        // would miss it.
        QTest::newRow("Lord Howe, half an hour back") << QByteArray("Australia/Lord_Howe") << QDate(2027, 4, 4)
                                                      << QTime(1, 0) << u"Next: Morning brief today at 8 am"_s;
        // The evening digest is affected too: 1020 minutes after midnight would be 16:00.
        QTest::newRow("St John's, evening after going back")
            << QByteArray("America/St_Johns") << QDate(2027, 11, 7) << QTime(12, 0)
            << u"Next: End-of-day summary today at 5 pm"_s;
        // A control row without a change of clocks, in a zone whose offset is not a whole number
        // of hours.
        QTest::newRow("Kathmandu, a plain day") << QByteArray("Asia/Kathmandu") << QDate(2027, 3, 14) << QTime(5, 0)
                                                << u"Next: Morning brief today at 8 am"_s;
    }
    void nextDigestOnChangingDays() {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        QFETCH(QTime, now);
        // Laid over the Berlin scope for this row only. The calendar is taken after it, so both
        // now and the digest are worked out in the row's zone.
        const TimeZoneScope inZone(zone);
        const Calendar calendar = Calendar::current();
        // The two switches are left at their defaults; the rows need both digests to be on.
        AppSettings settings;
        settings.morningBriefMinutes = 480;
        settings.eodSummaryMinutes = 1020;
        QTEST(noticecenter::nextDigest(settings, calendar.date(date, now), calendar).value_or(QString()), "text");
    }

    // ---- keys ---------------------------------------------------------------------------------------

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<int>("action");

        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier, meta = Qt::MetaModifier;
        const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
        // The return type has to be a reference: test data cannot be copied, and the row's values
        // are streamed into it.
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        const int markAll = int(KeyAction::markAllRead), undo = int(KeyAction::undoToast);
        const int del = int(KeyAction::deleteHovered), toggle = int(KeyAction::toggleHovered),
                  ignored = int(KeyAction::ignored);

        // With Ctrl held, the text may be a control character (U+0012 for R) instead of a letter,
        // so the key code has to decide, not the text.
        row("Ctrl+Shift+R") << int(Qt::Key_R) << (ctrl | shift) << u"\u0012"_s << false << false << false << false
                            << markAll;
        // Marking all read applies to the whole list, so a hovered row does not change it.
        row("Ctrl+Shift+R while a row is hovered")
            << int(Qt::Key_R) << (ctrl | shift) << u"R"_s << false << false << false << true << markAll;
        // One modifier too many makes it another shortcut; extra keys are not overlooked.
        row("Ctrl+Shift+Alt+R") << int(Qt::Key_R) << (ctrl | shift | alt) << u"R"_s << false << false << false << true
                                << ignored;
        // Ctrl+R must not pass for a plain R, which would toggle the hovered row.
        row("Ctrl+R") << int(Qt::Key_R) << ctrl << u"r"_s << false << false << false << true << ignored;
        row("Ctrl+Z with a toast") << int(Qt::Key_Z) << ctrl << u"\u001A"_s << false << true << false << false << undo;
        row("Ctrl+Z without one") << int(Qt::Key_Z) << ctrl << u"z"_s << false << false << false << true << ignored;
        // There is a toast, but the window's own has claimed the key; acting here as well would
        // undo two things with one press.
        row("Ctrl+Z claimed by the window's toast")
            << int(Qt::Key_Z) << ctrl << u"z"_s << false << true << true << false << ignored;
        row("Ctrl+Shift+Z") << int(Qt::Key_Z) << (ctrl | shift) << u"Z"_s << false << true << false << false << ignored;
        row("Ctrl+Alt+Z") << int(Qt::Key_Z) << (ctrl | alt) << u"z"_s << false << true << false << false << ignored;
        // The keypad flag only tells where a key sits, so it is left out when modifiers are
        // compared.
        row("Ctrl+Z from the keypad's modifier")
            << int(Qt::Key_Z) << (ctrl | keypad) << u"z"_s << false << true << false << false << undo;
        row("R on a hovered row") << int(Qt::Key_R) << none << u"r"_s << false << false << false << true << toggle;
        // Shift is let through for the keys that act on a row, unlike Ctrl, Alt and Meta.
        row("Shift+R") << int(Qt::Key_R) << shift << u"R"_s << false << false << false << true << toggle;
        // A repeated press is ignored, or holding the key would switch the row between read and
        // unread over and over.
        row("R held down") << int(Qt::Key_R) << none << u"r"_s << true << false << false << true << ignored;
        row("R with no row hovered") << int(Qt::Key_R) << none << u"r"_s << false << false << false << false << ignored;
        row("Alt+R") << int(Qt::Key_R) << alt << u"r"_s << false << false << false << true << ignored;
        row("Meta+R") << int(Qt::Key_R) << meta << u"r"_s << false << false << false << true << ignored;
        row("Backspace") << int(Qt::Key_Backspace) << none << u"\b"_s << false << false << false << true << del;
        row("Delete") << int(Qt::Key_Delete) << none << u"\u007F"_s << false << false << false << true << del;
        // No text comes with this press, so deleting also goes by the key code.
        row("Shift+Backspace") << int(Qt::Key_Backspace) << shift << QString() << false << false << false << true
                               << del;
        row("Ctrl+Backspace") << int(Qt::Key_Backspace) << ctrl << QString() << false << false << false << true
                              << ignored;
        // Without a hovered row there is nothing to delete, and the key is left to others.
        row("Backspace with no row hovered")
            << int(Qt::Key_Backspace) << none << QString() << false << false << false << false << ignored;
        row("another letter") << int(Qt::Key_X) << none << u"x"_s << false << false << false << true << ignored;
    }

    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, repeat);
        QFETCH(bool, toast);
        QFETCH(bool, claimed);
        QFETCH(bool, hovered);
        QFETCH(int, action);
        const KeyPress press{key, Qt::KeyboardModifiers(modifiers), text, repeat};
        // Three flags in a row, so a swapped pair would still compile; the order is toast,
        // claimed, hovered.
        QCOMPARE(int(keyAction(press, toast, claimed, hovered)), action);
    }

    // ---- texts ----------------------------------------------------------------------------------

    void texts() {
        QCOMPARE(markedReadMessage(3), u"3 marked as read"_s);
        // A single one is named without its number.
        QCOMPARE(deletedMessage(1), u"Deleted"_s);
        QCOMPARE(deletedMessage(4), u"4 deleted"_s);
        // The last argument adds "new"; the tool goes in by its raw source and comes out by its
        // display name.
        QCOMPARE(stackTitle(3, u"linear"_s, true), u"3 new Linear items"_s);
        QCOMPARE(stackTitle(3, u"github"_s, false), u"3 GitHub items"_s);
        // At most two titles are shown, and the rest is counted from the total: 3 - 2 = 1.
        QCOMPARE(stackPreview({u"ENG-1 Fix"_s, u"Tidy"_s}, 3), u"ENG-1 Fix \u00B7 Tidy \u00B7 +1 more"_s);
        // The third title is not shown, and the count comes from the total of 7, not from the
        // three titles given: 7 - 2 = 5.
        QCOMPARE(stackPreview({u"A"_s, u"B"_s, u"C"_s}, 7), u"A \u00B7 B \u00B7 +5 more"_s);
        // 2 - 2 = 0, so the "more" part is left out.
        QCOMPARE(stackPreview({u"A"_s, u"B"_s}, 2), u"A \u00B7 B"_s);
        QCOMPARE(stackHelp(7), u"Show all 7"_s);
        QCOMPARE(markStackReadLabel(4), u"Mark 4 read"_s);
        QCOMPARE(emptyState(Tab::mentions).icon, u"at-sign"_s);
        QCOMPARE(emptyState(Tab::unread).title, u"You\u2019re all caught up"_s);
        // The moment passed in is 16:30 UTC; it reads 5:30 pm because of the Berlin scope from
        // initTestCase.
        QCOMPARE(Fmt::hourish(berlin(14, 17, 30)), u"5:30 pm"_s);
    }
};

// Nothing here draws or needs a window system, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestNoticeRules)
}  // namespace tst_NoticeRules
#include "tst_NoticeRules.moc"
