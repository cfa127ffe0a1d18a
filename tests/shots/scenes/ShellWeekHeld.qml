import QtQuick
import Plenwick.Shots

// The fixture's week with the assistant holding Tuesday's focus block: the
// block drawn as held, and the toolbar's line counting it as focus.
ShellCalendar {
    mode: "week"
    Component.onCompleted: AssistantScene.holdEvent("Focus block")
    Component.onDestruction: AssistantScene.release()
}
