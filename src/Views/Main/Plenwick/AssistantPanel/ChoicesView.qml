import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A reply's quick replies (ChoicesView), in one of three forms: once one was
// picked, the line "Chose" and its label behind a check that draws itself;
// when any choice carries context, a card of rows with their source, label,
// context and hover actions (open, Skip, Ignore); otherwise wrapping chips.
// Picking accepts the action a choice stands for or sends its prompt.
Item {
    id: root

    property var choices: []
    property string messageID
    readonly property alias model: picks

    implicitWidth: shownForm.implicitWidth
    implicitHeight: shownForm.implicitHeight

    ChoicesModel {
        id: picks
        store: Store
        messageId: root.messageID
        choices: root.choices
    }

    // ---- the picked form ----
    component ChosenLine: Rectangle {
        id: chosen
        property string label
        property real drawn: 0
        objectName: "chosenLine"
        implicitWidth: chosenRow.implicitWidth + 18
        implicitHeight: 24
        width: implicitWidth
        height: 24
        radius: 12
        color: Theme.withOpacity(GK.positive, 0.09)
        antialiasing: true
        CurveAnimation { id: drawCheck; target: chosen; propertyName: "drawn" }
        Component.onCompleted: drawCheck.run(1, PK.easeOut(0.3), 80)
        Row {
            id: chosenRow
            anchors.centerIn: parent
            spacing: 6
            CheckShape {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                trim: chosen.drawn
                color: GK.positive
                lineWidth: 1.8
            }
            Text {
                objectName: "chosenText"
                anchors.verticalCenter: parent.verticalCenter
                text: "Chose "
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: Theme.ink3
                rightPadding: -4
            }
            Text {
                objectName: "chosenLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: chosen.label
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: Theme.ink
                maximumLineCount: 1
            }
        }
    }

    // ---- one chip ----
    component ChoiceChip: PlenwickChipStyle {
        id: chip
        required property choiceItem item
        objectName: "choiceChip"
        text: item.choice.shown
        emphasised: item.emphasised
        large: false
        enabled: !item.spent && !picks.sending
        opacity: item.spent ? 0.5 : (enabled ? 1 : 0.45)
        QQC2.ToolTip.text: item.choice.help
        QQC2.ToolTip.visible: hovering
        onClicked: picks.choose(item.choice.id)
    }

    // ---- one row of the card ----
    component ChoiceRow: Item {
        id: choiceRow
        required property choiceItem item
        readonly property chatChoiceFace choice: item.choice
        readonly property bool spent: item.spent
        objectName: "choiceRow"
        implicitHeight: rowButton.implicitHeight
        opacity: spent ? 0.5 : 1

        HoverHandler { id: rowHover }
        readonly property bool hovering: rowHover.hovered

        RowPressStyle {
            id: rowButton
            width: parent.width
            text: choiceRow.choice.shown
            enabled: !choiceRow.spent && !picks.sending
            QQC2.ToolTip.text: choiceRow.choice.help
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 700
            contentItem: Item {
                implicitHeight: Math.max(20, column.implicitHeight) + 18
                Rectangle {
                    anchors.fill: parent
                    color: PK.ghost
                    opacity: choiceRow.hovering && !choiceRow.spent ? 1 : 0
                    Behavior on opacity { MotionEase { curve: GK.hover } }
                }
                PlenwickSourceTile {
                    x: 10
                    y: 9
                    size: 20
                    source: picks.tileSource(choiceRow.choice.source)
                }
                Column {
                    id: column
                    x: 40
                    y: 9
                    width: parent.width - 50
                    spacing: 2
                    Row {
                        spacing: 4
                        Text {
                            objectName: "choiceLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, column.width - 20)
                            text: choiceRow.choice.shown
                            textFormat: Text.PlainText
                            font: Fonts.ui(12.5, Font.DemiBold)
                            color: Theme.ink
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow-right"
                            size: 11
                            color: Theme.ink3
                            opacity: choiceRow.hovering ? 1 : 0
                            transform: Translate { x: choiceRow.hovering || Motion.reduceMotion ? 0 : -4 }
                            Behavior on opacity { MotionEase { curve: GK.hover } }
                        }
                    }
                    Text {
                        objectName: "choiceDetail"
                        visible: choiceRow.choice.detail !== ""
                        width: column.width
                        text: choiceRow.choice.detail
                        textFormat: Text.PlainText
                        font: Fonts.ui(11.5)
                        color: Theme.ink2
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
            onClicked: picks.choose(choiceRow.choice.id)
        }

        // Open, Skip and Ignore, over the row's top-trailing corner while it is hovered.
        RevealOnHover {
            objectName: "choiceActions"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 6
            anchors.rightMargin: 6
            isHovering: choiceRow.hovering
            edge: Qt.RightEdge
            Rectangle {
                implicitWidth: actions.implicitWidth + 4
                implicitHeight: actions.implicitHeight + 4
                radius: 8
                color: V8.raised
                antialiasing: true
                KitShadow { anchors.fill: parent; z: -1; radius: 8; color: Qt.rgba(0, 0, 0, 0.08); blurRadius: 4; offsetY: 1 }
                Row {
                    id: actions
                    x: 2
                    y: 2
                    spacing: 2
                    OpenLinkButton {
                        visible: choiceRow.choice.url !== ""
                        url: choiceRow.choice.url
                        help: picks.openHelp(choiceRow.choice.source)
                    }
                    RowTextButton {
                        objectName: "choiceSkip"
                        title: "Skip"
                        help: "Not now \u2014 Plenwick may bring it up again"
                        onClicked: picks.skip(choiceRow.choice.id)
                    }
                    RowTextButton {
                        objectName: "choiceIgnore"
                        visible: choiceRow.choice.ref !== ""
                        title: "Ignore"
                        help: "Don't bring this up again"
                        onClicked: picks.ignore(choiceRow.choice.id)
                    }
                }
            }
        }
    }

    Loader {
        id: shownForm
        width: root.width
        sourceComponent: picks.form === ChoiceForm.Chosen ? chosenForm : picks.form === ChoiceForm.List ? listForm : chipsForm
    }

    Component {
        id: chosenForm
        Item {
            implicitHeight: 24
            ChosenLine { label: picks.chosenLabel }
        }
    }
    Component {
        id: chipsForm
        PlenwickFlow {
            objectName: "choiceChips"
            spacing: 6
            Repeater {
                model: picks.chips
                delegate: StaggeredAppear {
                    id: appear
                    required property choiceItem item
                    required property int index
                    index: appear.index
                    implicitWidth: chip.implicitWidth
                    implicitHeight: chip.implicitHeight
                    ChoiceChip { id: chip; item: appear.item }
                }
            }
        }
    }
    Component {
        id: listForm
        PlenwickCardSurface {
            objectName: "choiceList"
            radius: 12
            visible: picks.rows.count > 0
            implicitHeight: picks.rows.count > 0 ? rows.implicitHeight : 0
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: picks.rows
                    delegate: Item {
                        id: listed
                        required property choiceItem item
                        required property int index
                        width: rows.width
                        implicitHeight: rowView.implicitHeight
                        ChoiceRow { id: rowView; width: parent.width; item: listed.item }
                        Rectangle {
                            visible: listed.index > 0
                            x: 40
                            width: parent.width - 40
                            height: 1
                            color: PK.divider
                        }
                    }
                }
            }
        }
    }
}
