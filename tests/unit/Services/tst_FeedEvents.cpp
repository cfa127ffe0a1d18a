// The feed's keyed, ordered event list: look-ups and changes against a plain
// map of the same operations, the order it keeps, and that a stored list read
// in order is taken as it is.
#include "Services/Server/FeedEvents.h"

#include <QMap>
#include <QTest>

#include <algorithm>

namespace tst_FeedEvents {
using namespace Qt::StringLiterals;

namespace {

CalendarEvent record(const QString& id, const QString& title = {}) {
    CalendarEvent e;
    e.id = id;
    e.title = title.isEmpty() ? id : title;
    return e;
}

QStringList ids(const QList<CalendarEvent>& events) {
    QStringList out;
    for (const CalendarEvent& e : events) out.append(e.id);
    return out;
}

// One step of a script: insert (key, title), remove key, or read the whole list.
struct Step {
    enum Kind { insert, remove, settle } kind;
    QString key;
    QString id;  // the event's id when inserting; the key when empty
};

}  // namespace

class TestFeedEvents : public QObject {
    Q_OBJECT

private slots:
    // Every step checked against a map keyed the same way: size, look-ups,
    // and the whole list in key order whenever it is read.
    void matchesAMap_data() {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("finalKeys");
        QTest::addColumn<int>("strays");
        using S = Step;
        QTest::newRow("inserts out of order")
            << QList<Step>{{S::insert, u"c"_s, {}}, {S::insert, u"a"_s, {}}, {S::insert, u"b"_s, {}}}
            << QStringList{u"a"_s, u"b"_s, u"c"_s} << 0;
        QTest::newRow("replace then remove before reading")
            << QList<Step>{{S::insert, u"a"_s, {}}, {S::insert, u"b"_s, {}}, {S::settle, {}, {}},
                           {S::insert, u"a"_s, {}}, {S::remove, u"b"_s, {}}, {S::remove, u"b"_s, {}}}
            << QStringList{u"a"_s} << 0;
        QTest::newRow("removed and added again") << QList<Step>{{S::insert, u"k"_s, {}},
                                                                {S::settle, {}, {}},
                                                                {S::remove, u"k"_s, {}},
                                                                {S::insert, u"k"_s, {}},
                                                                {S::insert, u"j"_s, {}}}
                                                 << QStringList{u"j"_s, u"k"_s} << 0;
        QTest::newRow("a key that is not the event's id") << QList<Step>{{S::insert, u"x"_s, u"other"_s},
                                                                         {S::insert, u"a"_s, {}},
                                                                         {S::settle, {}, {}},
                                                                         {S::insert, u"y"_s, {}}}
                                                          << QStringList{u"a"_s, u"x"_s, u"y"_s} << 1;
        QTest::newRow("the stray key removed")
            << QList<Step>{{S::insert, u"x"_s, u"other"_s}, {S::settle, {}, {}}, {S::remove, u"x"_s, {}}}
            << QStringList{} << 0;
        // Canonically equal keys (precomposed é and e + combining acute) are two
        // keys, side by side where é sorts (after "f": by scalar value).
        QTest::newRow("canonically equal keys") << QList<Step>{{S::insert, u"e\u0301"_s, {}},
                                                               {S::insert, u"f"_s, {}},
                                                               {S::insert, u"\u00e9"_s, {}},
                                                               {S::insert, u"d"_s, {}}}
                                                << QStringList{u"d"_s, u"f"_s, u"e\u0301"_s, u"\u00e9"_s} << 0;
    }
    void matchesAMap() {
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, finalKeys);
        QFETCH(int, strays);
        FeedEvents table;
        QMap<QString, CalendarEvent> model;
        int n = 0;
        for (const Step& step : steps) {
            const QString title = u"v"_s + QString::number(++n);
            switch (step.kind) {
            case Step::insert: {
                const CalendarEvent e = record(step.id.isEmpty() ? step.key : step.id, title);
                table.insert(step.key, e);
                model.insert(step.key, e);
                break;
            }
            case Step::remove: QCOMPARE(table.remove(step.key), model.remove(step.key) > 0); break;
            case Step::settle: QCOMPARE(table.values().size(), model.size()); break;
            }
            QCOMPARE(table.size(), model.size());
            for (auto it = model.cbegin(); it != model.cend(); ++it) {
                QVERIFY(table.contains(it.key()));
                QCOMPARE(table.value(it.key()), it.value());
            }
            QVERIFY(!table.find(u"missing"_s));
        }
        QCOMPARE(table.keys(), finalKeys);
        QCOMPARE(table.strayKeys(), strays);
        QList<CalendarEvent> expected;
        for (const QString& key : finalKeys) expected.append(model.value(key));
        QCOMPARE(table.values(), expected);
        QCOMPARE(table.shownValues(), expected);
        QCOMPARE(table.shownKeys(), finalKeys);
    }

