// A column's holder draws the texts of the resting cards whose look it keeps
// (unnested, apart from the others of their depth, inside their boxes) over
// them all, so texts of one look share their draws across the cards; the
// window looks as it does when each card draws its own, a card that moves
// takes its texts along, and one let go draws its own again. On the default
// renderer, whose batches the holder is for.

#include "RestCardTests.h"
#include "Views/Calendar/CalendarView/Cards/RestCard.h"
#include "ViewsPluginImports.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QtQuick/private/qquickitem_p.h>

namespace tst_RestCardTexts {
using namespace Qt::StringLiterals;
using restcardtests::geometryNodes;
using restcardtests::makeCard;

class TestRestCardTexts : public QObject {
    Q_OBJECT

private slots:
    void aColumnDrawsTheTextsOfCardsApartOverThemAll_data() {
        QTest::addColumn<QList<QRectF>>("frames");
        QTest::addColumn<QList<int>>("depths");
        QTest::addColumn<QList<bool>>("taken");
        QTest::newRow("side by side") << QList<QRectF>{{10, 10, 120, 80}, {140, 10, 120, 80}} << QList<int>{0, 0}
                                      << QList<bool>{true, true};
        QTest::newRow("overlapping") << QList<QRectF>{{10, 10, 120, 80}, {60, 40, 120, 80}} << QList<int>{0, 0}
                                     << QList<bool>{false, false};
        QTest::newRow("nested over its parent")
            << QList<QRectF>{{10, 10, 200, 140}, {40, 60, 150, 60}} << QList<int>{0, 1} << QList<bool>{true, false};
        QTest::newRow("a line reaching out of its card")
            << QList<QRectF>{{10, 10, 120, 80}, {140, 10, 120, 12}} << QList<int>{0, 0} << QList<bool>{true, false};
    }

    void aColumnDrawsTheTextsOfCardsApartOverThemAll() {
        QFETCH(QList<QRectF>, frames);
        QFETCH(QList<int>, depths);
        QFETCH(QList<bool>, taken);
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(300, 200);
        window.setColor(Qt::white);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<RestCard*> cards;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            RestCard* card = makeCard(engine, window, u"Design review %1"_s.arg(i), frames[i].size());
            QVERIFY(card);
            card->setPosition(frames[i].topLeft());
            card->setDepth(depths[i]);
            cards << card;
        }
        const QImage own = window.grabWindow();
        QList<int> ownNodes;
        for (RestCard* card : cards) ownNodes << geometryNodes(QQuickItemPrivate::get(card)->paintNode);

        auto* holder = new RestCardTexts(cards, window.contentItem());
        for (RestCard* card : cards) card->setTextsHolder(holder);
        QCOMPARE(window.grabWindow(), own);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const int nodes = geometryNodes(QQuickItemPrivate::get(cards[i])->paintNode);
            QVERIFY2(taken[i] ? nodes < ownNodes[i] : nodes == ownNodes[i], qPrintable(QString::number(i)));
        }
        QCOMPARE(geometryNodes(QQuickItemPrivate::get(holder)->paintNode) > 0, taken.contains(true));

        // A card that moves takes its texts along, and one let go draws its own again.
        cards[0]->setX(cards[0]->x() + 3);
        const QImage moved = window.grabWindow();
        for (RestCard* card : cards) card->setTextsHolder(nullptr);
        QCOMPARE(window.grabWindow(), moved);
        QCOMPARE(geometryNodes(QQuickItemPrivate::get(cards[0])->paintNode), ownNodes[0]);
        QCOMPARE(geometryNodes(QQuickItemPrivate::get(holder)->paintNode), 0);
    }
};

QTEST_MAIN(TestRestCardTexts)
}  // namespace tst_RestCardTexts
#include "tst_RestCardTexts.moc"
