/*
 * Holds two constant tables: the scenes with their QML source, size, description and drawing
 * conditions, and the scenes that also serve as product pictures. They are linked by name alone,
 * so a scene named in the second has to exist under the same spelling in the first. Both are built
 * on the first call and returned by reference, so callers share one copy and need not keep their
 * own.
 */
#include "Scenes.h"

using namespace Qt::Literals::StringLiterals;

// The name identifies a scene, not its source: shell-rail-open and shell-sidebar both load
// ShellRailOpen.qml, and it is the store kind outlookToReconnect on the second that sets their
// pictures apart. A new row therefore needs a name of its own but may reuse a QML file with
// another store, size or motion setting.
const QList<ShotScene>& shotScenes() {
    // Rows fill ShotScene by position: name, source, size, description, settle time, reduced
    // motion, store. Trailing values may be left off but not skipped. store-fixture stops at the
    // description and so gets 0 ms, full motion and the fixture store, while signin has to spell
    // out 2200 and false to reach signedOut. A field inserted in the middle of the struct would
    // shift the values of the longer rows. The signed-out-panel and signed-out-settings rows name
    // no store kind, so they are drawn over the fixture store.
    static const QList<ShotScene> scenes{
        {u"kit-gallery"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/KitGallery.qml"_s, {1440, 1340},
         u"Every colour token, font, icon, brand mark and the logo, with the glass buttons"_s},
        {u"kit-controls"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/KitControls.qml"_s, {1440, 1180},
         u"The base, V8 and quiet buttons in every state, the glass kit controls, the modifiers and the elevations"_s},
        {u"kit-motion"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/KitMotionAndPopovers.qml"_s, {1140, 720},
         u"The popover kit on a card, the V8 tabs and initials, the indicators and the transitions held still"_s},
        {u"store-fixture"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/StoreFixture.qml"_s, {1140, 800},
         u"What the fixture store holds, read from Store: the user, the moment, the week's events and the tasks"_s},
        {u"onboarding-kit"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/OnboardingKit.qml"_s, {1440, 1120},
         u"The first-run palette, type, buttons, cards, chips, toggles, footer pieces, the sign-in chrome and the product mark"_s,
         1200},
        {u"signin"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/SignIn.qml"_s, {1400, 880},
         u"The sign-in form over the first-run backdrop, with the product pictures"_s, 2200, false, ShotScene::StoreKind::signedOut},
        {u"signin-error"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/SignInError.qml"_s, {1400, 880},
         u"A sign-in refused by the server: the error line under the cards"_s, 2600, false, ShotScene::StoreKind::signedOut},
        {u"signup"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/SignUp.qml"_s, {1400, 880},
         u"Account creation with the e-mail card open, a name, an address and a short password"_s, 2200, false, ShotScene::StoreKind::signedOut},
        {u"reset-link"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/ResetLink.qml"_s, {1400, 880},
         u"The first reset-link step with the address carried over"_s, 2200, false, ShotScene::StoreKind::signedOut},
        {u"reset-sent"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/ResetSent.qml"_s, {1400, 880},
         u"The reset link requested: \"Check your email\""_s, 2600, false, ShotScene::StoreKind::signedOut},
        {u"signed-out-panel"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/SignedOutPanel.qml"_s, {360, 300},
         u"The menu-bar panel's signed-out placeholder (compact)"_s, 600},
        {u"signed-out-settings"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/SignedOutSettings.qml"_s, {1100, 760},
         u"The settings window's signed-out placeholder (roomy) over the halftone field"_s, 1200},
        {u"welcome-curtain"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/WelcomeCurtain.qml"_s, {1400, 880},
         u"The welcome curtain assembled, its name half filled while the data loads"_s, 2400},
        {u"ribbon-backdrop"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/RibbonBackdrop.qml"_s, {1400, 880},
         u"The first-run floor where the halftone field cannot run: the baked ribbon"_s, 1500, true},
        {u"shell"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/Shell.qml"_s, {1400, 880},
         u"The main window's shell on the fixture with the rail collapsed: window buttons, rail, menu button; no page is built yet"_s,
         1500},
        {u"shell-rail-open"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/ShellRailOpen.qml"_s, {1400, 880},
         u"The shell with the rail open: wordmark, search field, the calendars list of the one account, status and account row"_s,
         1500},
        {u"shell-sidebar"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/ShellRailOpen.qml"_s, {1400, 880},
         u"The open rail's calendars list with a Google and an Outlook account, the Outlook one asking to be reconnected"_s,
         1500, false, ShotScene::StoreKind::outlookToReconnect},
        {u"showcase-week"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/ShowcaseWeek.qml"_s, {1280, 800},
         u"The product picture of the week beside the sign-in form, from the fixture"_s, 300, true},
        {u"showcase-assistant"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/ShowcaseAssistant.qml"_s, {600, 1349},
         u"The product picture of the assistant beside the sign-in form, from the fixture"_s, 300, true},
        {u"cards-week"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/CardsWeek.qml"_s, {880, 420},
         u"Event and task cards as the week draws them: a meeting with its join button, waiting, declined, cancelled, held, short, tasks"_s,
         600},
        {u"cards-day"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/CardsDay.qml"_s, {920, 560},
         u"Event and task cards as the day view draws them, with detail lines, the assistant's notes and the join button's name"_s,
         600},
        {u"task-detail"_s, u"qrc:/qt/qml/Plenwick/Shots/scenes/TaskDetail.qml"_s, {1000, 760},
         u"The task detail card of a Linear task with markdown notes (popover), and of a scheduled task (sheet)"_s, 800},
    };
    return scenes;
}

const QList<ShowcasePicture>& showcasePictures() {
    // The scene comes first and the picture second, so showcase-week is drawn as
    // onboarding-product-week. The compiler cannot check the first column: renaming a scene in
    // shotScenes() means renaming it here too. Both scenes are listed there with reduced motion
    // and a 300 ms settle time.
    static const QList<ShowcasePicture> pictures{
        {u"showcase-week"_s, u"onboarding-product-week"_s},
        {u"showcase-assistant"_s, u"onboarding-product-plenwick"_s},
    };
    return pictures;
}
