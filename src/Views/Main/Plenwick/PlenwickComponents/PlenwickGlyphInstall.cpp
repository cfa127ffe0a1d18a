#include "Views/Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h"

#include "Views/Kit/KitTokens.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace pk {

void installAssistantGlyph(QQmlEngine& engine) {
    // The kit's types are registered when the module is first imported: before any
    // view has, the singleton's type is not known yet, so import the module here.
    if (qmlTypeId("Plenwick.Kit", 1, 0, "Icons") < 0) {
        QQmlComponent importer(&engine);
        importer.setData("import Plenwick.Kit\nQtObject {}\n", QUrl());
        if (!importer.isReady())
            qWarning("The kit's module could not be imported: %s", qUtf8Printable(importer.errorString()));
    }
    auto* icons = engine.singletonInstance<IconTokens*>(qmlTypeId("Plenwick.Kit", 1, 0, "Icons"));
    if (!icons || icons->assistantGlyph()) return;
    auto* glyph = new QQmlComponent(
        &engine, QUrl(u"qrc:/qt/qml/Plenwick/Views/Main/Plenwick/PlenwickComponents/PlenwickGlyph.qml"_s),
        QQmlComponent::PreferSynchronous, icons);
    icons->setAssistantGlyph(glyph);
}

}  // namespace pk
