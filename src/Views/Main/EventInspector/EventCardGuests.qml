import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The event card's guests: a header with their faces, their number and how
// they answered, which folds open the list of their rows and the rooms.
V8Reveal {
    id: guests
    required property Item eventCard
    required property EventCardModel cardModel

    visible: guests.cardModel.guests.length > 0
    delay: 0.105
    rise: 4
    width: parent.width
    EventCardSection {
        objectName: "guestsBlock"
        spacing: 8

        KitButton {
            id: guestsHeader
            objectName: "guestsHeader"
            width: parent.width
            implicitHeight: headerRow.implicitHeight
            focusPolicy: Qt.TabFocus
            // The count and the answers; the faces inside name each guest and answer.
            Accessible.name: KitRules.spoken([guests.cardModel.guestCountText, guests.cardModel.rsvpSummary])
            Accessible.description: guests.eventCard.showsGuests ? "Hide guests" : "Show everyone's answer"
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.text: guests.eventCard.showsGuests ? "Hide guests" : "Show everyone's answer"
            QQC2.ToolTip.delay: 700
            onClicked: guests.eventCard.toggleGuests()
            contentItem: Item {
                Row {
                    id: headerRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "users"
                        size: 15
                        color: V8.ink3
                    }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: -6
                        Repeater {
                            model: guests.cardModel.faces
                            GuestFace {
                                id: face
                                required property var modelData
                                required property int index
                                z: 10 - face.index
                                attendee: face.modelData
                                accountEmail: guests.cardModel.present ? guests.cardModel.event.accountEmail : ""
                            }
                        }
                        Rectangle {
                            objectName: "moreFaces"
                            visible: guests.cardModel.extraFaces > 0
                            Accessible.role: Accessible.StaticText
                            Accessible.name: "+" + guests.cardModel.extraFaces
                            width: 24
                            height: 24
                            radius: 12
                            color: V8.lineSoft
                            border.width: 2
                            border.color: V8.raised
                            antialiasing: true
                            Text {
                                anchors.centerIn: parent
                                text: "+" + guests.cardModel.extraFaces
                                textFormat: Text.PlainText
                                font: Fonts.ui(9, Font.DemiBold)
                                color: V8.ink2
                            }
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "guestCount"
                            text: guests.cardModel.guestCountText
                            textFormat: Text.PlainText
                            font: Fonts.ui(13, Font.Medium)
                            color: V8.ink
                        }
                        Text {
                            objectName: "rsvpSummary"
                            text: guests.cardModel.rsvpSummary
                            textFormat: Text.PlainText
                            font: Fonts.ui(12)
                            color: V8.ink3
                            maximumLineCount: 1
                        }
                    }
                }
                LucideIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-right"
                    size: 14
                    color: V8.ink3
                    rotation: 90 * guests.eventCard.foldLevel
                }
            }
        }

        // The unfolded list: grows open, fading in from 4 points above.
        Item {
            id: listFrame
            width: parent.width
            height: guests.eventCard.foldLevel > 0 ? guestList.implicitHeight * guests.eventCard.foldLevel : 0
            visible: guests.eventCard.foldLevel > 0
            // Clipped only while it grows or shrinks: the rows reach 8 points past it.
            clip: guests.eventCard.foldLevel < 1
            // Indented by the people icon and the gap after it.
            Loader {
                id: guestList
                objectName: "guestList"
                active: guests.eventCard.showsGuests || guests.eventCard.foldLevel > 0
                x: 27
                width: parent.width - 27
                y: -4 * (1 - guests.eventCard.foldLevel)
                opacity: guests.eventCard.foldLevel
                sourceComponent: Column {
                    spacing: 6

                    Row {
                        objectName: "reconnectHint"
                        visible: guests.cardModel.showsReconnect
                        width: parent.width
                        spacing: 8
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - reconnectButton.width - 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: "Reconnect to load guest photos."
                            textFormat: Text.PlainText
                            font: Fonts.ui(12)
                            color: V8.ink2
                            wrapMode: Text.Wrap
                        }
                        V8Button {
                            id: reconnectButton
                            objectName: "reconnectButton"
                            anchors.verticalCenter: parent.verticalCenter
                            kind: V8.Secondary
                            small: true
                            text: "Reconnect"
                            enabled: guests.cardModel.reconnectEnabled
                            onClicked: guests.cardModel.reconnect()
                        }
                    }
                    Column {
                        x: -8
                        width: parent.width + 16
                        Repeater {
                            model: guests.cardModel.guests
                            V8Reveal {
                                id: guestReveal
                                required property var modelData
                                required property int index
                                width: parent.width
                                delay: 0.035 * Math.min(index, 14)
                                rise: 4
                                AttendeeRow {
                                    width: guestReveal.width
                                    attendee: guestReveal.modelData
                                    accountEmail: guests.cardModel.present ? guests.cardModel.event.accountEmail : ""
                                }
                            }
                        }
                    }
                    Repeater {
                        model: guests.cardModel.rooms
                        Row {
                            id: roomRow
                            required property var modelData
                            objectName: "roomRow"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: EventDetails.displayName(roomRow.modelData)
                            spacing: 8
                            LucideIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "map-pin"
                                size: 12
                                color: V8.ink3
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: EventDetails.displayName(roomRow.modelData)
                                textFormat: Text.PlainText
                                font: Fonts.ui(12)
                                color: V8.ink2
                            }
                        }
                    }
                }
            }
        }
    }
}
