import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One person's track on the timeline (FindTimeTrack): their busy stretches as
// grey bars (a shimmering placeholder while the day loads, "Couldn't load"
// when it failed, "Calendar not shared" when it is not shared) under the
// suggested times' gold blocks.
Item {
    id: track

    // The card's state (window and places) and this person's row.
    required property var card
    required property findTimePerson row
    // The suggestions on the day shown, findTimeSuggestion each.
    property var suggestions: []
    property string dayKey

    implicitHeight: 26
    height: 26
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: PaletteTokens.trackFill
        antialiasing: true
    }
    // Between the suggested blocks, so none of them covers it.
    Text {
        id: line
        readonly property var frame: visible && track.card
                                     ? track.card.textFrame(track.suggestions || [], track.width, Math.ceil(lineMetrics.advanceWidth) + 1)
                                     : ({ x: 10, width: Math.ceil(lineMetrics.advanceWidth) + 1 })
        visible: track.row.unknown || track.row.failed
        x: frame.x
        width: frame.width
        anchors.verticalCenter: parent.verticalCenter
        text: track.row.unknown ? "Calendar not shared" : "Couldn't load"
        textFormat: Text.PlainText
        font: Fonts.ui(11)
        color: Theme.ink3
        elide: Text.ElideRight
    }
    TextMetrics {
        id: lineMetrics
        font: line.font
        text: line.text
    }
    FindTimeShimmer {
        visible: !track.row.unknown && !track.row.failed && track.row.loading
        anchors.fill: parent
        Rectangle {
            width: track.width
            height: track.height
            radius: 7
            color: GK.track
            antialiasing: true
        }
    }
    // The bars of another day are new bars, and grow in again.
    Loader {
        anchors.fill: parent
        active: !track.row.unknown && !track.row.failed && !track.row.loading
        sourceComponent: bars
        property string dayKey: track.dayKey
        onDayKeyChanged: if (active) { active = false; active = true }
    }
    Component {
        id: bars
        Item {
            Repeater {
                model: track.row.ranges
                delegate: BusyBar {
                    required property findTimeRange modelData
                    required property int index
                    readonly property var frame: track.card ? track.card.barFrame(modelData.start, modelData.end, track.width) : undefined
                    visible: frame !== undefined
                    x: frame ? frame.x : 0
                    width: frame ? frame.width : 0
                    height: 26
                    delay: index * 0.045
                }
            }
        }
    }
    Repeater {
        model: KeyedRows { rows: track.suggestions }
        delegate: SuggestedBlock {
            required property findTimeSuggestion item
            readonly property findTimeSuggestion modelData: item
            readonly property var frame: track.card ? track.card.blockFrame(modelData.start, modelData.end, track.width) : undefined
            x: frame ? frame.x : 0
            width: frame ? frame.width : 0
            height: 26
            chosen: modelData.chosen
            Behavior on x { enabled: !Motion.reduceMotion; MotionSpring { curve: GK.spring } }
        }
    }
}
