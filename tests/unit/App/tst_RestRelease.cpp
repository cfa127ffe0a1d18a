#include "App/RestRelease.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

namespace tst_RestRelease {
using namespace std::chrono_literals;

class TestRestRelease : public QObject {
    Q_OBJECT

private slots:
    // A window gives back its renderer's caches once it has drawn nothing for
    // the quiet spell, and again after each later frame has rested as long.
    void releasesEachTimeTheWindowRests() {
        QQuickWindow window;
        window.resize(120, 80);
        RestRelease rest(window, 50ms);
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(swapped.count() > 0);
        QTRY_VERIFY(rest.releases() > 0);

        const int released = rest.releases();
        const int frames = int(swapped.count());
        window.setColor(Qt::darkGray);
        QTRY_VERIFY(swapped.count() > frames);
        QTRY_VERIFY(rest.releases() > released);
    }
};

QTEST_MAIN(TestRestRelease)
}  // namespace tst_RestRelease
#include "tst_RestRelease.moc"
