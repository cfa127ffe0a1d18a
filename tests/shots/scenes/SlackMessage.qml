import QtQuick

// A task saved from Slack, its message card open under the row: who wrote it,
// the channel and time, the message and the buttons back to Slack.
TasksPageScene {
    id: scene
    selectTitle: "Check the launch checklist with Maya"
    onReady: {
        const row = scene.find(scene.window, "taskRow-Check the launch checklist with Maya")
        if (row) row.showingSource = true
    }
}
