// A resting card's face lets go of its texts' layouts once drawn, and still
// draws the same texts when its nodes are made anew without a new layout (the
// card taken out of its window and put back). It clips its texts only where
// they reach out of its content box, so the texts of many cards can share
// draws. Its resize grip draws no bar on a compact card, where the bar would
// run beside the one line of text.

#include "RestCardTests.h"
#include "Views/Calendar/CalendarView/Cards/RestCard.h"
#include "Views/Calendar/CalendarView/Drag/ResizeEdge.h"
#include "ViewsPluginImports.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QtQuick/private/qquickitem_p.h>

namespace tst_RestCardFace {
using namespace Qt::StringLiterals;
using restcardtests::geometryNodes;
using restcardtests::makeCard;
using restcardtests::nodesOfType;

class TestRestCardFace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void drawsItsTextsAgainWithNewNodes() {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(300, 200);
        window.setColor(Qt::white);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RestCard* card = makeCard(engine, window, u"Quarterly planning review with the design team"_s, QSizeF(120, 80));
        QVERIFY(card);

        const QImage before = window.grabWindow();
        // Drawn again on the same nodes, it stays where it was.
        card->update();
        QCOMPARE(window.grabWindow(), before);
        // Beside the body and the bar, the texts' glyph nodes.
        const int drawn = geometryNodes(QQuickItemPrivate::get(card)->paintNode);
        QVERIFY2(drawn > 2, qPrintable(QString::number(drawn)));

        // The layouts go once the nodes are made.
        QCoreApplication::processEvents();
        // Out of the window its nodes go; back in, they are made anew.
        card->setParentItem(nullptr);
        QVERIFY(window.grabWindow() != before);
        card->setParentItem(window.contentItem());
        QCOMPARE(window.grabWindow(), before);
        QCOMPARE(geometryNodes(QQuickItemPrivate::get(card)->paintNode), drawn);
    }

    void clipsOnlyTextsReachingOutOfItsBox_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("clipped");
        QTest::newRow("tall, title and time inside") << u"Planning"_s << QSizeF(120, 80) << false;
        QTest::newRow("tall, long title elided and wrapped inside")
            << u"Quarterly planning review with the design team"_s << QSizeF(120, 80) << false;
        QTest::newRow("compact, line inside") << u"Planning"_s << QSizeF(120, 28) << false;
        QTest::newRow("compact, line taller than the card") << u"Planning"_s << QSizeF(120, 12) << true;
    }

    void clipsOnlyTextsReachingOutOfItsBox() {
        QFETCH(QString, title);
        QFETCH(QSizeF, size);
        QFETCH(bool, clipped);
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RestCard* card = makeCard(engine, window, title, size);
        QVERIFY(card);
        window.grabWindow();
        const QSGNode* nodes = QQuickItemPrivate::get(card)->paintNode;
        // The texts are drawn either way.
        QVERIFY(geometryNodes(nodes) > 2);
        QCOMPARE(nodesOfType(nodes, QSGNode::ClipNodeType), clipped ? 1 : 0);
        // A card resized to the other case follows.
        card->setHeight(clipped ? 80 : 12);
        card->layoutFace();
        window.grabWindow();
        QCOMPARE(nodesOfType(QQuickItemPrivate::get(card)->paintNode, QSGNode::ClipNodeType), clipped ? 0 : 1);
        QVERIFY(geometryNodes(QQuickItemPrivate::get(card)->paintNode) > 2);
    }

    void theGripDrawsNoBarOnACompactCard() {
        QQuickWindow window;
        auto* card = new RestCard(window.contentItem());
        card->setSize(QSizeF(160, 24));
        card->setCanResize(true);
        // The live card is stretched by the edge, which is made for it.
        card->setFaceShown(false);
        auto* edge = card->findChild<ResizeEdge*>();
        QVERIFY(edge);
        QVERIFY(!edge->barShown());
        card->setHeight(64);
        QVERIFY(edge->barShown());
        card->setHeight(24);
        QVERIFY(!edge->barShown());
        // A larger text makes a taller card compact.
        card->setHeight(40);
        QVERIFY(edge->barShown());
        card->setTextScale(1.5);
        QVERIFY(!edge->barShown());
        // An edge made on a card already tall draws its bar.
        auto* tall = new RestCard(window.contentItem());
        tall->setSize(QSizeF(160, 80));
        tall->setCanResize(true);
        tall->setFaceShown(false);
        QVERIFY(tall->findChild<ResizeEdge*>());
        QVERIFY(tall->findChild<ResizeEdge*>()->barShown());
    }
};

QTEST_MAIN(TestRestCardFace)
}  // namespace tst_RestCardFace
#include "tst_RestCardFace.moc"
