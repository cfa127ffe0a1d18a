import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The Shortcuts page: a read-only card of the keys, grouped by where they work.
Column {
    id: root

    spacing: 26

    ShortcutsSettingsModel { id: shortcuts }

    Repeater {
        model: shortcuts.groups
        SettingsGroup {
            id: group
            required property shortcutGroup modelData
            required property int index
            objectName: "shortcutGroup_" + index
            arrives: index
            label: modelData.title
            Repeater {
                model: group.modelData.rows
                SettingsRow {
                    id: shortcutRow
                    required property shortcutLine modelData
                    objectName: "shortcut_" + modelData.title
                    title: modelData.title
                    SettingsKeys { keys: shortcutRow.modelData.keys }
                }
            }
        }
    }
}
