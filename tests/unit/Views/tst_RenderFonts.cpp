// The fonts a window's render thread loads ahead of the first frame that shows
// them: every text's font under an item, each once.

#include "Views/Main/RenderFonts.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace tst_RenderFonts {
namespace {

std::unique_ptr<QQuickItem> make(QQmlEngine& engine, const QByteArray& body) {
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem {\n" + body + "\n}\n", QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.create());
    if (!item) qWarning() << component.errorString();
    return std::unique_ptr<QQuickItem>(item);
}

// "14/600" for a 14-pixel font of weight 600, in the order found.
QStringList sizes(const QList<QFont>& fonts) {
    QStringList out;
    for (const QFont& font : fonts) out << QStringLiteral("%1/%2").arg(font.pixelSize()).arg(font.weight());
    return out;
}

}  // namespace

class TestRenderFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void fontsUnder_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no texts") << QByteArray("Rectangle { width: 10; height: 10 }") << QStringList();
        QTest::newRow("the same font once")
            << QByteArray("Text { font.pixelSize: 12 } Text { font.pixelSize: 12; text: \"b\" }")
            << QStringList{"12/400"};
        QTest::newRow("in tree order, nested")
            << QByteArray(
                   "Text { font.pixelSize: 12 } Item { Item { Text { font.pixelSize: 14; font.weight: 600 } } }"
                   " Text { font.pixelSize: 9 }")
            << QStringList{"12/400", "14/600", "9/400"};
        QTest::newRow("inputs and editors")
            << QByteArray("TextInput { font.pixelSize: 13 } TextEdit { font.pixelSize: 15 }")
            << QStringList{"13/400", "15/400"};
        // Shown by the time the frame is laid out, often.
        QTest::newRow("hidden texts count")
            << QByteArray(
                   "Text { visible: false; font.pixelSize: 20 } Item { visible: false; Text { font.pixelSize: 11 } }")
            << QStringList{"20/400", "11/400"};
    }
    void fontsUnder() {
        QFETCH(QByteArray, body);
        QQmlEngine engine;
        const std::unique_ptr<QQuickItem> root = make(engine, body);
        QVERIFY(root);
        QTEST(sizes(RenderFonts::fontsUnder(root.get())), "expected");
    }

    void theRootItselfCounts() {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nText { font.pixelSize: 17 }\n", QUrl());
        const std::unique_ptr<QObject> text(component.create());
        QCOMPARE(sizes(RenderFonts::fontsUnder(qobject_cast<QQuickItem*>(text.get()))), QStringList{"17/400"});
        QVERIFY(RenderFonts::fontsUnder(nullptr).isEmpty());
    }

    // Without a window on screen there is no render thread to load them on; with
    // one, the load waits for the events in hand and leaves the texts as they are.
    void preloadIsSafeWithAndWithoutAWindow() {
        QQmlEngine engine;
        RenderFonts fonts;
        fonts.preload(nullptr);
        const std::unique_ptr<QQuickItem> loose = make(engine, "Text { font.pixelSize: 12; text: \"a\" }");
        fonts.preload(loose.get());

        QQuickWindow window;
        window.resize(200, 100);
        const std::unique_ptr<QQuickItem> shown = make(engine, "Text { font.pixelSize: 12; text: \"a\" }");
        shown->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QFont before = shown->childItems().first()->property("font").value<QFont>();
        fonts.preload(shown.get());
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(shown->childItems().first()->property("font").value<QFont>(), before);

        // The item may go before the load runs.
        std::unique_ptr<QQuickItem> going = make(engine, "Text { font.pixelSize: 16; text: \"b\" }");
        going->setParentItem(window.contentItem());
        fonts.preload(going.get());
        going.reset();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestRenderFonts)
}  // namespace tst_RenderFonts
#include "tst_RenderFonts.moc"
