#include "Views/Main/Plenwick/PlenwickComponents/PlenwickGlyphInstall.h"

#include "Views/Kit/KitTokens.h"

#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace pk {

void installAssistantGlyph(QQmlEngine& engine) {
    auto* icons = engine.singletonInstance<IconTokens*>(qmlTypeId("Plenwick.Kit", 1, 0, "Icons"));
    if (!icons || icons->assistantGlyph()) return;
    auto* glyph = new QQmlComponent(&engine, QUrl(u"qrc:/qt/qml/Plenwick/Views/Main/Plenwick/PlenwickComponents/PlenwickGlyph.qml"_s),
                                    QQmlComponent::PreferSynchronous, icons);
    icons->setAssistantGlyph(glyph);
}

}  // namespace pk
