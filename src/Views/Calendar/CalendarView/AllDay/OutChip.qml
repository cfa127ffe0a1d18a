import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// All of a day's out-of-office events as one pill: up to three overlapping
// avatars and "N out". A click lists everybody; choosing one shows that event
// in the inspector.
HoverHighlight {
    id: outChip

    required property var events
    property bool showing: popup.opened

    radius: 11
    tint: Theme.hoverTint

    Pressable {
        pressScale: 0.97
        KitButton {
            id: pill
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            objectName: "outChip"
            text: outChip.events.length + " out"
            onClicked: popup.opened ? popup.close() : popup.open()
            background: Rectangle {
                radius: height / 2
                color: GK.track
                FocusRing {
                    radius: parent.radius
                    isFocused: pill.focusShown
                }
            }
            contentItem: Item {
                implicitWidth: content.implicitWidth + 12
                implicitHeight: Math.max(22, content.implicitHeight)
                Row {
                    id: content
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Row {
                        spacing: -5
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: outChip.events.slice(0, 3)
                            delegate: OutAvatar {
                                required property var modelData
                                name: CalendarShell.outOfOfficeName(modelData)
                                initial: CalendarShell.outOfOfficePerson(modelData)
                                ring: true
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: pill.text
                        font: Fonts.ui(11, Font.Medium)
                        color: Theme.ink2
                    }
                }
            }
        }
    }

    QQC2.Popup {
        id: popup
        y: outChip.height + 6
        width: 240
        padding: 12
        margins: 8
        closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
        background: KitPopupSurface {}
        contentItem: Column {
            spacing: 6
            Text {
                text: "Out of office"
                font: Fonts.ui(11, Font.DemiBold)
                color: Theme.textTertiary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: outChip.events
                delegate: Item {
                    id: entry
                    required property var modelData
                    width: 216
                    height: 22
                    Accessible.role: Accessible.Button
                    Accessible.name: entry.modelData.title
                    Accessible.onPressAction: {
                        CalendarShell.select(Store, entry.modelData)
                        popup.close()
                    }
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        OutAvatar {
                            side: 20
                            initialSize: 9
                            name: CalendarShell.outOfOfficeName(entry.modelData)
                            initial: CalendarShell.outOfOfficePerson(entry.modelData)
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            width: 188
                            text: entry.modelData.title
                            font: Fonts.ui(12)
                            color: Theme.textPrimary
                            elide: Text.ElideRight
                        }
                    }
                    TapHandler {
                        onTapped: {
                            CalendarShell.select(Store, entry.modelData)
                            popup.close()
                        }
                    }
                }
            }
        }
    }
}
