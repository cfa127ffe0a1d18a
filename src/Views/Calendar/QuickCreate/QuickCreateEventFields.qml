import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Controls.Basic as B
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The quick-create card's rows for an event: the guests with their free/busy
// state, the video call and the calendar.
Column {
    id: eventRows
    required property QuickCreateCardState cardState
    // The card is made and shrinking away: its fields take no more edits.
    property bool closing: false
    width: parent.width
    V8FieldRow {
        icon: "users"
        minHeight: 42
        rule: true
        Flow {
            width: parent.width - (freeStatus.visible ? freeStatus.implicitWidth + 8 : 0)
            spacing: 12
            Repeater {
                model: eventRows.cardState.guests
                delegate: Item {
                    id: chipBox
                    required property qcPerson modelData
                    width: chip.width
                    height: chip.height
                    Row {
                        id: chip
                        readonly property qcPerson modelData: chipBox.modelData
                        objectName: "guestChip:" + modelData.email.toLowerCase()
                        readonly property bool hovered: chipHover.hovered
                        spacing: 8
                        height: 22
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.displayName
                        Accessible.description: modelData.email
                        HoverHandler { id: chipHover }
                        QQC2.ToolTip.visible: chipHover.hovered && !removeHover.hovered
                        QQC2.ToolTip.text: modelData.email
                        QQC2.ToolTip.delay: 600
                        V8Initials { name: chip.modelData.name; email: chip.modelData.email; size: 22 }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.modelData.displayName
                            font: Fonts.ui(13)
                            color: V8.ink
                        }
                        // Remove: only while the pointer is over the chip.
                        MouseArea {
                            objectName: "removeGuest"
                            width: 14; height: 22
                            visible: opacity > 0
                            opacity: chip.hovered ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: V8.motion.hover.duration } }
                            onClicked: eventRows.cardState.removeGuest(chip.modelData.email)
                            HoverHandler { id: removeHover }
                            QQC2.ToolTip.visible: removeHover.hovered
                            QQC2.ToolTip.text: "Remove " + chip.modelData.displayName
                            QQC2.ToolTip.delay: 600
                            LucideIcon { anchors.centerIn: parent; name: "x"; size: 11; color: V8.ink3 }
                        }
                    }
                    // The chip's remove button for a screen reader, there whether or
                    // not the pointer has brought it out.
                    Item {
                        anchors.fill: parent
                        Accessible.role: Accessible.Button
                        Accessible.name: "Remove " + chipBox.modelData.displayName
                        Accessible.onPressAction: eventRows.cardState.removeGuest(chipBox.modelData.email)
                    }
                }
            }
            Item {
                width: Math.max(90, peopleField.implicitWidth)
                height: 22
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: peopleField.text.length === 0
                    text: eventRows.cardState.guests.length === 0 ? "Add people" : "Add more"
                    font: Fonts.ui(13)
                    color: V8.ink3
                }
                TextInput {
                    id: peopleField
                    objectName: "quickCreatePeople"
                    anchors.fill: parent
                    Accessible.role: Accessible.EditableText
                    Accessible.name: eventRows.cardState.guests.length === 0 ? "Add people" : "Add more"
                    verticalAlignment: TextInput.AlignVCenter
                    text: eventRows.cardState.peopleQuery
                    readOnly: eventRows.closing
                    onTextEdited: eventRows.cardState.peopleQuery = text
                    font: Fonts.ui(13)
                    color: V8.ink
                    Keys.onReturnPressed: (event) => {
                        if (event.modifiers & Qt.ControlModifier)
                            event.accepted = eventRows.cardState.handleKey(event.key, event.text, event.modifiers, true)
                        else {
                            eventRows.cardState.submitPeople()
                            event.accepted = true
                        }
                    }
                    Keys.onDownPressed: (event) => { eventRows.cardState.moveHighlight(1); event.accepted = true }
                    Keys.onUpPressed: (event) => { eventRows.cardState.moveHighlight(-1); event.accepted = true }
                    Keys.onTabPressed: (event) => { event.accepted = eventRows.cardState.tabPeople() }
                    Connections {
                        target: eventRows.cardState
                        function onFocusPeople() { peopleField.forceActiveFocus() }
                    }
                }
            }
        }
        // The guests' free/busy summary beside the chips.
        Row {
            id: freeStatus
            objectName: "freeStatus"
            visible: eventRows.cardState.freeStatus !== ""
            Accessible.role: Accessible.StaticText
            Accessible.name: eventRows.cardState.freeStatus
            anchors.top: parent.top
            anchors.topMargin: 4
            anchors.right: parent.right
            spacing: 5
            readonly property color dotColor: eventRows.cardState.freeTone === QCFreeTone.Danger ? V8.danger
                                             : eventRows.cardState.freeTone === QCFreeTone.Free ? V8.sage.bar : V8.ink3
            readonly property color textColor: eventRows.cardState.freeTone === QCFreeTone.Danger ? V8.danger
                                              : eventRows.cardState.freeTone === QCFreeTone.Free ? V8.sage.ink : V8.ink3
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6; height: 6; radius: 3
                color: freeStatus.dotColor
            }
            Text {
                id: freeText
                objectName: "freeStatusText"
                text: eventRows.cardState.freeStatus
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: freeStatus.textColor
                // A changed summary fades in over the last.
                onTextChanged: if (text !== "") freeFade.restart()
                NumberAnimation {
                    id: freeFade
                    target: freeText
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 180
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
    Column {
        visible: eventRows.cardState.suggestions.length > 0 && (peopleField.activeFocus || eventRows.cardState.peopleQuery.trim() !== "")
        leftPadding: 35
        rightPadding: 8
        bottomPadding: 6
        Repeater {
            model: eventRows.cardState.suggestions
            delegate: Rectangle {
                id: suggestion
                required property qcPerson modelData
                required property int index
                readonly property bool lit: index === eventRows.cardState.highlighted
                objectName: "suggestion:" + modelData.email.toLowerCase()
                width: 400 - 43
                height: 30
                radius: 7
                color: lit ? V8.lineSoft : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.spoken
                Accessible.selected: lit
                Accessible.onPressAction: eventRows.cardState.addSuggestion(suggestion.index)
                // Initials, the name, the address (cut in the middle), then at
                // the right the guest's free/busy dot and, when lit, Return.
                Row {
                    id: suggestionText
                    x: 8
                    spacing: 8
                    width: trailing.x - 4 - x
                    anchors.verticalCenter: parent.verticalCenter
                    V8Initials { id: initials; name: suggestion.modelData.name; email: suggestion.modelData.email; size: 20 }
                    Text {
                        id: suggestionName
                        visible: suggestion.modelData.hasName
                        width: Math.min(implicitWidth, suggestionText.width - initials.width - 8)
                        text: suggestion.modelData.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "suggestionEmail"
                        width: Math.max(0, Math.min(implicitWidth, suggestionText.width - initials.width - 8
                                                    - (suggestionName.visible ? suggestionName.width + 8 : 0)))
                        text: suggestion.modelData.email
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font: Fonts.ui(12)
                        color: suggestion.modelData.hasName ? V8.ink3 : V8.ink
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    AvailabilityDot {
                        objectName: "suggestionDot"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: suggestion.modelData.availability !== GuestAvailability.None
                        availability: suggestion.modelData.availability
                    }
                    Text {
                        objectName: "suggestionReturn"
                        visible: suggestion.lit
                        anchors.verticalCenter: parent.verticalCenter
                        text: "⏎"
                        font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
                        color: V8.ink3
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onEntered: eventRows.cardState.highlight(suggestion.index)
                    onClicked: eventRows.cardState.addSuggestion(suggestion.index)
                }
                QQC2.ToolTip.visible: suggestionHover.hovered
                QQC2.ToolTip.text: suggestion.modelData.email
                QQC2.ToolTip.delay: 600
                HoverHandler { id: suggestionHover }
            }
        }
    }
    V8FieldRow {
        visible: eventRows.cardState.meetingLine !== ""
        icon: "video"
        minHeight: 37
        rule: true
        Item {
            objectName: "quickCreateVideo"
            readonly property string text: eventRows.cardState.meetingLine
            width: parent.width
            height: 18
            // The call's name, then the account it is made from, quieter.
            Row {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 4
                Text {
                    id: callName
                    text: eventRows.cardState.meetingTitle
                    textFormat: Text.PlainText
                    font: Fonts.ui(13)
                    color: eventRows.cardState.meets ? V8.ink : V8.ink3
                }
                Text {
                    width: Math.min(implicitWidth, parent.width - callName.width - 4)
                    visible: text !== ""
                    text: eventRows.cardState.meetingAccount
                    textFormat: Text.PlainText
                    font: Fonts.ui(13)
                    color: V8.ink3
                    elide: Text.ElideMiddle
                }
            }
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                onClicked: eventRows.cardState.toggleMeet()
                QQC2.ToolTip.visible: containsMouse
                QQC2.ToolTip.text: eventRows.cardState.meets ? "Click to make it without a video call" : "Add a video call"
                QQC2.ToolTip.delay: 600
            }
            Accessible.role: Accessible.CheckBox
            Accessible.name: eventRows.cardState.meetingTitle
            Accessible.checked: eventRows.cardState.meets
            Accessible.onToggleAction: eventRows.cardState.toggleMeet()
            Accessible.onPressAction: eventRows.cardState.toggleMeet()
        }
    }
    V8FieldRow {
        icon: "calendar"
        minHeight: 37
        rule: true
        Item {
            id: calendarRow
            objectName: "quickCreateCalendar"
            readonly property bool canChoose: eventRows.cardState.calendarGroups.length > 0
            width: parent.width
            height: 18
            // A button that opens the menu of calendars.
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: eventRows.cardState.calendarSpoken
            Accessible.description: "Calendar"
            Accessible.onPressAction: if (canChoose) openMenu()
            function openMenu() {
                // The keys go back where they were once the menu has closed.
                const keys = calendarRow.Window.activeFocusItem
                const menu = calendarMenuComponent.createObject(calendarRow)
                menu.closed.connect(() => {
                    if (keys) keys.forceActiveFocus()
                    menu.destroy()
                })
                menu.popup(calendarRow, 0, calendarRow.height + 6)
            }
            Row {
                spacing: 7
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    visible: eventRows.cardState.calendarColor !== ""
                    width: 8; height: 8; radius: 4
                    anchors.verticalCenter: parent.verticalCenter
                    color: eventRows.cardState.calendarColor !== "" ? eventRows.cardState.calendarColor : "transparent"
                }
                Text { text: eventRows.cardState.calendarName; font: Fonts.ui(13); color: eventRows.cardState.calendarColor !== "" ? V8.ink : V8.ink3 }
                // Whose calendar it is, once there are two accounts.
                Text {
                    objectName: "quickCreateCalendarAccount"
                    visible: text !== ""
                    text: eventRows.cardState.calendarAccount
                    width: Math.min(implicitWidth, calendarRow.width - x - busyLabel.width - 8)
                    elide: Text.ElideMiddle
                    font: Fonts.ui(13)
                    color: V8.ink3
                }
            }
            Text {
                id: busyLabel
                visible: eventRows.cardState.calendarColor !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Busy"
                font: Fonts.ui(13)
                color: V8.ink3
            }
            MouseArea {
                anchors.fill: parent
                enabled: calendarRow.canChoose
                onClicked: calendarRow.openMenu()
                QQC2.ToolTip.visible: containsMouse
                QQC2.ToolTip.text: "Calendar"
                QQC2.ToolTip.delay: 600
                hoverEnabled: true
            }
            Component {
                id: calendarMenuComponent
                // The writable calendars under their accounts' addresses.
                KitMenu {
                    id: calendarMenu
                    objectName: "quickCreateCalendarMenu"
                    // The rows as they stand when the menu opens: rows made anew
                    // under the pointer (the card changes as a calendar is picked)
                    // would take the choice's closing of the menu with them.
                    Instantiator {
                        Component.onCompleted: {
                            const rows = []
                            for (const group of eventRows.cardState.calendarGroups) {
                                rows.push({ header: group.account })
                                for (const c of group.calendars) rows.push(c)
                            }
                            model = rows
                        }
                        // Each calendar with a chip of its colour.
                        delegate: KitMenuItem {
                            required property var modelData
                            text: modelData.header !== undefined ? modelData.header : modelData.summary
                            enabled: modelData.header === undefined
                            swatch: modelData.header === undefined ? modelData.color : "transparent"
                            // Closed first: the choice makes the menu's rows anew, this one too,
                            // and a menu whose triggered row has gone stays open.
                            onTriggered: {
                                const key = modelData.key
                                calendarMenu.close()
                                eventRows.cardState.chooseCalendar(key)
                            }
                        }
                        onObjectAdded: (index, object) => calendarMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => calendarMenu.removeItem(object)
                    }
                }
            }
        }
    }
}
