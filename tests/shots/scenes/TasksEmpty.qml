import QtQuick

// The Tasks page's empty state on Someday: the picture with its rows ticked
// and the marks around it, "Nothing set aside" and the add field.
TasksPageScene {
    sidebar: "someday"
    fullerWeek: false
}
