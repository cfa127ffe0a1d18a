#include "Scenes.h"

using namespace Qt::Literals::StringLiterals;

const QList<ShotScene>& shotScenes() {
    static const QList<ShotScene> scenes{
        {u"kit-gallery"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/KitGallery.qml"_s, {1440, 1340},
         u"Every colour token, font, icon, brand mark and the logo, with the glass buttons"_s},
    };
    return scenes;
}
