import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The find-time card's plan: everyone's busy time on an hour axis with the
// suggested slots, then the slots to choose from and the agenda note.
Column {
    id: plan
    required property FindTimeCardState card
    width: 660
    // The timeline: the hour axis, one row per person, the legend.
    Column {
        objectName: "findTimeTimeline"
        x: 18
        width: parent.width - 36
        topPadding: 16
        bottomPadding: 8
        spacing: 8
        Row {
            width: parent.width
            Item { width: 124; height: 1 }
            FindTimeAxis {
                width: parent.width - 124
                card: plan.card
            }
        }
        Repeater {
            model: KeyedRows { rows: plan.card.people }
            delegate: Row {
                id: personRow
                required property findTimePerson item
                objectName: "personRow-" + item.key
                Accessible.role: Accessible.ListItem
                Accessible.name: item.detail !== "" ? item.name + ", " + item.detail : item.name
                width: parent.width
                height: 34
                Item {
                    width: 124
                    height: 34
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            radius: 11
                            color: personRow.item.isSelf ? PaletteTokens.selfAvatar
                                                         : PaletteTokens.personTints[personRow.item.tint]
                            antialiasing: true
                            Text {
                                anchors.centerIn: parent
                                text: personRow.item.initials
                                textFormat: Text.PlainText
                                font: Fonts.ui(9, Font.DemiBold)
                                color: "white"
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 124 - 22 - 8 - 8
                            Text {
                                width: parent.width
                                text: personRow.item.name
                                textFormat: Text.PlainText
                                font: Fonts.ui(12, Font.Medium)
                                color: Theme.ink
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: personRow.item.detail
                                textFormat: Text.PlainText
                                font: Fonts.ui(10)
                                color: Theme.ink3
                                elide: Text.ElideMiddle
                            }
                        }
                    }
                }
                FindTimeTrack {
                    anchors.verticalCenter: parent.verticalCenter
                    width: personRow.width - 124
                    card: plan.card
                    row: personRow.item
                    suggestions: plan.card.suggestions
                    dayKey: plan.card.dayKey
                }
            }
        }
        Row {
            spacing: 14
            Item { width: 110; height: 1 }
            Row {
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10; height: 10; radius: 3
                    color: PaletteTokens.busyEdge
                }
                Text { text: "Busy"; textFormat: Text.PlainText; font: Fonts.ui(11); color: Theme.ink3 }
            }
            Row {
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10; height: 10; radius: 3
                    color: Theme.withOpacity(GK.gold, 0.35)
                    border.width: 1
                    border.color: GK.gold
                }
                Text { text: "Suggested"; textFormat: Text.PlainText; font: Fonts.ui(11); color: Theme.ink3 }
            }
        }
    }
    // The slots to choose from, and the agenda note.
    Column {
        x: 10
        width: parent.width - 20
        topPadding: 8
        bottomPadding: 10
        Repeater {
            model: KeyedRows { rows: plan.card.slotRows }
            delegate: FindTimeSlotRow {
                required property findTimeSlotLine item
                width: parent.width
                slot: item
                onClicked: plan.card.model.select(item.index)
            }
        }
        QQC2.AbstractButton {
            objectName: "agendaLink"
            Accessible.name: plan.card.agendaNote
            visible: plan.card.agendaNote !== ""
            enabled: plan.card.agendaEnabled
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            onClicked: plan.card.openAgenda()
            contentItem: Row {
                spacing: 6
                LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "plenwick"; size: 11; color: GK.goldText }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: plan.card.agendaNote
                    textFormat: Text.PlainText
                    font: Fonts.ui(11.5)
                    color: Theme.ink2
                    maximumLineCount: 1
                }
            }
        }
    }
}
