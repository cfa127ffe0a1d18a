import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The mark of where a waiting task came from (InboxSourceIcon): Linear,
// GitHub, Slack, a call's notes, or a circle for the user's own.
LucideIcon {
    required property var task

    name: InboxRows.sourceIcon(task)
    size: 14
    color: V8.ink2
}
