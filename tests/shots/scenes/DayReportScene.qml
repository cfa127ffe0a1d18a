import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The notices centre turned into the day report of a digest the user clicked,
// for Ana's Tuesday with a Linear task due, one overdue since Friday and the
// release notes done at 9:50: `kind` "morning" for the plan (figures,
// meetings, booked, due today, overdue), "eod" for the review at 17:00
// (figures, finished, meetings attended, still open).
Rectangle {
    id: scene
    property string kind: "morning"
    color: V8.canvas

    Component.onCompleted: {
        NoticeSamples.dressReports()
        NoticeSamples.requestReport(kind)
        card.active = true
    }
    Component.onDestruction: NoticeSamples.restore()

    Rectangle {
        x: 32
        y: 28
        width: 392
        height: card.item ? card.item.implicitHeight : 0
        radius: 14
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
        KitShadow {
            z: -1
            radius: 14
            blurRadius: 24
            offsetY: 12
            color: Theme.withOpacity(V8.shadow, 1.4)
        }
        Loader {
            id: card
            width: parent.width
            active: false
            sourceComponent: NotificationCenterPopover {}
        }
    }
}
