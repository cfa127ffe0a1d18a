import QtQuick
import Plenwick.Shots

// The fixture's week with the assistant holding Tuesday's focus block and a
// scheduled task: both drawn as held, and the toolbar's line counting the
// block as focus.
ShellCalendar {
    mode: "week"
    Component.onCompleted: {
        AssistantScene.holdEvent("Focus block")
        AssistantScene.holdTask("Prepare the demo")
    }
    Component.onDestruction: AssistantScene.release()
}
