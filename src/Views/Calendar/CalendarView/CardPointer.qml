import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The pointer on a calendar card, under the card's content: a click (told from
// a double click on the desktop's interval), a secondary click for the menu,
// and, on a card that can be moved, a press that travels past the drag
// threshold, which is a drag and no click. It takes the press, so cards lying
// under this one and the empty grid below never see it; the card's own buttons
// lie above it and keep their clicks.
MouseArea {
    id: area

    // A drag may start from this card.
    property bool draggable: false
    readonly property bool carrying: tracker.carrying
    property point pressPoint

    signal singleClick()
    signal doubleClick()
    signal menuRequested(real x, real y)
    // Positions in this area's coordinates; `press` is where the drag was grabbed.
    signal dragStarted(point press, point at)
    signal dragMoved(point at)
    signal dragEnded()

    anchors.fill: parent
    z: -1
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    // The grid does not scroll away under a card being carried.
    preventStealing: true

    CardPressTracker { id: tracker }
    ClickCounterEngine { id: clicks }

    onPressed: (mouse) => {
        pressPoint = Qt.point(mouse.x, mouse.y)
        tracker.press(mouse.x, mouse.y, mouse.button === Qt.RightButton)
    }
    onPositionChanged: (mouse) => {
        if (!pressed)
            return
        const step = tracker.move(mouse.x, mouse.y, area.draggable)
        if (step === CardPressTracker.BeginDrag)
            area.dragStarted(area.pressPoint, Qt.point(mouse.x, mouse.y))
        if (step !== CardPressTracker.None)
            area.dragMoved(Qt.point(mouse.x, mouse.y))
    }
    onReleased: (mouse) => {
        switch (tracker.release()) {
        case CardPressTracker.Click:
            if (clicks.click()) area.doubleClick(); else area.singleClick()
            break
        case CardPressTracker.Menu:
            area.menuRequested(mouse.x, mouse.y)
            break
        case CardPressTracker.EndDrag:
            area.dragEnded()
            break
        }
    }
    onCanceled: if (tracker.cancel()) area.dragEnded()
}
