/*
 * Checks the margin a window gets round its card to hold a shadow: when there is one, how it is
 * told to the X server, which part takes the pointer, and how the window's frame changes along
 * with it. Tables test these as functions of states, rectangles and margins. The last test ties
 * them together through ShadowFrame on a live window and reads the results back from the server.
 * It steps one window through active, shown, maximised, restored and inactive, so the order of its
 * checks matters.
 */
#include "App/WindowShadow.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace tst_WindowShadow {
using namespace Qt::StringLiterals;

namespace {

// Null when the application does not run on X11. The two readers below use the display without
// asking, so they belong after the platform check in tellsTheXServer().
Display* display() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The window's _GTK_FRAME_EXTENTS as the X server holds it; empty when unset.
std::vector<long> frameExtentsOf(QWindow& window) {
    Display* x = display();
    // Sends what is still buffered on this connection and waits until the server has handled it;
    // otherwise the read could come before the change under test. False keeps the queued events.
    XSync(x, False);
    const Atom name = XInternAtom(x, "_GTK_FRAME_EXTENTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Reads up to four 32-bit items from offset 0 and leaves the property in place. Xlib hands
    // format-32 data over as an array of long, even where long has 64 bits, hence the casts below.
    // An unset property reports format 0, so the vector stays empty.
    if (XGetWindowProperty(x, static_cast<::Window>(window.winId()), name, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    // Xlib allocated the buffer, so it is freed even when the format was not the one wanted.
    if (data) XFree(data);
    return values;
}

// The rectangles of the window's input shape.
QList<QRect> inputShapeOf(QWindow& window) {
    Display* x = display();
    XSync(x, False);
    int count = 0;
    int ordering = 0;
    // ShapeInput asks for the region that takes the pointer, which is separate from the window's
    // visible shape. The rectangles are in device pixels from the window's corner.
    XRectangle* rects = XShapeGetRectangles(x, static_cast<::Window>(window.winId()), ShapeInput, &count, &ordering);
    QList<QRect> out;
    for (int i = 0; i < count; ++i) out << QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects) XFree(rects);
    return out;
}

}  // namespace

// Xlib's macros end here, before the test's own code and moc's.
#undef None
#undef Bool
#undef Status
#undef Success
#undef True
#undef False
#undef Unsorted

namespace {

// Initialised before the application object exists, so normalMargins() must not depend on one.
const QMargins kNormal = WindowShadow::normalMargins();
const QRect kArea(0, 30, 1920, 1050);

}  // namespace

class TestWindowShadow : public QObject {
    Q_OBJECT

private slots:
    void normalMarginsHoldTheShadow() {
        // The kit's shadow reaches further below the card than above it.
        QVERIFY(kNormal.left() > 0);
        QCOMPARE(kNormal.right(), kNormal.left());
        QVERIFY(kNormal.bottom() > kNormal.top());
        QVERIFY(kNormal.top() > 0);
        // Checking left and top is enough: right equals left and bottom exceeds top, so the resize
        // band fits inside the margin on all four sides.
        QVERIFY(kNormal.left() >= WindowShadow::kResizeBand && kNormal.top() >= WindowShadow::kResizeBand);
    }

    void margins_data() {
        QTest::addColumn<Qt::WindowStates>("states");
        QTest::addColumn<QRect>("card");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QMargins>("margins");
        const QRect middle(200, 200, 920, 660);
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState) << middle << kArea << kNormal;
        QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized) << kArea << kArea << QMargins();
        // The state can change before the geometry follows, so the state by itself has to drop the
        // margin.
        QTest::newRow("maximised, card elsewhere yet")
            << Qt::WindowStates(Qt::WindowMaximized) << middle << kArea << QMargins();
        QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen) << QRect(0, 0, 1920, 1080) << kArea
                                     << QMargins();
        QTest::newRow("minimised keeps its shadow")
            << Qt::WindowStates(Qt::WindowMinimized) << middle << kArea << kNormal;
        // No state is set here: covering the area is what removes the margin.
        QTest::newRow("tiled to fill the area") << Qt::WindowStates(Qt::WindowNoState) << kArea << kArea << QMargins();
        QTest::newRow("larger than the area")
            << Qt::WindowStates(Qt::WindowNoState) << kArea.adjusted(-5, -5, 5, 5) << kArea << QMargins();
        QTest::newRow("tiled to the left half")
            << Qt::WindowStates(Qt::WindowNoState) << QRect(0, 30, 960, 1050) << kArea << kNormal;
        // 1049 of 1050 points high. The card must cover the area in full to lose its margin.
        QTest::newRow("one point short of filling")
            << Qt::WindowStates(Qt::WindowNoState) << kArea.adjusted(0, 0, 0, -1) << kArea << kNormal;
        // An empty area means that no screen is known, and must not count as filled.
        QTest::newRow("no screen") << Qt::WindowStates(Qt::WindowNoState) << middle << QRect() << kNormal;
    }

    void margins() {
        QFETCH(Qt::WindowStates, states);
        QFETCH(QRect, card);
        QFETCH(QRect, area);
        QFETCH(QMargins, margins);
        QCOMPARE(WindowShadow::margins(states, card, area), margins);
    }

    void frameExtents_data() {
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<std::vector<long>>("extents");
        // QMargins takes left, top, right, bottom, while the extents go left, right, top, bottom.
        // With four different values a swapped pair shows.
        QTest::newRow("left, right, top, bottom")
            << QMargins(26, 16, 24, 36) << 1.0 << std::vector<long>{26, 24, 16, 36};
        QTest::newRow("device pixels") << QMargins(26, 16, 26, 36) << 2.0 << std::vector<long>{52, 52, 32, 72};
        // 26 × 1.25 = 32.5 goes up to 33; 16 and 36 give exactly 20 and 45.
        QTest::newRow("fractional scale rounds")
            << QMargins(26, 16, 26, 36) << 1.25 << std::vector<long>{33, 33, 20, 45};
        QTest::newRow("maximised: none") << QMargins() << 1.0 << std::vector<long>{0, 0, 0, 0};
    }

    void frameExtents() {
        QFETCH(QMargins, margins);
        QFETCH(qreal, ratio);
        QFETCH(std::vector<long>, extents);
        const std::array<long, 4> values = WindowShadow::frameExtents(margins, ratio);
        QCOMPARE(std::vector<long>(values.begin(), values.end()), extents);
    }

    void inputRect_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("input");
        const int band = WindowShadow::kResizeBand;
        // 972 = 26 + 920 + 26 and 712 = 16 + 660 + 36. The card grows by the band on each side;
        // the rest of the margin takes no pointer input.
        QTest::newRow("the card and the resize band") << QSize(972, 712) << QMargins(26, 16, 26, 36)
                                                      << QRect(26 - band, 16 - band, 920 + 2 * band, 660 + 2 * band);
        QTest::newRow("no margin: the whole window") << QSize(920, 660) << QMargins() << QRect(0, 0, 920, 660);
        // The band would reach past the window's edge, so the result is cut to the window.
        QTest::newRow("a margin narrower than the band: all of it")
            << QSize(930, 670) << QMargins(5, 5, 5, 5) << QRect(0, 0, 930, 670);
        // Sides without a margin gain nothing: the rectangle runs from 30 − band to 950, the
        // window's right edge.
        QTest::newRow("margin on one side only")
            << QSize(950, 660) << QMargins(30, 0, 0, 0) << QRect(30 - band, 0, 920 + band, 660);
    }

    void inputRect() {
        QFETCH(QSize, window);
        QFETCH(QMargins, margins);
        QFETCH(QRect, input);
        QCOMPARE(WindowShadow::inputRect(window, margins), input);
    }

    // Taking the before margins off the current frame gives the card, and the after margins go
    // round it. Leaving the maximised state is the exception: a known normal frame is used
    // instead, unless the after margins are empty, in which case the current frame stays.
    void reframed_data() {
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QMargins>("before");
        QTest::addColumn<QMargins>("after");
        QTest::addColumn<bool>("leftMaximised");
        QTest::addColumn<QRect>("normal");
        QTest::addColumn<QRect>("frame");
        const QRect card(200, 200, 920, 660);
        const QRect framed = card.marginsAdded(kNormal);
        QTest::newRow("the shadow comes: the card stays")
            << card << QMargins() << kNormal << false << QRect() << framed;
        QTest::newRow("tiled to fill: the window is its card")
            << kArea.marginsAdded(kNormal) << kNormal << QMargins() << false << framed << kArea;
        // A normal frame is passed here too, but it must be ignored, since the window was not
        // maximised.
        QTest::newRow("out of the tile: the card stays") << QRect(300, 300, 800, 600) << QMargins() << kNormal << false
                                                         << framed << QRect(300, 300, 800, 600).marginsAdded(kNormal);
        QTest::newRow("back from maximised: the frame it had")
            << QRect(0, 30, 1920, 1050) << QMargins() << kNormal << true << framed << framed;
        QTest::newRow("back from maximised, no frame known: its card is the manager's")
            << QRect(100, 100, 800, 600) << QMargins() << kNormal << true << QRect()
            << QRect(100, 100, 800, 600).marginsAdded(kNormal);
        QTest::newRow("back from maximised into a full tile: no margin")
            << kArea << QMargins() << QMargins() << true << framed << kArea;
    }

    void reframed() {
        QFETCH(QRect, current);
        QFETCH(QMargins, before);
        QFETCH(QMargins, after);
        QFETCH(bool, leftMaximised);
        QFETCH(QRect, normal);
        QFETCH(QRect, frame);
        QCOMPARE(WindowShadow::reframed(current, before, after, leftMaximised, normal), frame);
    }

    // The frame on the session's X server, which does not composite: the
    // frame is switched on by hand, as on a desktop that does. No window
    // manager runs there, so the window's states are set by the test.
    void tellsTheXServer() {
        if (QGuiApplication::platformName() != u"xcb"_s) QSKIP("needs an X display");
        QVERIFY(ShadowFrame::supported());
        QWindow window;
        window.setFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(300, 200, 920, 660);
        window.setMinimumSize(QSize(760, 520));
        ShadowFrame frame(window);
        QSignalSpy changed(&frame, &ShadowFrame::marginsChanged);
        frame.setActive(true);
        // Switching on reports the new margins once, not once for each side or for the resize that
        // follows.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(frame.margins(), kNormal);
        // The card stays where the window was; the window grows round it.
        const QRect framed = QRect(300, 200, 920, 660).marginsAdded(kNormal);
        QCOMPARE(window.geometry(), framed);
        QCOMPARE(window.minimumSize(),
                 QSize(760 + kNormal.left() + kNormal.right(), 520 + kNormal.top() + kNormal.bottom()));

        // A smallest size set later is the card's too.
        window.setMinimumSize(QSize(800, 600));
        // The frame has to notice a minimum set from outside and add the margins to it.
        QCOMPARE(window.minimumSize(), QSize(800, 600).grownBy(kNormal));
        // One side alone, as a binding on the window's minimumWidth sets it.
        window.setMinimumWidth(900);
        // The height already holds its margins when the width alone changes. Adding them to both
        // sides again would make the height 600 plus twice the margins.
        QCOMPARE(window.minimumSize(), QSize(900, 600).grownBy(kNormal));
        // Back to the first minimum, which the end of the test expects to find without margins.
        window.setMinimumSize(QSize(760, 520));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qreal ratio = window.devicePixelRatio();
        const std::array<long, 4> told = WindowShadow::frameExtents(kNormal, ratio);
        QCOMPARE(frameExtentsOf(window), std::vector<long>(told.begin(), told.end()));
        const QRect input = WindowShadow::inputRect(framed.size(), kNormal);
        // The server counts in device pixels, so position and size are scaled and rounded number
        // by number before the comparison.
        const QRect inputPixels(QPoint(qRound(input.x() * ratio), qRound(input.y() * ratio)),
                                QSize(qRound(input.width() * ratio), qRound(input.height() * ratio)));
        QCOMPARE(inputShapeOf(window), QList<QRect>{inputPixels});

        // Maximised: no margin, and the window takes the pointer everywhere.
        window.setWindowStates(Qt::WindowMaximized);
        QTRY_COMPARE(frame.margins(), QMargins());
        // Four zeros, not a missing property: the frame is still active and has no margin just
        // now. Switching it off, at the end, removes the property.
        QCOMPARE(frameExtentsOf(window), (std::vector<long>{0, 0, 0, 0}));
        const QList<QRect> whole = inputShapeOf(window);
        QCOMPARE(whole.size(), 1);
        QCOMPARE(whole.first().topLeft(), QPoint(0, 0));
        QCOMPARE(whole.first().size(), window.size() * ratio);

        // Back: the frame it had, with its shadow.
        window.setWindowStates(Qt::WindowNoState);
        QTRY_COMPARE(frame.margins(), kNormal);
        // Had the margins been added once more to the restored frame, the window would be larger
        // than this.
        QCOMPARE(window.geometry(), framed);
        QCOMPARE(frameExtentsOf(window), std::vector<long>(told.begin(), told.end()));

        // Off: the window is its card again and the server forgets the extents.
        frame.setActive(false);
        QCOMPARE(frame.margins(), QMargins());
        QCOMPARE(window.geometry(), QRect(300, 200, 920, 660));
        QCOMPARE(window.minimumSize(), QSize(760, 520));
        QVERIFY(frameExtentsOf(window).empty());
    }
};

QTEST_MAIN(TestWindowShadow)
}  // namespace tst_WindowShadow
#include "tst_WindowShadow.moc"
