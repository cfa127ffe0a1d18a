// A keyed list model changes with the fewest row signals: a change of one
// record moves or redraws one row.

#include "Support/KeyedListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace tst_KeyedListModel {
using namespace Qt::StringLiterals;

namespace {

// Rows from "key" or "key=value" words.
class Words final : public KeyedListModel {
public:
    // "b=2" gives key b and item 2, and a word without = gets an empty item. The second section
    // runs to the end of the word, so a further = stays in the item. The whole new list goes to
    // setRows(), which has to find the differences itself.
    void set(const QString& words) {
        QList<Row> rows;
        for (const QString& word : words.split(u' ', Qt::SkipEmptyParts))
            rows.append({word.section(u'=', 0, 0), word.section(u'=', 1)});
        setRows(rows);
    }
    QString text() const {
        QStringList out;
        for (const Row& row : rows())
            out << (row.item.toString().isEmpty() ? row.key : row.key + u'=' + row.item.toString());
        return out.join(u' ');
    }
};

}  // namespace

// The tables fix how many signals a step from one list to the next sends, so reaching the right
// rows by a costlier path still fails.
class TestKeyedListModel : public QObject {
    Q_OBJECT

private slots:
    void changes_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("inserts");
        QTest::addColumn<int>("removes");
        QTest::addColumn<int>("changes");

        QTest::newRow("unchanged") << u"a b c"_s << u"a b c"_s << 0 << 0 << 0 << 0;
        QTest::newRow("one moves to the end") << u"a b c d"_s << u"b c d a"_s << 1 << 0 << 0 << 0;
        QTest::newRow("one moves to the front") << u"a b c d"_s << u"d a b c"_s << 1 << 0 << 0 << 0;
        QTest::newRow("one changes in place") << u"a b c"_s << u"a b=2 c"_s << 0 << 0 << 0 << 1;
        // Moving and changing are counted apart: a takes one move to the end and one dataChanged
        // for its new item.
        QTest::newRow("one changes and moves") << u"a b c"_s << u"b c a=9"_s << 1 << 0 << 0 << 1;
        QTest::newRow("one goes") << u"a b c"_s << u"a c"_s << 0 << 0 << 1 << 0;
        // Neighbours leave together: b, c and d make one removal.
        QTest::newRow("a run goes at once") << u"a b c d e"_s << u"a e"_s << 0 << 0 << 1 << 0;
        QTest::newRow("one comes") << u"a c"_s << u"a b c"_s << 0 << 1 << 0 << 0;
        // Rows come in one at a time, so two new neighbours are two signals, unlike removals.
        QTest::newRow("from nothing") << QString() << u"a b"_s << 0 << 2 << 0 << 0;
        QTest::newRow("to nothing") << u"a b"_s << QString() << 0 << 0 << 1 << 0;
        // No two rows keep their order, so one can stay put and the other three must move.
        QTest::newRow("reversed") << u"a b c d"_s << u"d c b a"_s << 3 << 0 << 0 << 0;
        // b and d leave in two removals because c stands between them. Of a, c and e, moving e to
        // the front is enough; x and y are inserted and c changes.
        QTest::newRow("everything at once") << u"a b c d e"_s << u"e x a c=1 y"_s << 1 << 2 << 2 << 1;
        // The first a stays and the second moves past b.
        QTest::newRow("repeated keys keep their rows") << u"a a b"_s << u"a b a"_s << 1 << 0 << 0 << 0;
    }

    void changes() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, moves);
        QFETCH(int, inserts);
        QFETCH(int, removes);
        QFETCH(int, changes);
        Words model;
        // Attached before the first fill, it turns breaches of the model contract, such as row
        // counts that do not match the signals, into test failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Filled before the spies exist, so these insertions are not counted.
        model.set(before);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.set(after);
        QCOMPARE(model.rowCount(), int(after.split(u' ', Qt::SkipEmptyParts).size()));
        QCOMPARE(moved.count(), moves);
        QCOMPARE(inserted.count(), inserts);
        QCOMPARE(removed.count(), removes);
        QCOMPARE(changed.count(), changes);
        // A reset would also show the right rows, but views would have to start over.
        QCOMPARE(reset.count(), 0);
        // Keys and records in the new order (repeated keys told apart by their occurrence).
        QStringList keys;
        // The key role may carry a \x01 and more after the key; cutting there leaves the key as it
        // was given.
        for (int i = 0; i < model.rowCount(); ++i)
            keys << model.data(model.index(i), KeyedListModel::KeyRole).toString().section(u'\x01', 0, 0);
        QStringList wanted;
        for (const QString& word : after.split(u' ', Qt::SkipEmptyParts)) wanted << word.section(u'=', 0, 0);
        QCOMPARE(keys, wanted);
        // Checked apart from the keys, to show that a moved row took its item along.
        for (int i = 0; i < model.rowCount(); ++i)
            QCOMPARE(model.get(i).toString(), after.split(u' ', Qt::SkipEmptyParts).at(i).section(u'=', 1));
    }

    void roles() {
        Words model;
        model.set(u"a=1"_s);
        QCOMPARE(model.roleNames().value(KeyedListModel::KeyRole), QByteArray("key"));
        QCOMPARE(model.roleNames().value(KeyedListModel::ItemRole), QByteArray("item"));
        // Row 5 is past the end of this one-row list, and get() answers with an invalid QVariant.
        QCOMPARE(model.get(5), QVariant());
        QCOMPARE(model.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKeyedListModel)
}  // namespace tst_KeyedListModel
#include "tst_KeyedListModel.moc"
