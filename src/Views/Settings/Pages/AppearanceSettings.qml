import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Appearance page: the theme tiles, and how the calendar is laid out (the
// hour's height by preset or slider, the cards' text size, weekends, declined
// events). Every control shows the store's settings as they are now.
Column {
    id: root

    readonly property AppearanceSettingsModel model: appearance

    spacing: 26

    AppearanceSettingsModel {
        id: appearance
        store: Store
    }

    SettingsGroup {
        arrives: 0
        label: "Theme"

        Item {
            width: parent.width
            implicitHeight: tiles.implicitHeight + 14
            Row {
                id: tiles
                y: 10
                width: parent.width
                spacing: 14
                Repeater {
                    model: [{ choice: Appearances.System, name: "system" },
                            { choice: Appearances.Light, name: "light" },
                            { choice: Appearances.Dark, name: "dark" }]
                    ThemeTile {
                        required property var modelData
                        objectName: "themeTile_" + modelData.name
                        width: (tiles.width - 2 * tiles.spacing) / 3
                        choice: modelData.choice
                        selected: Store.settings.appearance === modelData.choice
                        onPick: appearance.setAppearance(modelData.choice)
                    }
                }
            }
        }
    }

    SettingsGroup {
        arrives: 1
        label: "Layout"

        SettingsRow {
            title: "Density"
            detail: "How tall an hour is on the calendar"
            SettingsSegmented {
                objectName: "density"
                items: appearance.densityOptions
                value: Store.settings.hourHeight
                onPicked: value => appearance.setHourHeight(value)
            }
        }

        SettingsRow {
            title: "Hour height"
            Row {
                spacing: 12
                HourHeightSlider {
                    objectName: "hourHeight"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 160
                    knob: 14
                    value: Store.settings.hourHeight
                    onMoved: value => appearance.setHourHeight(value)
                }
                Text {
                    objectName: "hourHeightText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    horizontalAlignment: Text.AlignRight
                    text: Math.trunc(Store.settings.hourHeight) + " pt"
                    font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                    color: V8.ink3
                }
            }
        }

        SettingsRow {
            title: "Text size"
            detail: appearance.textSizeDetail
            SettingsSegmented {
                objectName: "textSize"
                items: appearance.textSizeOptions
                value: 0
                onPicked: value => appearance.zoomEventText(value)
            }
        }

        SettingsToggleRow {
            objectName: "showWeekends"
            title: "Show weekends"
            detail: "Saturday and Sunday in Week and Month. Day view still shows them."
            isOn: !Store.settings.hideWeekends
            onFlipped: on => appearance.setShowWeekends(on)
        }

        SettingsToggleRow {
            objectName: "showDeclined"
            title: "Show declined events"
            detail: "Drawn as an outline, struck through"
            isOn: Store.settings.showDeclinedEvents
            onFlipped: on => appearance.setShowDeclinedEvents(on)
        }
    }
}
