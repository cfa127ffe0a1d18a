// Where a list moves so the control the keyboard reached shows: the least
// distance that brings it (and its margin) into view, its start first when it is
// taller than the view, never past the list's ends.

#include "Support/Kit/FocusInView.h"

#include <QTest>

namespace tst_FocusInView {

class TestFocusInView : public QObject {
    Q_OBJECT

private slots:
    void offsetShowing_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("expected");
        // A view 400 long over content 0 … 1000 (offsets 0 … 600), margin 12.
        QTest::newRow("in view: no move") << 100.0 << 200.0 << 40.0 << 100.0;
        QTest::newRow("just in view with its margin") << 100.0 << 112.0 << 40.0 << 100.0;
        QTest::newRow("below: its end and margin at the bottom") << 0.0 << 500.0 << 40.0 << 152.0;
        QTest::newRow("partly below") << 0.0 << 380.0 << 40.0 << 32.0;
        QTest::newRow("above: its start and margin at the top") << 300.0 << 100.0 << 40.0 << 88.0;
        QTest::newRow("partly above") << 300.0 << 290.0 << 40.0 << 278.0;
        QTest::newRow("taller than the view: its start") << 0.0 << 500.0 << 450.0 << 488.0;
        QTest::newRow("near the top: not before the list's start") << 300.0 << 4.0 << 30.0 << 0.0;
        QTest::newRow("near the end: not past the list's end") << 0.0 << 980.0 << 20.0 << 600.0;
    }
    void offsetShowing() {
        QFETCH(double, offset);
        QFETCH(double, start);
        QFETCH(double, length);
        const kit::focusinview::View view{.offset = offset, .length = 400, .minOffset = 0, .maxOffset = 600};
        QTEST(kit::focusinview::offsetShowing(view, start, length, 12), "expected");
    }

    // A list no longer than its view stays where it is.
    void aShortListStays() {
        const kit::focusinview::View view{.offset = 0, .length = 400, .minOffset = 0, .maxOffset = -100};
        QCOMPARE(kit::focusinview::offsetShowing(view, 350, 40, 12), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestFocusInView)
}  // namespace tst_FocusInView
#include "tst_FocusInView.moc"
