import QtQuick
import QtQuick.Window

Window {
    id: window
    title: "Plenwick"
    width: 1400
    height: 880
    visible: true
    color: palette.window
}
