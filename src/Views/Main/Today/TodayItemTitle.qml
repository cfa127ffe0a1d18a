import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A Today row's title: one line that keeps to the room it is given. With a
// `help` text the pointer resting on it shows that text (an event's title as
// written, before the user's own names were taken out of it).
Text {
    id: title

    property string help: ""

    textFormat: Text.PlainText
    font: CalendarShell.tracked(Fonts.ui(16, Font.Medium), -0.1)
    color: V8.ink
    elide: Text.ElideRight
    maximumLineCount: 1

    HoverHandler { id: pointer; enabled: title.help !== "" }
    QQC2.ToolTip.visible: pointer.hovered && title.help !== ""
    QQC2.ToolTip.delay: 700
    QQC2.ToolTip.text: title.help
}
