/*
 * Runs flow::measure and flow::place over the same chip sizes, width and spacing of 6, so the
 * reported height and the placed frames are checked against each other. The spacing counts both
 * between chips on a line and between lines: 80 + 6 + 80 = 166 decides who shares a line, 24 + 6 +
 * 24 = 54 is two lines' height.
 */
#include "Views/Main/NewEventSheet/FlowMetrics.h"

#include <QTest>

#include <optional>

namespace tst_FlowMetrics {
using Sizes = QList<QSizeF>;
using Frames = QList<QRectF>;

namespace {
// Three chips of 80 × 24.
const Sizes kThree{{80, 24}, {80, 24}, {80, 24}};
}  // namespace

class TestFlowMetrics : public QObject {
    Q_OBJECT

private slots:
    // Measuring and placing at the same width: the reported size, and where each chip lands.
    void measureAndPlace_data() {
        QTest::addColumn<Sizes>("sizes");
        // Rows must stream a double such as 170.0, since Qt Test checks each value against its
        // column's exact type.
        QTest::addColumn<double>("width");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<Frames>("frames");
        QTest::newRow("no child") << Sizes{} << 170.0 << QSizeF(170, 0) << Frames{};
        QTest::newRow("170: two share a line, the third wraps")
            << kThree << 170.0 << QSizeF(170, 54) << Frames{{0, 0, 80, 24}, {86, 0, 80, 24}, {0, 30, 80, 24}};
        QTest::newRow("166: the second fits exactly")
            << kThree << 166.0 << QSizeF(166, 54) << Frames{{0, 0, 80, 24}, {86, 0, 80, 24}, {0, 30, 80, 24}};
        QTest::newRow("165: one a line") << kThree << 165.0 << QSizeF(165, 84)
                                         << Frames{{0, 0, 80, 24}, {0, 30, 80, 24}, {0, 60, 80, 24}};
        QTest::newRow("width 0: every chip on a line of its own")
            << kThree << 0.0 << QSizeF(0, 84) << Frames{{0, 0, 0, 24}, {0, 30, 0, 24}, {0, 60, 0, 24}};
        QTest::newRow("an over-wide first chip is narrowed; the next starts a line")
            << Sizes{{300, 24}, {80, 20}} << 200.0 << QSizeF(200, 50) << Frames{{0, 0, 200, 24}, {0, 30, 80, 20}};
        // The 32-high chip sets the first line's height, so the third starts at 32 + 6 = 38 and
        // the total is 38 + 24 = 62.
        QTest::newRow("a line is as tall as its tallest chip")
            << Sizes{{80, 24}, {60, 32}, {80, 24}} << 170.0 << QSizeF(170, 62)
            << Frames{{0, 0, 80, 24}, {86, 0, 60, 32}, {0, 38, 80, 24}};
    }
    void measureAndPlace() {
        QFETCH(Sizes, sizes);
        QFETCH(double, width);
        QTEST(flow::measure(sizes, width, 6), "size");
        // The bounds are far taller than the chips need; the frames still stack from the top, with
        // no spare height shared out.
        QTEST(flow::place(sizes, QRectF(0, 0, width, 999), 6), "frames");
    }

    void anOpenWidthIs400() {
        QCOMPARE(flow::measure({}, std::nullopt, 6), QSizeF(400, 0));
        // 3 × 80 + 2 × 6 = 252 fits in 400, hence one line.
        QCOMPARE(flow::measure(kThree, std::nullopt, 6), QSizeF(400, 24));
    }

    void placingStartsAtTheBoundsCorner() {
        QCOMPARE(flow::place(kThree, QRectF(10, 20, 170, 100), 6),
                 (Frames{{10, 20, 80, 24}, {96, 20, 80, 24}, {10, 50, 80, 24}}));
    }
};

QTEST_GUILESS_MAIN(TestFlowMetrics)
}  // namespace tst_FlowMetrics
#include "tst_FlowMetrics.moc"
