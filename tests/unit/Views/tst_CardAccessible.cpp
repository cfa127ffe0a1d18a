// A column's cards are drawn by one item, yet a screen reader finds each of
// them: the layer is a list whose children are the cards, each a button named
// by its title and time, at its place on screen, with a press.

#include "RestCardTests.h"
#include "Views/Calendar/CalendarView/Cards/CardLayer.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"
#include "Views/Calendar/CalendarView/Cards/RestCard.h"
#include "ViewsPluginImports.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

namespace tst_CardAccessible {
using namespace Qt::StringLiterals;
using restcardtests::makeCard;

class TestCardAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void theLayerListsItsCardsByTitleAndTimeAtTheirPlaces() {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* layer = new CardLayer(window.contentItem());
        layer->setPosition(QPointF(30, 20));
        layer->setSize(QSizeF(300, 360));
        const QList<QRectF> frames{{0, 40, 140, 90}, {150, 200, 140, 60}};
        QList<RestCard*> placed;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            RestCard* card = makeCard(engine, window, i == 0 ? u"Roadmap review"_s : u"Focus"_s, frames[i].size());
            QVERIFY(card);
            card->setParentItem(layer);
            card->setPosition(frames[i].topLeft());
            placed << card;
        }

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(layer);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), 2);
        // The cards' events run 10:00 to 11:30 (the fixture's).
        const QString time = cards::compactRange(QDateTime(QDate(2030, 5, 6), QTime(10, 0)),
                                                 QDateTime(QDate(2030, 5, 6), QTime(11, 30)));
        QVERIFY(!time.isEmpty());
        const QStringList names{u"Roadmap review, "_s + time, u"Focus, "_s + time};
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface* child = list->child(i);
            QVERIFY(child);
            QCOMPARE(child->role(), QAccessible::Button);
            QCOMPARE(child->text(QAccessible::Name), names[i]);
            const QPoint topLeft = window.mapToGlobal((QPointF(30, 20) + frames[i].topLeft()).toPoint());
            QCOMPARE(child->rect(), QRect(topLeft, frames[i].size().toSize()));
            QVERIFY(!child->state().invisible && !child->state().offscreen);
            QCOMPARE(child->parent(), list);
            QCOMPARE(list->indexOfChild(child), i);
            QVERIFY(child->actionInterface());
            QVERIFY(child->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        // Found under the pointer, as a screen reader's hit test asks.
        const QPoint inSecond = list->child(1)->rect().center();
        QCOMPARE(list->childAt(inSecond.x(), inSecond.y()), list->child(1));

        // A card scrolled out of the clipped grid is off screen; one that goes leaves the list.
        layer->setClip(true);
        placed[1]->setY(400);
        QVERIFY(list->child(1)->state().offscreen);
        delete placed[0];
        QCOMPARE(list->childCount(), 1);
        QCOMPARE(list->child(0)->text(QAccessible::Name), names[1]);
    }

    void aNameIsTheTitleThenTheTime_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("time");
        QTest::addColumn<QString>("name");
        QTest::newRow("event") << u"Standup"_s << std::optional<QString>(u"9:00 – 9:15"_s) << u"Standup, 9:00 – 9:15"_s;
        QTest::newRow("no time") << u"Write notes"_s << std::optional<QString>() << u"Write notes"_s;
        QTest::newRow("empty time") << u"Write notes"_s << std::optional<QString>(QString()) << u"Write notes"_s;
    }

    void aNameIsTheTitleThenTheTime() {
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, time);
        QFETCH(QString, name);
        QCOMPARE(cards::spokenName(title, time), name);
    }
};

QTEST_MAIN(TestCardAccessible)
}  // namespace tst_CardAccessible

#include "tst_CardAccessible.moc"
