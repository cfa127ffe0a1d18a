/*
 * Pins the orders in which events, calendars, tasks, work-tool items, people and notices are
 * listed, and the filters that pick ids by connection. A typical test builds a deliberately
 * shuffled list, sorts it, reduces it to strings with names or titles and compares those, so a
 * failure shows two readable lists. Several inputs give a later sort key the opposite order, so
 * that consulting the keys in the wrong sequence shows up. Where locale or time zone matters, the
 * test passes it in or sets it through a scope object before sorting, so the machine's settings
 * play no part.
 */
#include "Models/Orderings.h"
#include "Store/Notices/Notices.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_Orderings {
using namespace Qt::StringLiterals;

namespace {

// The text needs its trailing Z: without an offset Qt reads it as local time, and the result would
// shift with the machine's zone. A malformed text gives an invalid QDateTime and no error.
QDateTime utc(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC(); }

// A null pointer, not an empty text, stands for an absent time.
std::optional<QDateTime> maybeUtc(const char* iso) {
    if (!iso) return std::nullopt;
    return utc(iso);
}

// Projects a list to strings in its present order, so sorted records can be compared with a plain
// QStringList.
template <class T, class Name>
QStringList names(const QList<T>& list, Name name) {
    QStringList out;
    for (const T& item : list) out.append(name(item));
    return out;
}

// A task named by its title; `due` makes it a Linear task, since only those have deadlines.
TaskItem task(const QString& title, double sortOrder, const char* scheduled = nullptr, const char* due = nullptr) {
    // Each task gets the same creation time, so creation cannot decide a tie between two of them.
    TaskItem t = TaskItem::created(QDateTime(QDate(2025, 1, 2), QTime(8, 0), Qt::UTC));
    t.title = title;
    t.sortOrder = sortOrder;
    t.scheduledStart = maybeUtc(scheduled);
    if (due) {
        LinearRef ref;
        ref.issueId = u"i"_s;
        ref.identifier = u"ENG-1"_s;
        t.source = TaskSource::linear(ref);
        t.dueDate = utc(due);
    }
    return t;
}

QStringList titles(const QList<TaskItem>& tasks) {
    return names(tasks, [](const TaskItem& t) { return t.title; });
}

// Has just the member that linearIssueLess reads; the comparison is a template, so no full issue
// record is needed.
struct Issue {
    QString identifier;
};

// Likewise the two members that githubItemLess reads: repo first, then number.
struct GitHubRow {
    QString repo;
    qint64 number = 0;
};

}  // namespace

class TestOrderings : public QObject {
    Q_OBJECT

private slots:
    // ---- primitives ----------------------------------------------------------------

    void plainOrder_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // Only the sign counts: -1 puts a first, 0 means the two are equal, 1 puts b first.
        QTest::addColumn<int>("expected");

