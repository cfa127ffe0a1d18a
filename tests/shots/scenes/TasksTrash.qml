import QtQuick
import Plenwick.Samples

// The Trash of the Tasks page: its banner with Back to Done and Empty Trash
// over three deleted tasks, newest deletion first.
TasksPageScene {
    sidebar: "trashed"
    Component.onCompleted: TaskSamples.trash(["Send the invoice to Northwind", "Plan the team offsite agenda",
                                              "Review: new onboarding flow"])
}
