import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first run's last screen (ReadyStep): up to three things the assistant
// has already found for today, the first lit, or, when it found nothing, what
// was set up; a line counting what it handled quietly; and "Open Plenwick",
// which finishes the tour. It only reads the stores (ReadyStepModel).
Item {
    id: root
    objectName: "readyStep"

    property OnboardingNav nav: null
    property var openAction: null
    readonly property alias model: ready

    ReadyStepModel {
        id: ready
        store: Store
    }

    OBFooterLeft {
        id: backSlot
        kind: OBFooterLeft.Back
        action: () => { if (root.nav) root.nav.back() }
    }
    OBFooterPrimary {
        id: openButton
        title: qsTr("Open Plenwick")
        isDefault: true
        action: () => { if (root.openAction) root.openAction() }
    }

    OBScreen {
        anchors.fill: parent
        leftSlot: root.nav && root.nav.canGoBack ? backSlot : null
        primary: openButton

        Column {
            width: root.width
            spacing: 26

            OBHeader {
                objectName: "readyHeader"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 480
                title: ready.title
                subtitle: ready.subtitle
                titleSize: 36
                titleLineHeight: 36
                order: 0
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 440
                spacing: 10

                Repeater {
                    model: ready.found
                    delegate: OBEnter {
                        id: foundEntry
                        required property readyFoundCard item
                        width: 440
                        order: item.order
                        rise: 8
                        FoundCard { width: 440; card: foundEntry.item }
                    }
                }
                Repeater {
                    model: ready.setup
                    delegate: OBEnter {
                        id: setupEntry
                        required property readySetupRow item
                        width: 440
                        order: item.order
                        rise: 8
                        SetupRow { width: 440; row: setupEntry.item }
                    }
                }
                Loader {
                    width: 440
                    active: ready.handledText !== ""
                    sourceComponent: OBEnter {
                        width: 440
                        order: 6
                        rise: 14
                        Row {
                            objectName: "handledLine"
                            topPadding: 6
                            spacing: 6
                            LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "check-check"; size: 13; color: OB.ink3 }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: ready.handledText
                                font: Fonts.ui(12)
                                color: OB.ink3
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }
    }

    // One thing the assistant found: where it comes from, its context and its title.
    component FoundCard: Item {
        id: found
        required property readyFoundCard card
        objectName: "foundCard:" + card.id
        implicitHeight: Math.max(60, texts.implicitHeight + 24)
        Accessible.role: Accessible.StaticText
        Accessible.name: (card.meta !== "" ? card.meta + ", " : "") + card.title

        KitShadow { radius: 14; blurRadius: 7; offsetY: 4; color: OB.cardShadow }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: OB.card
            border.width: 1
            border.color: found.card.lit ? OB.accent : OB.edge
            antialiasing: true
        }
        Row {
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: found.card.icon; size: 15; color: OB.ink2 }
            Column {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 15 - 12
                spacing: 2
                Text {
                    visible: found.card.meta !== ""
                    width: parent.width
                    text: found.card.meta
                    font: Fonts.ui(12)
                    color: OB.ink3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
                Text {
                    width: parent.width
                    text: found.card.title
                    font: Fonts.ui(14, Font.Medium)
                    color: OB.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    Accessible.ignored: true
                }
            }
        }
    }

    // One line of what was set up: its icon, what and where, and "Ready".
    component SetupRow: OBOptionCard {
        id: setupRow
        required property readySetupRow row
        objectName: "setupRow:" + row.id
        cornerRadius: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: row.title + ", " + row.detail + (row.ready ? ", " + qsTr("Ready") : "")

        LucideIcon { name: setupRow.row.icon; size: 18; color: OB.ink }
        OBOptionText { title: setupRow.row.title; detail: setupRow.row.detail }
        OBConnectedLabel { visible: setupRow.row.ready; text: qsTr("Ready") }
    }
}
