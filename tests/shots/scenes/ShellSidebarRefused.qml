import QtQuick

// The open rail's calendars list after an Outlook connect the server refused
// with a message longer than the failure line's three lines.
ShellSidebarConnect {
    failure: "ana@example.com is already connected as a Google account. Remove it there first to connect it through Outlook."
}
