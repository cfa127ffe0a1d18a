import QtQuick

// The Tasks page holding the keys for a selected task, as after Ctrl+K found
// it: the kit's focus ring round its row.
TasksPageScene {
    id: scene
    selectTitle: "Write the release notes"
    onReady: if (scene.page && scene.page.list) scene.page.list.takeKeysFor(null)
}