        QTest::newRow("ascending") << u"a"_s << u"b"_s << -1;
        QTest::newRow("equal") << u"same"_s << u"same"_s << 0;
        QTest::newRow("upper case before lower case") << u"Zebra"_s << u"apple"_s << -1;
        QTest::newRow("a prefix first") << u"ab"_s << u"abc"_s << -1;
        // Compared character by character, '1' comes before '9', so ENG-10 precedes ENG-9.
        QTest::newRow("digits as text") << u"ENG-10"_s << u"ENG-9"_s << -1;
        QTest::newRow("composed equals decomposed") << u"caf\u00e9"_s << u"cafe\u0301"_s << 0;
        QTest::newRow("angstrom sign equals A with ring") << u"\u212b"_s << u"\u00c5"_s << 0;
        // Z is U+005A and É is U+00C9, so Zoe comes first here, whereas a locale's order would
        // sort É with E and put it before Z.
        QTest::newRow("not the locale's order") << u"Zoe"_s << u"\u00c9mile"_s << -1;
        // a + combining acute is á, which follows every ASCII letter.
        QTest::newRow("a mark after the first difference") << u"a\u0301"_s << u"b"_s << 1;
        QTest::newRow("a mark right after an equal prefix") << u"a"_s << u"a\u0301"_s << -1;
        // Unit by unit, a (U+0061) would come before b (U+0062). Taken with its mark the letter is
        // á (U+00E1), which comes after b, so the result turns to 1.
        QTest::newRow("a mark after a shared prefix") << u"xa\u0301"_s << u"xb"_s << 1;
        QTest::newRow("decomposed prefix") << u"a\u0308"_s << u"\u00e4b"_s << -1;
        // UTF-16 units would put the surrogate pair (U+1F600) before U+FF21.
        QTest::newRow("astral after BMP private use and fullwidth") << u"\uff21"_s << u"\U0001F600"_s << -1;
        // Both share the high surrogate, so the order is decided by the second half of the pair.
        QTest::newRow("astral vs astral") << u"\U0001F600"_s << u"\U0001F601"_s << -1;
    }

    void plainOrder() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        // The comparison may return any magnitude, so a result such as -7 is reduced to -1 before
        // it is checked.
        QCOMPARE(std::clamp(Orderings::comparePlain(a, b), -1, 1), expected);
        // Swapping the arguments must flip the sign, and equal texts must stay at 0. A comparison
        // that breaks this has undefined behaviour when passed to a standard sort.
        QCOMPARE(std::clamp(Orderings::comparePlain(b, a), -1, 1), -expected);
    }

    void localizedNames_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");

        // Lists "apple" before "Apple". The two tie when case is ignored, so both expected results
        // must keep them in that sequence.
        const QStringList fruit{u"banana"_s, u"Zebra"_s, u"apple"_s, u"\u00c5ngstr\u00f6m"_s, u"Apple"_s};
        // Å is an A with a ring in English, a letter after Z in Swedish.
        QTest::newRow("en: ring ignored, case ignored")
            << u"en_US"_s << fruit
            << QStringList{u"\u00c5ngstr\u00f6m"_s, u"apple"_s, u"Apple"_s, u"banana"_s, u"Zebra"_s};
        QTest::newRow("sv: Å after Z") << u"sv_SE"_s << fruit
                                       << QStringList{u"apple"_s, u"Apple"_s, u"banana"_s, u"Zebra"_s,
                                                      u"\u00c5ngstr\u00f6m"_s};
        QTest::newRow("de: Ö with O") << u"de_DE"_s << QStringList{u"Zucker"_s, u"\u00d6l"_s, u"Ofen"_s}
                                      << QStringList{u"Ofen"_s, u"\u00d6l"_s, u"Zucker"_s};
        QTest::newRow("sv: Ö after Z") << u"sv_SE"_s << QStringList{u"Zucker"_s, u"\u00d6l"_s, u"Ofen"_s}
                                       << QStringList{u"Ofen"_s, u"Zucker"_s, u"\u00d6l"_s};
        QTest::newRow("case-only ties keep input order")
            << u"en_US"_s << QStringList{u"EVA"_s, u"eva"_s, u"Eva"_s} << QStringList{u"EVA"_s, u"eva"_s, u"Eva"_s};
    }

    void localizedNames() {
        QFETCH(QString, locale);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);

        // The user's locale is the default one.
        LocaleScope scope{QLocale(locale)};
        // Has to be built after the scope above, because without an argument it takes the default
        // locale, which the scope has just set to the row's.
        const Orderings::NameOrder order;
        QStringList sorted = input;
        // The sort has to be stable: names that differ only in case compare as equal, and
        // std::sort would be free to swap them.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const QString& a, const QString& b) { return order.less(a, b); });
        QCOMPARE(sorted, expected);
    }

    // ---- events and calendars ------------------------------------------------------

    void eventOrders() {
        const auto event = [](const QString& id, const char* start) {
            CalendarEvent e;
            e.id = id;
            e.start = utc(start);
            return e;
        };
        QList<CalendarEvent> events{event(u"b"_s, "2025-01-06T10:00:00Z"), event(u"C"_s, "2025-01-06T09:00:00Z"),
                                    event(u"a"_s, "2025-01-06T10:00:00Z"), event(u"\u00e9"_s, "2025-01-06T08:00:00Z")};
        const auto ids = [](const QList<CalendarEvent>& list) {
            return names(list, [](const CalendarEvent& e) { return e.id; });
        };

        // By id in code point order, whatever the start: C (67), a (97), b (98), é (233). The sort
        // by start below depends on this one having run, since the input has b before a and both
        // start at 10:00.
        Orderings::sortEventsByKey(events);
        QCOMPARE(ids(events), (QStringList{u"C"_s, u"a"_s, u"b"_s, u"\u00e9"_s}));

        // Equal starts keep the key order they came in.
        Orderings::sortEventsByStart(events);
        QCOMPARE(ids(events), (QStringList{u"\u00e9"_s, u"C"_s, u"a"_s, u"b"_s}));
    }

    void calendarOrder_data() {
        QTest::addColumn<QList<GCalendar>>("input");
        QTest::addColumn<QStringList>("expected");

        const auto cal = [](const QString& summary, bool primary = false) {
            GCalendar c;
            c.id = summary;
            c.summary = summary;
            c.isPrimary = primary;
            return c;
        };
        QTest::newRow("primary first whatever its name")
            << QList<GCalendar>{cal(u"Alpha"_s), cal(u"Zulu"_s, true), cal(u"beta"_s)}
            << QStringList{u"Zulu"_s, u"Alpha"_s, u"beta"_s};
        // By code point the result would be Famille (F is 70), anniversaires (a is 97), Équipe (É
        // is 201). The French order ignores case and sorts É with E.
        QTest::newRow("names by the locale, not by code point")
            << QList<GCalendar>{cal(u"Famille"_s), cal(u"\u00c9quipe"_s), cal(u"anniversaires"_s)}
            << QStringList{u"anniversaires"_s, u"\u00c9quipe"_s, u"Famille"_s};
        QTest::newRow("names differing only in case keep input order")
            << QList<GCalendar>{cal(u"work"_s), cal(u"Work"_s), cal(u"Home"_s)}
            << QStringList{u"Home"_s, u"work"_s, u"Work"_s};
    }

    void calendarOrder() {
        QFETCH(QList<GCalendar>, input);
        QFETCH(QStringList, expected);
        // The locale is passed in, so the default one has no influence here.
        Orderings::sortCalendars(input, Orderings::NameOrder(QLocale(u"fr_FR"_s)));
        QCOMPARE(names(input, [](const GCalendar& c) { return c.summary; }), expected);
    }

    // ---- tasks ------------------------------------------------------------------------

    void openTaskOrder_data() {
        QTest::addColumn<QList<TaskItem>>("input");
        QTest::addColumn<QStringList>("expected");

        // The unscheduled task has both the earliest deadline and the lowest sortOrder and still
        // comes last, so being scheduled outranks the two.
        QTest::newRow("scheduled before unscheduled, whatever the deadlines")
            << QList<TaskItem>{task(u"due soon"_s, 1, nullptr, "2025-01-01T00:00:00Z"),
                               task(u"next week"_s, 2, "2025-01-13T09:00:00Z"),
                               task(u"tomorrow"_s, 3, "2025-01-07T09:00:00Z")}
            << QStringList{u"tomorrow"_s, u"next week"_s, u"due soon"_s};
        // The titles are Berlin wall times, an hour ahead of UTC in January. Both tasks fall on
        // one day, so sortOrder decides, and 17:00 with 1 goes ahead of 09:00 with 2.
        QTest::newRow("same day: time of day plays no part")
            << QList<TaskItem>{task(u"09:00"_s, 2, "2025-01-07T08:00:00Z"), task(u"17:00"_s, 1, "2025-01-07T16:00:00Z")}
            << QStringList{u"17:00"_s, u"09:00"_s};
        // 23:30 UTC on the 6th is already the 7th in Berlin.
        QTest::newRow("days in the user's time zone")
            << QList<TaskItem>{task(u"morning of the 7th"_s, 2, "2025-01-07T07:00:00Z"),
                               task(u"just after midnight"_s, 1, "2025-01-06T23:30:00Z")}
            << QStringList{u"just after midnight"_s, u"morning of the 7th"_s};
        // The sortOrder values 0, 5 and 9 run against the expected result, so the row fails if
        // sortOrder is consulted before the deadline.
        QTest::newRow("same day: deadline, present before absent, then sortOrder")
            << QList<TaskItem>{task(u"plain"_s, 0, "2025-01-07T09:00:00Z"),
                               task(u"due later"_s, 5, "2025-01-07T10:00:00Z", "2025-02-01T00:00:00Z"),
                               task(u"due sooner"_s, 9, "2025-01-07T11:00:00Z", "2025-01-20T00:00:00Z")}
            << QStringList{u"due sooner"_s, u"due later"_s, u"plain"_s};
        // Fractions and negatives count: cut down to whole numbers, 3.5 and 3.25 would tie and c
        // would stay ahead of b.
        QTest::newRow("unscheduled local tasks: sortOrder only")
            << QList<TaskItem>{task(u"c"_s, 3.5), task(u"a"_s, -1), task(u"b"_s, 3.25)}
            << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // Same Berlin day, no deadlines and equal sortOrder leave nothing to compare, so the sort
        // has to be stable.
        QTest::newRow("full ties keep input order") << QList<TaskItem>{task(u"first"_s, 1, "2025-01-07T09:00:00Z"),
                                                                       task(u"second"_s, 1, "2025-01-07T15:00:00Z")}
                                                    << QStringList{u"first"_s, u"second"_s};
    }

    void openTaskOrder() {
        QFETCH(QList<TaskItem>, input);
        QFETCH(QStringList, expected);
        // The zone comes with the calendar argument, so the day a task falls on does not depend on
        // where the test runs.
        Orderings::sortOpenTasks(input, Calendar(QTimeZone("Europe/Berlin"), Qt::Monday));
        QCOMPARE(titles(input), expected);
    }

    void openTaskOrderUsesTheCurrentZoneByDefault() {
        // Must be in place before the sort, which is called without a calendar and then goes by
        // the current zone. In UTC both tasks would fall on the 7th and sortOrder would put "7th"
        // first.
        TimeZoneScope zone("America/Los_Angeles");
        // 02:00 UTC on the 7th is still the 6th in Los Angeles.
        QList<TaskItem> tasks{task(u"7th"_s, 1, "2025-01-07T18:00:00Z"), task(u"6th"_s, 2, "2025-01-07T02:00:00Z")};
        Orderings::sortOpenTasks(tasks);
        QCOMPARE(titles(tasks), (QStringList{u"6th"_s, u"7th"_s}));
    }

    void completedAndTrashOrders() {
        // Puts the same moment into both fields, so one input and one expected list serve the
        // completed and the trash order alike.
        const auto stamped = [](const QString& title, const char* at) {
            TaskItem t = task(title, 0);
            t.completedAt = maybeUtc(at);
            t.deletedAt = maybeUtc(at);
            return t;
        };
        const QList<TaskItem> input{stamped(u"never"_s, nullptr), stamped(u"old"_s, "2025-01-01T08:00:00Z"),
                                    stamped(u"never 2"_s, nullptr), stamped(u"new"_s, "2025-01-05T08:00:00Z"),
                                    stamped(u"old 2"_s, "2025-01-01T08:00:00Z")};
        // Latest first, then those without a time. Ties keep input order, both between the two
        // equal times ("old", "old 2") and between the two missing ones.
        const QStringList expected{u"new"_s, u"old"_s, u"old 2"_s, u"never"_s, u"never 2"_s};

        QList<TaskItem> completed = input;
        Orderings::sortCompletedTasks(completed);
        QCOMPARE(titles(completed), expected);

        // Starts again from the unsorted input, since the sorts work in place and a list already
        // in order would prove nothing.
        QList<TaskItem> trashed = input;
        Orderings::sortTrashedTasks(trashed);
        QCOMPARE(titles(trashed), expected);
    }

    // ---- work-tool items and people ---------------------------------------------------

    void workToolItemOrders() {
        // Identifiers go in plain order: D before E, and capitals before small letters, so "eng-1"
        // comes last although its number is the lowest.
        QList<Issue> issues{{u"ENG-9"_s}, {u"eng-1"_s}, {u"ENG-10"_s}, {u"DES-200"_s}};
        std::stable_sort(issues.begin(), issues.end(), Orderings::linearIssueLess<Issue>);
        QCOMPARE(names(issues, [](const Issue& i) { return i.identifier; }),
                 (QStringList{u"DES-200"_s, u"ENG-10"_s, u"ENG-9"_s, u"eng-1"_s}));

        // The repo is compared as plain text, which puts "Acme" before "acme", but the number as a
        // number: 3 comes before 12, where text would reverse them.
        QList<GitHubRow> items{{u"acme/web"_s, 12}, {u"Acme/zed"_s, 1}, {u"acme/web"_s, 3}, {u"acme/api"_s, 40}};
        std::stable_sort(items.begin(), items.end(), Orderings::githubItemLess<GitHubRow>);
        QCOMPARE(names(items, [](const GitHubRow& i) { return i.repo + u'#' + QString::number(i.number); }),
                 (QStringList{u"Acme/zed#1"_s, u"acme/api#40"_s, u"acme/web#3"_s, u"acme/web#12"_s}));

        const auto item = [](const QString& id, const char* meeting, qint64 index) {
            FirefliesItem f;
            f.itemId = id;
            f.meetingAt = utc(meeting);
            f.index = index;
            return f;
        };
        // The latest meeting comes first, and index ascends within one meeting. old-0 also has
        // index 0, so it would move up if index were compared before the time.
        QList<FirefliesItem> fireflies{item(u"old-0"_s, "2025-01-01T10:00:00Z", 0),
                                       item(u"new-2"_s, "2025-01-03T10:00:00Z", 2),
                                       item(u"new-0"_s, "2025-01-03T10:00:00Z", 0)};
        Orderings::sortFirefliesItems(fireflies);
        QCOMPARE(names(fireflies, [](const FirefliesItem& f) { return f.itemId; }),
                 (QStringList{u"new-0"_s, u"new-2"_s, u"old-0"_s}));
    }

    void colleagueOrder() {
        // An empty name becomes an absent one, which makes displayName fall back on the address.
        const auto person = [](const QString& email, const QString& name = {}) {
            return GuestPick{email, name.isEmpty() ? std::nullopt : std::optional(name), std::nullopt};
        };
        QList<GuestPick> people{person(u"zoe@acme.com"_s, u"Zoe"_s), person(u"Ann@Acme.com"_s, u"Ann"_s),
                                person(u"\u00e9lodie@acme.com"_s, u"\u00c9lodie"_s), person(u"bob@acme.com"_s),
                                person(u"carl@acme.com"_s, u"Carl"_s)};
        // Counts are keyed by the lower-cased address.
        const QHash<QString, int> counts{{u"zoe@acme.com"_s, 3}, {u"ann@acme.com"_s, 1}, {u"carl@acme.com"_s, 1}};
        // Zoe leads with 3; Ann and Carl tie at 1 and go by name; Bob and Élodie have no entry and
        // count as 0. Ann's address is written with capitals, so her count is found only if the
        // address is lower-cased first; otherwise she would drop behind Carl.
        Orderings::sortColleagues(people, counts, Orderings::NameOrder(QLocale(u"en_US"_s)));
        // Nobody-counted people come last, by name ("Bob" is made from the address).
        QCOMPARE(names(people, [](const GuestPick& p) { return p.displayName(); }),
                 (QStringList{u"Zoe"_s, u"Ann"_s, u"Carl"_s, u"Bob"_s, u"\u00c9lodie"_s}));
    }

    // ---- notices, string lists and set filters --------------------------------------------

    void restoreOrder() {
        const auto removed = [](qsizetype index) { return Notices::RemovedNotice{index, Notice{}}; };
        QList<Notices::RemovedNotice> pairs{removed(5), removed(1), removed(3), removed(1)};
        // Taken before sorting, while the second notice with index 1 is still at position 3. The
        // two share an index, so only the id can show that they kept their sequence.
        const QUuid secondAtOne = pairs.at(3).notice.id;
        Orderings::sortForRestore(pairs);
        QCOMPARE(names(pairs, [](const Notices::RemovedNotice& r) { return QString::number(r.index); }),
                 (QStringList{u"1"_s, u"1"_s, u"3"_s, u"5"_s}));
        QCOMPARE(pairs.at(1).notice.id, secondAtOne);
    }

    void sortedPlainStrings() {
        // Code points decide: 1 (49), 9 (57), B (66), a (97), b (98), é (233). So "10" comes
        // before "9", and capitals before small letters.
        QCOMPARE(Orderings::sortedPlain({u"b"_s, u"B"_s, u"\u00e9"_s, u"a"_s, u"10"_s, u"9"_s}),
                 (QStringList{u"10"_s, u"9"_s, u"B"_s, u"a"_s, u"b"_s, u"\u00e9"_s}));
    }

    void setFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");

        // Expected lists are in plain order because the test sorts the set it gets. In the row
        // below, "ab|1" follows "abc|2" since the bar (124) comes after c (99).
        QTest::newRow("not of the connection")
            << u"not"_s << QStringList{u"AB|4"_s, u"ab-x|5"_s, u"abc|2"_s, u"xab|3"_s};
        // Of the connection's own ids only "ab|1" survives, being in the set of those present.
        // "ab|gone" is present too but was not among the ids, so it is not added.
        QTest::newRow("not of the connection, or still present")
            << u"notOrPresent"_s << QStringList{u"AB|4"_s, u"ab-x|5"_s, u"abc|2"_s, u"ab|1"_s, u"xab|3"_s};
        QTest::newRow("of the connection") << u"of"_s << QStringList{u"ab|"_s, u"ab|1"_s, u"ab|\u00e9"_s};
        QTest::newRow("in either set") << u"either"_s << QStringList{u"ab|1"_s, u"xab|3"_s};
    }

    void setFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);

        // Connection "ab": "abc|…" and "ab-x|…" merely start with the same letters,
        // "AB|…" differs in case; "ab|" is the connection's with an empty item id.
        const QSet<QString> ids{u"ab|1"_s, u"ab|"_s, u"ab|\u00e9"_s, u"abc|2"_s, u"ab-x|5"_s, u"xab|3"_s, u"AB|4"_s};
        // Stays empty if a row's filter name matches none of the branches, and the comparison then
        // fails because each row expects at least one id.
        QSet<QString> kept;
        if (filter == "not"_L1) kept = Orderings::notOfConnection(ids, u"ab"_s);
        if (filter == "notOrPresent"_L1)
            kept = Orderings::notOfConnectionOrStillPresent(ids, u"ab"_s, {u"ab|1"_s, u"ab|gone"_s});
        if (filter == "of"_L1) kept = Orderings::ofConnection(ids, u"ab"_s);
        // Keeps ids found in at least one of the two sets. "zz" is in the first set but not among
        // the ids, so it does not appear.
        if (filter == "either"_L1) kept = Orderings::inEither(ids, {u"ab|1"_s, u"zz"_s}, {u"xab|3"_s});
        // A QSet has no defined iteration order, so the result is sorted before it is compared.
        QCOMPARE(Orderings::sortedPlain(kept), expected);
    }
};

QTEST_GUILESS_MAIN(TestOrderings)
}  // namespace tst_Orderings
#include "tst_Orderings.moc"
