import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The top of the Today page: the date, a large greeting and the day in one
// sentence, each rising into place in turn. The right button offers to ask
// the assistant or to show today in the calendar.
Item {
    id: greeting
    objectName: "todayGreeting"

    required property TodayModel model
    readonly property ShellState shell: ShellLink.shell

    implicitHeight: lines.implicitHeight

    MouseArea {
        objectName: "greetingArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: menu.popup()
    }

    Column {
        id: lines
        width: parent.width
        spacing: 12

        V8Reveal {
            width: parent.width
            height: 17
            delay: 0
            rise: 8
            blur: 6
            Text {
                objectName: "dateLine"
                width: parent.width
                height: 17
                text: greeting.model.dateLine
                textFormat: Text.PlainText
                font: CalendarShell.tracked(Fonts.ui(13, Font.Medium), 0.2)
                color: V8.ink3
            }
        }
        V8Reveal {
            width: parent.width
            height: 46
            delay: 0.035
            rise: 10
            blur: 6
            Text {
                id: salutation
                objectName: "greetingText"
                width: parent.width
                height: 46
                text: greeting.model.greeting
                textFormat: Text.PlainText
                font: CalendarShell.tracked(Fonts.serif(46), -0.8)
                color: V8.ink
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 1
                // Long names shrink the line to 0.6 of its size before it is cut short.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(Fonts.pixelSize(font) * 0.6)
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        V8Reveal {
            width: parent.width
            height: lede.implicitHeight
            delay: 0.07
            rise: 8
            blur: 6
            // A change of the sentence cross-fades.
            Item {
                id: lede
                objectName: "lede"
                property string shown: ""
                property string previous: ""
                property real progress: 1
                readonly property string text: greeting.model.lede
                width: parent.width
                implicitHeight: current.implicitHeight
                Component.onCompleted: shown = text
                onTextChanged: {
                    if (text === shown) return
                    previous = shown
                    shown = text
                    progress = 0
                    fade.run(1, Motion.reduceMotion ? Motion.fade : V8.motion.glide)
                }
                CurveAnimation { id: fade; target: lede; propertyName: "progress"; epsilon: Motion.epsilonOpacity }

                component LedeText: Text {
                    width: lede.width
                    textFormat: Text.PlainText
                    font: Fonts.ui(16)
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.ceil(metrics.height + 3.2)
                    color: V8.ink2
                    wrapMode: Text.Wrap
                }
                FontMetrics { id: metrics; font: Fonts.ui(16) }
                LedeText {
                    visible: lede.progress < 1
                    opacity: 1 - lede.progress
                    text: lede.previous
                }
                LedeText {
                    id: current
                    objectName: "ledeText"
                    opacity: lede.progress
                    text: lede.shown
                }
            }
        }
    }

    KitMenu {
        id: menu
        objectName: "greetingMenu"
        KitMenuItem {
            objectName: "askItem"
            text: "Ask Plenwick"
            enabled: greeting.model.canAsk
            onTriggered: greeting.model.ask(greeting.shell)
        }
        KitMenuItem {
            objectName: "openTodayItem"
            text: "Open today in the calendar"
            onTriggered: greeting.model.openToday(greeting.shell)
        }
    }
}
