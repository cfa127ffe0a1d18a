// The cards, and a piece of each other kind of drawing, drawn once as the main
// window's content is made: nothing of them shows in the window, and they go
// once their frame is on screen. The
// cards a moving grid draws, drawn once into a texture of their own: nothing
// of them shows either, and they say when their frame is on screen.

#include "Views/Calendar/CalendarView/Cards/RestCard.h"
#include "Views/Calendar/CalendarView/Warmup/CardWarmup.h"
#include "ViewsPluginImports.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace tst_CardWarmup {
class TestCardWarmup : public QObject {
    Q_OBJECT

private:
    // Shows `window` with a white canvas; true once it is exposed.
    static bool showWhite(QQuickWindow& window) {
        window.resize(400, 300);
        window.setColor(Qt::white);
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void drawsNothingInTheWindowAndGoesAfterItsFrame() {
        QQmlEngine engine;
        QQuickWindow window;
        QVERIFY(showWhite(window));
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

    // The other kinds of drawing go beside the cards, out of sight as well, and
    // with them; a component still compiling is not waited for.
    void drawsTheOtherPiecesBesideTheCards() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickWindow window;
        QVERIFY(showWhite(window));
        const QImage before = window.grabWindow();

        QQmlComponent pieces(&engine, QUrl(QString::fromLatin1(CardWarmup::piecesUrl)));
        QVERIFY2(pieces.isReady(), qPrintable(pieces.errorString()));
        QPointer<CardWarmup> warmup = CardWarmup::warm(&window, &engine, &pieces);
        QVERIFY(warmup);
        const QList<QQuickItem*> children = warmup->childItems();
        const auto made = std::find_if(children.begin(), children.end(),
                                       [](QQuickItem* child) { return !qobject_cast<RestCard*>(child); });
        QVERIFY(made != children.end());
        QPointer<QQuickItem> piecesItem = *made;
        const QRectF placed = piecesItem->mapRectToScene(piecesItem->childrenRect());
        QVERIFY(!placed.isEmpty());
        QVERIFY(placed.bottom() < 0);
        QVERIFY(!piecesItem->isEnabled());
        QCOMPARE(window.grabWindow(), before);
        QTRY_VERIFY(!warmup);
        QVERIFY(!piecesItem);
        QCOMPARE(window.grabWindow(), before);

        QQmlComponent compiling(&engine);
        compiling.loadUrl(QUrl(QString::fromLatin1(CardWarmup::piecesUrl)), QQmlComponent::Asynchronous);
        if (compiling.isLoading()) {
            QPointer<CardWarmup> alone = CardWarmup::warm(&window, &engine, &compiling);
            QVERIFY(alone);
            for (const QQuickItem* item : alone->childItems()) QVERIFY(qobject_cast<const RestCard*>(item));
        }
    }

    void movingCardsDrawIntoATextureOutOfSight() {
        QQmlEngine engine;
        QQuickWindow window;
        QVERIFY(showWhite(window));
        const QImage before = window.grabWindow();

        // The card rules come with the views' module.
        QQmlComponent module(&engine);
        module.setData("import QtQuick\nimport Plenwick.Views\nItem {}", QUrl());
        std::unique_ptr<QObject> imported(module.create());
        QVERIFY2(imported, qPrintable(module.errorString()));
        auto warmupItem = std::make_unique<MovingWarmup>();
        MovingWarmup* warmup = warmupItem.get();
        QQmlEngine::setContextForObject(warmup, engine.rootContext());
        QSignalSpy drawn(warmup, &MovingWarmup::drawn);
        warmup->setParentItem(window.contentItem());
        warmup->setY(-warmup->height() - 8);

        // Cards with faces to draw, in a layer, all above the window's top edge.
        const QList<QQuickItem*> children = warmup->childItems();
        const auto layered = std::find_if(children.begin(), children.end(), [&engine](QQuickItem* child) {
            return QQmlProperty::read(child, QStringLiteral("layer.enabled"), &engine).toBool();
        });
        QVERIFY(layered != children.end());
        const QList<QQuickItem*> cards = (*layered)->childItems();
        QVERIFY(!cards.isEmpty());
        for (const QQuickItem* item : cards) {
            const auto* card = qobject_cast<const RestCard*>(item);
            QVERIFY(card && card->hasBlock() && card->faceShown());
            QVERIFY(card->mapRectToScene(card->boundingRect()).bottom() < 0);
        }
        window.update();
        QTRY_VERIFY(drawn.count() > 0);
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
