// The cards drawn once while the main window waits for its content: nothing of
// them shows in the window, and they go once their frame is on screen.

#include "Views/Calendar/CalendarView/CardWarmup.h"
#include "Views/Calendar/CalendarView/RestCard.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tst_CardWarmup {
class TestCardWarmup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void drawsNothingInTheWindowAndGoesAfterItsFrame() {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(400, 300);
        window.setColor(Qt::white);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = window.grabWindow();

        QPointer<CardWarmup> warmup = CardWarmup::warm(&window, &engine);
        QVERIFY(warmup);
        // Cards with faces to draw, all above the window's top edge.
        const QList<QQuickItem*> cards = warmup->childItems();
        QVERIFY(!cards.isEmpty());
        for (const QQuickItem* item : cards) {
            const auto* card = qobject_cast<const RestCard*>(item);
            QVERIFY(card && card->hasBlock() && card->faceShown());
            QVERIFY(card->height() > 0);
            QVERIFY(card->mapRectToScene(card->boundingRect()).bottom() < 0);
        }
        QCOMPARE(window.grabWindow(), before);
        QTRY_VERIFY(!warmup);
        QCOMPARE(window.grabWindow(), before);
    }

    void needsAWindowAndAnEngine() {
        QQmlEngine engine;
        QQuickWindow window;
        QVERIFY(!CardWarmup::warm(nullptr, &engine));
        QVERIFY(!CardWarmup::warm(&window, nullptr));
    }
};

QTEST_MAIN(TestCardWarmup)
}  // namespace tst_CardWarmup
#include "tst_CardWarmup.moc"
