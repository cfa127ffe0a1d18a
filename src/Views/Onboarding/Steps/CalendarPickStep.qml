import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first run's calendar pick (CalendarPickStep, "Which ones should Plenwick
// watch?"): every calendar of every account, grouped by account, each with its
// switch. Calendars others share with the user start off on the accounts
// connected in this run. The list takes the keyboard: arrows move the cursor,
// space switches its row, Return continues. The rules are CalendarPickModel's.
Item {
    id: root
    objectName: "calendarPickStep"

    property OnboardingNav nav: null
    property var defaultsFor: []
    property var continueAction: null
    readonly property alias model: pick

    CalendarPickModel {
        id: pick
        store: Store
        defaultsFor: root.defaultsFor
        listFocused: list.activeFocus
    }

    Component.onCompleted: {
        pick.show()
        Qt.callLater(() => list.forceActiveFocus())
    }

    OBFooterLeft {
        id: backSlot
        kind: OBFooterLeft.Back
        action: () => { if (root.nav) root.nav.back() }
    }
    OBFooterPrimary {
        id: continueButton
        title: qsTr("Continue")
        isDefault: true
        action: () => { if (root.continueAction) root.continueAction() }
    }

    OBScreen {
        anchors.fill: parent
        leftSlot: root.nav && root.nav.canGoBack ? backSlot : null
        primary: continueButton

        Column {
            width: root.width
            spacing: 28

            OBHeader {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 480
                title: qsTr("Which ones should Plenwick watch?")
                titleSize: 36
                titleLineHeight: 36
                order: 0
            }

            OBEnter {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 456
                order: 1
                rise: 14

                Column {
                    width: 456
                    spacing: 10

                    // The loading block and the list fade into one another.
                    Item {
                        width: 456
                        height: pick.loading ? 160 : list.height
                        Behavior on height { MotionSpring { curve: V8.motion.glide } }

                        Column {
                            objectName: "findingCalendars"
                            anchors.centerIn: parent
                            spacing: 12
                            opacity: pick.loading ? 1 : 0
                            visible: opacity > 0
                            Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
                            PulseDots {
                                anchors.horizontalCenter: parent.horizontalCenter
                                active: pick.loading
                                color: OB.ink3
                                dot: 6
                                period: 1.05
                            }
                            Text {
                                text: qsTr("Finding your calendars\u2026")
                                font: Fonts.ui(13)
                                color: OB.ink2
                            }
                        }

                        Flickable {
                            id: list
                            objectName: "calendarList"
                            width: 456
                            height: Math.min(contentHeight, 360)
                            contentWidth: width
                            contentHeight: rows.implicitHeight + 6 + 12
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            activeFocusOnTab: true
                            opacity: pick.loading ? 0 : 1
                            visible: opacity > 0
                            Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }

                            Keys.onPressed: event => {
                                if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                                    root.bringIntoView(pick.move(event.key === Qt.Key_Down ? 1 : -1))
                                    event.accepted = true
                                } else if (event.key === Qt.Key_Space && event.modifiers === Qt.NoModifier) {
                                    event.accepted = pick.space()
                                    if (event.accepted) root.bringIntoView(pick.cursor)
                                }
                            }

                            SpringAnimation {
                                id: glide
                                target: list
                                property: "contentY"
                                spring: V8.motion.glide.spring
                                damping: V8.motion.glide.damping
                                epsilon: Motion.epsilonPixels
                            }

                            Column {
                                id: rows
                                x: 8
                                y: 6
                                width: list.width - 16
                                spacing: 10

                                Repeater {
                                    id: repeater
                                    model: pick.rows
                                    delegate: Loader {
                                        id: entry
                                        required property string key
                                        required property calendarPickLine item
                                        width: rows.width
                                        sourceComponent: item.kind === PickRow.Heading ? heading : calendarRow
                                        Component {
                                            id: heading
                                            Text {
                                                objectName: "accountHeading"
                                                width: rows.width
                                                leftPadding: 4
                                                topPadding: entry.item.first ? 0 : 8
                                                text: entry.item.email
                                                font: Fonts.ui(12, Font.Medium)
                                                color: OB.ink3
                                                elide: Text.ElideMiddle
                                                maximumLineCount: 1
                                                textFormat: Text.PlainText
                                            }
                                        }
                                        Component {
                                            id: calendarRow
                                            V8Reveal {
                                                width: rows.width
                                                delay: entry.item.revealDelay
                                                rise: 6
                                                blur: 6
                                                CalendarPickRow {
                                                    objectName: "calendarPick:" + entry.item.title
                                                    width: rows.width
                                                    row: entry.item
                                                    isCursor: pick.cursor === entry.key && pick.listFocused
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }

                    OBNote {
                        objectName: "sharedNote"
                        visible: pick.showsSharedNote
                        x: 4
                        width: 440
                        icon: "info"
                        text: qsTr("Calendars shared with you start off. Turn on any you want Plenwick to see.")
                    }
                }
            }
        }
    }

    // Scrolls the list only as far as needed to show the row of `key`.
    function bringIntoView(key) {
        if (key === "") return
        for (let i = 0; i < repeater.count; ++i) {
            const entry = repeater.itemAt(i)
            if (!entry || entry.key !== key) continue
            const top = entry.y + rows.y
            const bottom = top + entry.height
            let target = list.contentY
            if (top < list.contentY) target = top - 6
            else if (bottom > list.contentY + list.height) target = bottom - list.height + 12
            target = Math.max(0, Math.min(target, list.contentHeight - list.height))
            if (target === list.contentY) return
            glide.to = target
            glide.restart()
            return
        }
    }

    // One calendar: its colour, its name, its badge and its switch; a click switches it.
    component CalendarPickRow: KitButton {
        id: rowButton
        required property calendarPickLine row
        property bool isCursor: false

        implicitHeight: card.implicitHeight
        focusPolicy: Qt.NoFocus
        Accessible.name: row.name
        Accessible.description: row.isOn ? qsTr("On") : qsTr("Off")
        Accessible.checkable: true
        Accessible.checked: row.isOn
        Accessible.selected: row.isOn
        onHoveredChanged: if (hovered) pick.hover(row.key)
        onClicked: pick.click(row.key)

        background: null
        contentItem: OBOptionCard {
            id: card
            width: rowButton.width
            selected: false
            hovering: rowButton.isCursor
            cornerRadius: 12

            Rectangle {
                implicitWidth: 12
                implicitHeight: 12
                radius: 3
                color: rowButton.row.isOn ? Palettes.resolved(rowButton.row.palette, Theme.dark).solid : OB.line
                antialiasing: true
                Behavior on color { ColorAnimation { duration: V8.motion.snap.duration; easing.type: Easing.OutCubic } }
            }
            OBOptionText { title: rowButton.row.title }
            Rectangle {
                visible: rowButton.row.badge !== ""
                implicitWidth: badgeText.implicitWidth + 14
                implicitHeight: badgeText.implicitHeight + 4
                radius: 5
                color: OB.well
                antialiasing: true
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: rowButton.row.badge
                    font: Fonts.ui(11, Font.Medium)
                    color: OB.ink3
                    textFormat: Text.PlainText
                }
            }
            OBToggle { isOn: rowButton.row.isOn }
        }
    }
}
