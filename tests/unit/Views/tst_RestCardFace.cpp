// A resting card's face lets go of its texts' layouts once drawn, and still
// draws the same texts when its nodes are made anew without a new layout (the
// card taken out of its window and put back).

#include "Views/Calendar/CalendarView/Cards.h"
#include "Views/Calendar/CalendarView/RestCard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuick/private/qquickitem_p.h>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

using namespace Qt::StringLiterals;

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

        CalendarEvent event;
        event.id = u"face"_s;
        event.title = u"Quarterly planning review with the design team"_s;
        event.start = QDateTime(QDate(2030, 5, 6), QTime(10, 0));
        event.end = event.start.addSecs(90 * 60);
        event.status = u"confirmed"_s;
        auto* card = new RestCard(window.contentItem());
        // The card rules come with the views' module.
        QQmlComponent module(&engine);
        module.setData("import QtQuick\nimport Plenwick.Views\nItem {}", QUrl());
        std::unique_ptr<QObject> imported(module.create());
        QVERIFY2(imported, qPrintable(module.errorString()));
        QVERIFY(Cards::of(&engine));
        card->setCards(Cards::of(&engine));
        card->setBlock(GridBlock(event));
        card->setNow(QDateTime(QDate(2030, 5, 6), QTime(8, 0)));
        card->setPosition(QPointF(10, 10));
        card->setSize(QSizeF(120, 80));
        card->layoutFace();

        const QImage before = window.grabWindow();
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

private:
    static int geometryNodes(const QSGNode* node) {
        if (!node) return 0;
        int count = node->type() == QSGNode::GeometryNodeType ? 1 : 0;
        for (const QSGNode* child = node->firstChild(); child; child = child->nextSibling())
            count += geometryNodes(child);
        return count;
    }
};

QTEST_MAIN(TestRestCardFace)
#include "tst_RestCardFace.moc"
