// The kit's "plenwick" icon draws the assistant's glyph from the first view on,
// also when the glyph is installed before anything has imported the kit (as the
// program does at launch): the first-run screens showed an empty tile.

#include "Views/Kit/KitTokens.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h"
#include "ViewsPluginImports.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace tst_AssistantGlyphInstall {
class TestAssistantGlyphInstall : public QObject {
    Q_OBJECT

private slots:
    void theIconDrawsTheGlyphWhenInstalledFirst() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        pk::installAssistantGlyph(engine);

        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Plenwick.Kit\nLucideIcon { name: \"plenwick\"; size: 16 }\n", QUrl());
        std::unique_ptr<QObject> icon(component.create());
        QVERIFY2(icon, qPrintable(component.errorString()));
        auto* item = qobject_cast<QQuickItem*>(icon.get());
        QVERIFY(item);
        // The glyph is made in the icon, not only promised.
        auto* glyph = item->property("glyph").value<QQuickItem*>();
        QVERIFY(glyph);
        QCOMPARE(glyph->parentItem(), item);
        QVERIFY(glyph->isVisible());
    }
};

QTEST_MAIN(TestAssistantGlyphInstall)
}  // namespace tst_AssistantGlyphInstall
#include "tst_AssistantGlyphInstall.moc"
