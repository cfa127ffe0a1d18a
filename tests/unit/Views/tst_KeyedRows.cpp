// The keyed rows of a list view: a row that goes lingers, marked leaving, in
// its place for the time asked, then goes; one that comes back stays.

#include "Views/Kit/KeyedRows.h"
#include "Views/MenuBar/MenuBarRows.h"

#include <QTest>
#include <QVariantMap>

namespace tst_KeyedRows {
using namespace Qt::StringLiterals;

namespace {

QVariantList maps(const QStringList& keys) {
    QVariantList out;
    for (const QString& k : keys) out << QVariantMap{{u"key"_s, k}, {u"title"_s, k.toUpper()}};
    return out;
}

// The rows' keys, a leaving one with a "~".
QStringList shown(const KeyedRows& rows) {
    QStringList out;
    for (const KeyedListModel::Row& r : rows.rows())
        out << (r.item.toMap().value(u"leaving"_s).toBool() ? u"~"_s : QString()) + r.key;
    return out;
}

}  // namespace

class TestKeyedRows : public QObject {
    Q_OBJECT

private slots:
    void withoutLingerARowGoesAtOnce() {
        KeyedRows rows;
        rows.setRowMaps(maps({u"a"_s, u"b"_s, u"c"_s}));
        rows.setRowMaps(maps({u"a"_s, u"c"_s}));
        QCOMPARE(shown(rows), (QStringList{u"a"_s, u"c"_s}));
    }

    void aRowThatGoesLingersInItsPlace_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("lingering");
        QTest::newRow("middle") << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"a"_s, u"c"_s}
                                << QStringList{u"a"_s, u"~b"_s, u"c"_s};
        QTest::newRow("first") << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s} << QStringList{u"~a"_s, u"b"_s};
        QTest::newRow("all") << QStringList{u"a"_s, u"b"_s} << QStringList{} << QStringList{u"~a"_s, u"~b"_s};
        QTest::newRow("one goes, one comes")
            << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s, u"d"_s} << QStringList{u"~a"_s, u"b"_s, u"d"_s};
    }
    void aRowThatGoesLingersInItsPlace() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        KeyedRows rows;
        rows.setLinger(100);
        rows.setRowMaps(maps(before));
        rows.setRowMaps(maps(after));
        QTEST(shown(rows), "lingering");
        // Its record is the one it had, marked.
        for (const KeyedListModel::Row& r : rows.rows())
            QCOMPARE(r.item.toMap().value(u"title"_s).toString(), r.key.toUpper());
        QTRY_COMPARE_WITH_TIMEOUT(shown(rows), after, 5000);
    }

    void aRowThatComesBackStays() {
        KeyedRows rows;
        rows.setLinger(60000);
        rows.setRowMaps(maps({u"a"_s, u"b"_s}));
        rows.setRowMaps(maps({u"a"_s}));
        QCOMPARE(shown(rows), (QStringList{u"a"_s, u"~b"_s}));
        rows.setRowMaps(maps({u"a"_s, u"b"_s}));
        QCOMPARE(shown(rows), (QStringList{u"a"_s, u"b"_s}));
    }

    // A second change while a row lingers keeps it lingering (not leaving twice).
    void aSecondChangeKeepsTheLingeringRow() {
        KeyedRows rows;
        rows.setLinger(60000);
        rows.setRowMaps(maps({u"a"_s, u"b"_s, u"c"_s}));
        rows.setRowMaps(maps({u"a"_s, u"c"_s}));
        rows.setRowMaps(maps({u"c"_s}));
        QCOMPARE(shown(rows), (QStringList{u"~a"_s, u"~b"_s, u"c"_s}));
    }

    // Rows of a value type are keyed by their member, and one that goes is
    // marked in its own field, its record kept.
    void valueTypeRowsAreKeyedAndMarked() {
        const auto due = [](const QStringList& keys) {
            QVariantList out;
            for (const QString& k : keys) out << QVariant::fromValue(MenuDueTask{.key = k, .title = k.toUpper()});
            return out;
        };
        KeyedRows rows;
        rows.setLinger(60000);
        rows.setRowMaps(due({u"a"_s, u"b"_s}));
        rows.setRowMaps(due({u"a"_s}));
        QStringList seen;
        for (const KeyedListModel::Row& r : rows.rows()) {
            const MenuDueTask row = r.item.value<MenuDueTask>();
            QCOMPARE(row.title, r.key.toUpper());
            seen << (row.leaving ? u"~"_s : QString()) + r.key;
        }
        QCOMPARE(seen, (QStringList{u"a"_s, u"~b"_s}));
    }
};

QTEST_GUILESS_MAIN(TestKeyedRows)
}  // namespace tst_KeyedRows
#include "tst_KeyedRows.moc"
