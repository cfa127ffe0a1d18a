import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The section label: the title in capitals, in the mono face.
Text {
    topPadding: 14
    bottomPadding: 6
    leftPadding: 4
    rightPadding: 4
    font: Fonts.ui(9.5, Font.Normal, Fonts.Monospaced)
    color: Theme.ink3
    Component.onCompleted: font.letterSpacing = 0.8
}
