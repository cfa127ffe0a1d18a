import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The video call: the calendar's service and whether a link is added.
Item {
    id: meetRow
    required property NewEventSheetModel sheetModel
    implicitHeight: Math.max(meetText.implicitHeight, 20)
    Column {
        id: meetText
        width: parent.width - meetSwitch.width - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            text: meetRow.sheetModel.meetingName
            textFormat: Text.PlainText
            font: Fonts.ui(13, Font.Medium)
            color: Theme.textPrimary
        }
        Text {
            objectName: "composerMeetHint"
            text: meetRow.sheetModel.meetHint
            textFormat: Text.PlainText
            font: Fonts.ui(11)
            color: Theme.textTertiary
        }
    }
    SettingsSwitch {
        id: meetSwitch
        objectName: "composerMeet"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        isOn: meetRow.sheetModel.addMeet
        onFlipped: (on) => meetRow.sheetModel.addMeet = on
    }
}