    // A stored list read in key order becomes the table's list without a copy;
    // any other order is sorted, and of repeated ids the last one stays.
    void fromRecords_data() {
        QTest::addColumn<QList<CalendarEvent>>("stored");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("shared");
        QTest::newRow("in order") << QList<CalendarEvent>{record(u"a"_s), record(u"b"_s), record(u"c"_s)}
                                  << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s} << true;
        QTest::newRow("out of order") << QList<CalendarEvent>{record(u"c"_s), record(u"a"_s), record(u"b"_s)}
                                      << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"b"_s, u"c"_s}
                                      << false;
        QTest::newRow("a repeated id") << QList<CalendarEvent>{record(u"a"_s, u"first"_s), record(u"b"_s),
                                                               record(u"a"_s, u"second"_s)}
                                       << QStringList{u"a"_s, u"b"_s} << QStringList{u"second"_s, u"b"_s} << false;
        QTest::newRow("empty") << QList<CalendarEvent>{} << QStringList{} << QStringList{} << true;
    }
    void fromRecords() {
        QFETCH(QList<CalendarEvent>, stored);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, titles);
        QFETCH(bool, shared);
        const QList<CalendarEvent> kept = stored;
        const FeedEvents table = FeedEvents::fromRecords(stored);
        QCOMPARE(table.keys(), keys);
        QCOMPARE(ids(table.values()), keys);
        QStringList shown;
        for (const CalendarEvent& e : table.values()) shown.append(e.title);
        QCOMPARE(shown, titles);
        QCOMPARE(table.size(), keys.size());
        QCOMPARE(table.strayKeys(), 0);
        if (shared && !kept.isEmpty()) QCOMPARE(table.values().constData(), kept.constData());
    }

    // A list handed out keeps its events when the table changes afterwards.
    void listsHandedOutStay() {
        FeedEvents table = FeedEvents::fromRecords({record(u"a"_s), record(u"b"_s)});
        const QList<CalendarEvent> before = table.values();
        table.insert(u"a"_s, record(u"a"_s, u"renamed"_s));
        table.remove(u"b"_s);
        QCOMPARE(ids(table.values()), QStringList{u"a"_s});
        QCOMPARE(table.values().constFirst().title, u"renamed"_s);
        QCOMPARE(ids(before), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(before.constFirst().title, u"a"_s);
    }

    // Events set apart leave the shown list and nothing else: look-ups, the
    // whole list and changes to them work as before, and they come back.
    void setApart() {
        FeedEvents table = FeedEvents::fromRecords({record(u"a"_s), record(u"b"_s), record(u"c"_s), record(u"d"_s)});
        const QList<CalendarEvent> all = table.values();
        table.setApart({u"b"_s, u"x"_s});
        QCOMPARE(ids(table.shownValues()), (QStringList{u"a"_s, u"c"_s, u"d"_s}));
        QCOMPARE(table.shownKeys(), (QStringList{u"a"_s, u"c"_s, u"d"_s}));
        QCOMPARE(table.values(), all);
        QCOMPARE(table.size(), 4);
        QCOMPARE(table.value(u"b"_s).title, u"b"_s);

        // A change to an event set apart stays apart; a new one with a set-apart id goes there.
        table.insert(u"b"_s, record(u"b"_s, u"moved"_s));
        table.insert(u"x"_s, record(u"x"_s));
        table.insert(u"e"_s, record(u"e"_s));
        QCOMPARE(ids(table.shownValues()), (QStringList{u"a"_s, u"c"_s, u"d"_s, u"e"_s}));
        QCOMPARE(table.keys(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"x"_s}));
        QCOMPARE(table.value(u"b"_s).title, u"moved"_s);
        QVERIFY(table.remove(u"x"_s));
        QCOMPARE(table.removePrefixed(u"b"_s, Qt::CaseSensitive), QList<QString>{u"b"_s});
        QCOMPARE(table.size(), 4);

        table.insert(u"b"_s, record(u"b"_s));
        table.setApart({u"c"_s});
        QCOMPARE(ids(table.shownValues()), (QStringList{u"a"_s, u"b"_s, u"d"_s, u"e"_s}));
        table.setApart({});
        QCOMPARE(ids(table.shownValues()), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
        QCOMPARE(table.values(), table.shownValues());
    }

    // Setting apart ids no event has leaves the shown list as it is, shared.
    void setApartWithoutMatchKeepsTheList() {
        FeedEvents table = FeedEvents::fromRecords({record(u"a"_s), record(u"b"_s)});
        const QList<CalendarEvent> before = table.shownValues();
        table.setApart({u"zz"_s});
        QCOMPARE(table.shownValues().constData(), before.constData());
    }

    // A few events set apart or back move within the lists: the shown list
    // keeps its storage, copying no record, unless someone holds it.
    void setApartMovesInPlace() {
        FeedEvents table = FeedEvents::fromRecords({record(u"a"_s), record(u"b"_s), record(u"c"_s), record(u"d"_s)});
        const CalendarEvent* storage = table.shownValues().constData();
        QVERIFY(table.setApart({u"b"_s}));
        QCOMPARE(table.shownValues().constData(), storage);
        QCOMPARE(ids(table.shownValues()), (QStringList{u"a"_s, u"c"_s, u"d"_s}));
        QCOMPARE(table.shownKeys(), (QStringList{u"a"_s, u"c"_s, u"d"_s}));
        QCOMPARE(ids(table.values()), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));

        // An id no event has moves nothing.
        QVERIFY(!table.setApart({u"b"_s, u"zz"_s}));
        // A list handed out keeps what it had.
        const QList<CalendarEvent> held = table.shownValues();
        QVERIFY(table.setApart({u"d"_s, u"zz"_s}));
        QCOMPARE(ids(held), (QStringList{u"a"_s, u"c"_s, u"d"_s}));
        QCOMPARE(ids(table.shownValues()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(table.value(u"d"_s).id, u"d"_s);
        QVERIFY(table.setApart({}));
        QCOMPARE(ids(table.shownValues()), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        QCOMPARE(table.values(), table.shownValues());
    }

    // Many moved at once take one pass and give the same lists.
    void setApartManyAtOnce() {
        QList<CalendarEvent> records;
        QSet<QString> apart;
        QStringList shown;
        for (int i = 0; i < 60; ++i) {
            const QString id = u"e%1"_s.arg(i, 2, 10, QChar(u'0'));
            records.append(record(id));
            if (i % 3 == 0) apart.insert(id);
            else shown.append(id);
        }
        FeedEvents table = FeedEvents::fromRecords(records);
        QVERIFY(table.setApart(apart));
        QCOMPARE(ids(table.shownValues()), shown);
        QCOMPARE(table.values(), records);
        QVERIFY(table.setApart({}));
        QCOMPARE(table.shownValues(), records);
    }

    void removePrefixed_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("ignoring case") << u"ana@x.com|"_s << false
                                       << QStringList{u"Ana@X.com|p|1"_s, u"ana@x.com|p|2"_s}
                                       << QStringList{u"bo@x.com|p|3"_s};
        QTest::newRow("exact case") << u"ana@x.com|"_s << true << QStringList{u"ana@x.com|p|2"_s}
                                    << QStringList{u"Ana@X.com|p|1"_s, u"bo@x.com|p|3"_s};
        QTest::newRow("none") << u"zed|"_s << false << QStringList{}
                              << QStringList{u"Ana@X.com|p|1"_s, u"ana@x.com|p|2"_s, u"bo@x.com|p|3"_s};
    }
    void removePrefixed() {
        QFETCH(QString, prefix);
        QFETCH(bool, caseSensitive);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, left);
        FeedEvents table;
        for (const QString& id : {u"bo@x.com|p|3"_s, u"ana@x.com|p|2"_s}) table.insert(id, record(id));
        // One still waiting to be merged when the prefix goes.
        table.values();
        table.insert(u"Ana@X.com|p|1"_s, record(u"Ana@X.com|p|1"_s));
        QCOMPARE(table.removePrefixed(prefix, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive), removed);
        QCOMPARE(table.keys(), left);
        QCOMPARE(table.size(), left.size());
    }
};

QTEST_APPLESS_MAIN(TestFeedEvents)
}  // namespace tst_FeedEvents
#include "tst_FeedEvents.moc"
