/*
 * Checks how a window's saved frame is fitted to the screens at hand, and how it travels between a
 * window and the settings store. The first two tests are tables of plain rectangles with no window
 * involved. The others put a WindowFrameSaver on a real QWindow, change the window, and look at
 * the stored value or at what a saver puts back. They share one key and one settings file in a
 * temporary directory, so init() has to clear both stored values between tests.
 */
#include "App/WindowFrame.h"
#include "Views/Kit/KitPlatform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace tst_WindowFrame {
using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"window.test"_s;

// Two screens side by side, each less its panel: a 1920 × 1080 primary with a
// 30-point bar at the top, and a 2560 × 1440 one to its right.
const QRect kPrimary(0, 30, 1920, 1050);
// The two areas meet at x = 1920: the primary covers 0 to 1919, this one 1920 to 4479.
const QRect kRight(1920, 0, 2560, 1440);

}  // namespace

class TestWindowFrame : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static QVariant stored(const QString& key) { return UserDefaults::instance().value(key); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Set before the first test touches the store, so the values below land in the temporary
        // directory.
        UserDefaults::useFileForTesting(m_dir.filePath(u"defaults.ini"_s));
    }
    void cleanupTestCase() { UserDefaults::useFileForTesting(QString()); }
    // Qt Test calls this before each test function and each data row. Without it, a frame saved by
    // one test would be restored by the saver of the next.
    void init() {
        UserDefaults::instance().remove(WindowFrameSaver::frameKey(kKey));
        UserDefaults::instance().remove(WindowFrameSaver::maximizedKey(kKey));
    }

    void placed_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("frame");
        const QList<QRect> both{kPrimary, kRight};
        const QList<QRect> primaryOnly{kPrimary};
        QTest::newRow("on the primary") << QRect(100, 80, 1100, 660) << both << QRect(100, 80, 1100, 660);
        QTest::newRow("on the other screen") << QRect(2000, 100, 1200, 800) << both << QRect(2000, 100, 1200, 800);
        // Nothing of it lies on the primary, so it is centred at its own size: x = (1920 − 1200) /
        // 2 = 360, y = 30 + (1050 − 800) / 2 = 155.
        QTest::newRow("its screen is gone: centred on the primary")
            << QRect(2000, 100, 1200, 800) << primaryOnly << QRect(360, 155, 1200, 800);
        // 220 of its 1100 points across are on show, a fifth, so it is centred and not just pushed
        // in from the edge: x = 410, y = 30 + 195 = 225.
        QTest::newRow("mostly off every screen")
            << QRect(1700, 100, 1100, 660) << primaryOnly << QRect(410, 225, 1100, 660);
        // It spans x 1000 to 2100, so 920 of 1100 points are visible. x becomes 1920 − 1100 = 820
        // and y stays at 100.
        QTest::newRow("mostly on, past the right edge: moved in")
            << QRect(1000, 100, 1100, 660) << primaryOnly << QRect(820, 100, 1100, 660);
        QTest::newRow("under the top bar: moved below it")
            << QRect(100, 0, 1100, 660) << primaryOnly << QRect(100, 30, 1100, 660);
        QTest::newRow("larger than its screen: made to fit")
            << QRect(-40, 0, 2500, 1400) << primaryOnly << QRect(0, 30, 1920, 1050);
        // 420 points lie on the primary and 680 on the right one, so x moves to 1920, the nearest
        // place wholly on that screen.
        QTest::newRow("across two screens: onto the one it covers most")
            << QRect(1500, 100, 1100, 660) << both << QRect(1920, 100, 1100, 660);
        // The boundary: 550 of 1100 points are visible, exactly half, and that counts as on the
        // screen. Centring would have given x = 410.
        QTest::newRow("half on: stays on that screen")
            << QRect(1370, 100, 1100, 660) << primaryOnly << QRect(820, 100, 1100, 660);
        // Negative coordinates are ordinary ones here and must not be pulled to zero.
        QTest::newRow("a screen left of the primary")
            << QRect(-1200, 50, 1000, 700) << QList<QRect>{kPrimary, QRect(-1280, 0, 1280, 1024)}
            << QRect(-1200, 50, 1000, 700);
        // The overlap is 1200 × 924, about 36 percent of the saved 2400 × 1300 but about 85
        // percent of the 1280 × 1024 it is cut to. It still stays on this screen, so the half
        // cannot be judged by the saved area.
        QTest::newRow("onto a smaller screen than it was on")
            << QRect(2000, 100, 2400, 1300) << QList<QRect>{kPrimary, QRect(1920, 0, 1280, 1024)}
            << QRect(1920, 0, 1280, 1024);
        QTest::newRow("no screens: kept")
            << QRect(5000, 5000, 800, 600) << QList<QRect>{} << QRect(5000, 5000, 800, 600);
    }

    void placed() {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, frame);
        QCOMPARE(WindowFrame::placed(saved, screens), frame);
    }

    void centredOver_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("frame");
        const QList<QRect> both{kPrimary, kRight};
        // x = 100 + (1400 − 920) / 2 = 340, y = 80 + (880 − 660) / 2 = 190.
        QTest::newRow("over a window on the primary")
            << QSize(920, 660) << QRect(100, 80, 1400, 880) << both << QRect(340, 190, 920, 660);
        QTest::newRow("over a window on the other screen")
            << QSize(920, 660) << QRect(2200, 200, 1400, 880) << both << QRect(2440, 310, 920, 660);
        // Centring gives x = 1500 + (400 − 920) / 2 = 1240, which would end at 2160, so x is
        // pulled back to 1920 − 920 = 1000. y = 420 ends at 1080, just inside the area.
        QTest::newRow("over a window near the edge: kept on its screen")
            << QSize(920, 660) << QRect(1500, 600, 400, 300) << both << QRect(1000, 420, 920, 660);
        // The offsets turn negative: 700 + (200 − 920) / 2 = 340 and 400 + (100 − 660) / 2 = 120.
        QTest::newRow("larger than the window under it")
            << QSize(920, 660) << QRect(700, 400, 200, 100) << both << QRect(340, 120, 920, 660);
        QTest::newRow("no window: centred on the primary")
            << QSize(920, 660) << QRect() << both << QRect(500, 225, 920, 660);
        QTest::newRow("a window off every screen: centred on the primary")
            << QSize(920, 660) << QRect(9000, 9000, 800, 600) << both << QRect(500, 225, 920, 660);
        QTest::newRow("larger than the screen: made to fit")
            << QSize(2400, 1300) << QRect(100, 80, 1400, 880) << both << kPrimary;
        // Without screens it is still centred over the window, with no limits applied: (1000 −
        // 920) / 2 = 40 and (800 − 660) / 2 = 70.
        QTest::newRow("no screens") << QSize(920, 660) << QRect(0, 0, 1000, 800) << QList<QRect>{}
                                    << QRect(40, 70, 920, 660);
    }

    void centredOver() {
        QFETCH(QSize, size);
        QFETCH(QRect, over);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, frame);
        QCOMPARE(WindowFrame::centredOver(size, over, screens), frame);
    }

    // A window manager clears the state of a window it unmaps: a maximised
    // window that closes is still saved maximised and opens maximised again.
    void closedMaximisedWindowStaysMaximised() {
        {
            QWindow window;
            // save() and reopen() take no window: the saver works on the one given here. Declared
            // after the window, it is destroyed before it.
            WindowFrameSaver saver(window, kKey);
            window.setGeometry(40, 30, 500, 400);
            window.setVisible(true);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.showMaximized();
            QTRY_VERIFY(window.windowStates() & Qt::WindowMaximized);
            window.hide();
            window.setWindowStates(Qt::WindowNoState);  // what the unmapped window then reports
            saver.save();
            // The second argument is the opposite of the expected value, so an answer that merely
            // echoed it would fail.
            QCOMPARE(UserDefaults::instance().flag(WindowFrameSaver::maximizedKey(kKey), false), true);
            // The window's own state was cleared above, so the maximised state checked next has to
            // come from the saver.
            saver.reopen();
            QVERIFY(window.windowStates() & Qt::WindowMaximized);
            // The frame it returns to is kept; the maximised window's own geometry
            // is the platform's to set.
            QCOMPARE(UserDefaults::instance().value(WindowFrameSaver::frameKey(kKey)).toRect(),
                     QRect(40, 30, 500, 400));
        }
        QWindow again;
        // The first window and its saver are gone by now. Constructing a saver is enough to
        // restore the state from the store, before the window is shown.
        WindowFrameSaver saver(again, kKey);
        QVERIFY(again.windowStates() & Qt::WindowMaximized);
    }

    // Never saved: it opens centred over the window given; after that where it was.
    void reopenPlacesAHiddenWindow() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWindow window;
        window.resize(300, 200);
        WindowFrameSaver saver(window, kKey);
        const QRect over(100, 100, 500, 400);
        saver.reopen(over);
        // Both rectangles have even sizes, so their integer centres can agree exactly: (349, 299)
        // for over and for a 300 × 200 window at (200, 200).
        QCOMPARE(window.geometry().center(), over.center());
        QCOMPARE(window.size(), QSize(300, 200));
        window.setVisible(true);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(screen.left() + 20, screen.top() + 10, 300, 200);
        window.hide();
        // The same rectangle is passed again, but by now a frame has been stored, and that takes
        // precedence.
        saver.reopen(over);
        QCOMPARE(window.geometry(), QRect(screen.left() + 20, screen.top() + 10, 300, 200));
    }

    // The offscreen desktop's one screen is 800 × 800.
    void savedFrameComesBack() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // A screen too small for this frame would make the saver move or shrink it, and the
        // comparisons below would fail for that reason.
        QVERIFY(screen.contains(QRect(40, 30, 500, 400)));
        {
            QWindow window;
            window.resize(700, 500);
            WindowFrameSaver saver(window, kKey);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.setGeometry(40, 30, 500, 400);
            // Saved once it settles, without waiting for the window to close.
            QTRY_COMPARE(stored(WindowFrameSaver::frameKey(kKey)).toRect(), QRect(40, 30, 500, 400));
        }
        QWindow again;
        // Starts at another size, so the 500 × 400 checked next has to come from the store.
        again.resize(700, 500);
        WindowFrameSaver saver(again, kKey);
        QCOMPARE(again.geometry(), QRect(40, 30, 500, 400));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        // Checked again once on screen: showing the window must not move or resize it.
        QCOMPARE(again.geometry(), QRect(40, 30, 500, 400));
    }

    void hidingSavesAtOnce() {
        QWindow window;
        WindowFrameSaver saver(window, kKey);
        window.setGeometry(60, 50, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(70, 40, 420, 310);
        window.hide();
        // A plain compare, with no event loop run after hide(), so the write has to happen within
        // hide() and cannot wait for the frame to settle. The earlier geometry differs in all four
        // numbers, so an older saved value would show.
        QCOMPARE(stored(WindowFrameSaver::frameKey(kKey)).toRect(), QRect(70, 40, 420, 310));
    }

    // Maximised, it keeps the frame it returns to, and opens maximised again.
    void maximisedKeepsItsNormalFrame() {
        {
            QWindow window;
            WindowFrameSaver saver(window, kKey);
            window.setGeometry(40, 30, 500, 400);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.showMaximized();
            QTRY_VERIFY(window.windowStates() & Qt::WindowMaximized);
            QTRY_COMPARE(UserDefaults::instance().flag(WindowFrameSaver::maximizedKey(kKey), false), true);
            QCOMPARE(stored(WindowFrameSaver::frameKey(kKey)).toRect(), QRect(40, 30, 500, 400));
        }
        {
            QWindow window;
            WindowFrameSaver saver(window, kKey);
            // The constructor restores both parts: the normal geometry and, on top of it, the
            // maximised state.
            QCOMPARE(window.geometry(), QRect(40, 30, 500, 400));
            QVERIFY(window.windowStates() & Qt::WindowMaximized);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // (The offscreen platform leaves the frame of a window shown
            // maximised as it was; a window manager fills the screen.)
            // Restored by the user: back to its frame, and so it opens next time.
            window.showNormal();
            QTRY_COMPARE(window.geometry(), QRect(40, 30, 500, 400));
            QTRY_COMPARE(UserDefaults::instance().flag(WindowFrameSaver::maximizedKey(kKey), true), false);
        }
        QWindow window;
        WindowFrameSaver saver(window, kKey);
        // A third window shows that the cleared flag was stored too, and that the frame outlived
        // the maximised spell.
        QCOMPARE(window.windowStates(), Qt::WindowNoState);
        QCOMPARE(window.geometry(), QRect(40, 30, 500, 400));
    }

    void withNothingUsableSavedTheWindowKeepsItsSizeMadeToFit_data() {
        QTest::addColumn<QVariant>("saved");
        QTest::newRow("nothing") << QVariant();
        QTest::newRow("not a frame") << QVariant(u"wide"_s);
        // This one does convert to a QRect, but its width is zero, so having the right type is not
        // enough.
        QTest::newRow("an empty frame") << QVariant(QRect(10, 10, 0, 300));
    }

    void withNothingUsableSavedTheWindowKeepsItsSizeMadeToFit() {
        QFETCH(QVariant, saved);
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // One size fits the screen and one exceeds it both ways. boundedTo() takes the smaller
        // width and the smaller height, so on an 800 × 800 screen the second becomes 800 × 800.
        for (const QSize size : {QSize(500, 400), QSize(2400, 1880)}) {
            // Set up again for each size, so that whatever the first pass leaves under the key
            // does not reach the second.
            if (saved.isValid()) UserDefaults::instance().setValue(WindowFrameSaver::frameKey(kKey), saved);
            else UserDefaults::instance().remove(WindowFrameSaver::frameKey(kKey));
            QWindow window;
            window.resize(size);
            WindowFrameSaver saver(window, kKey);
            QCOMPARE(window.size(), size.boundedTo(screen));
        }
    }
};

QTEST_MAIN(TestWindowFrame)
}  // namespace tst_WindowFrame
#include "tst_WindowFrame.moc"
