import QtQuick

// The open rail's calendars list while a Google connect waits for the browser.
ShellSidebarConnect {
    flow: "google"
}
