#include "Scenes.h"

using namespace Qt::Literals::StringLiterals;

const QList<ShotScene>& shotScenes() {
    static const QList<ShotScene> scenes{
        {u"kit-gallery"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/KitGallery.qml"_s, {1440, 1340},
         u"Every colour token, font, icon, brand mark and the logo, with the glass buttons"_s},
        {u"kit-controls"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/KitControls.qml"_s, {1440, 1180},
         u"The base, V8 and quiet buttons in every state, the glass kit controls, the modifiers and the elevations"_s},
        {u"kit-motion"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/KitMotionAndPopovers.qml"_s, {1140, 720},
         u"The popover kit on a card, the V8 tabs and initials, the indicators and the transitions held still"_s},
        {u"store-fixture"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/StoreFixture.qml"_s, {1140, 800},
         u"What the fixture store holds, read from Store: the user, the moment, the week's events and the tasks"_s},
    };
    return scenes;
}
