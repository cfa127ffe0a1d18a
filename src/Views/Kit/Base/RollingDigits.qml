import QtQuick
import Plenwick.Kit

// A text whose changed digits roll, each digit on its own (a countdown, a
// count); the runs of other text change with them. Widths are advances, so
// spaces at a run's ends keep their room. With `equalDigits` every digit takes
// the room of the widest, so a changing number does not jostle its
// neighbours. `direction` is RollingNumber's: 1 rolls up, -1 down.
Row {
    id: rolling
    property string text
    property font font
    property color color: V8.ink
    property int direction: 1
    property bool equalDigits: false
    property var curve: V8.motion.snap
    readonly property var runs: text.match(/\d|\D+/g) ?? []

    TextMetrics { id: digitRoom; font: rolling.font; text: "0" }

    Repeater {
        // A count, not the runs: equal counts keep the pieces, which roll.
        model: rolling.runs.length
        RollingNumber {
            id: piece
            required property int index
            readonly property string run: rolling.runs[index] ?? ""
            readonly property bool digit: run.length === 1 && run >= "0" && run <= "9"
            width: rolling.equalDigits && digit ? Math.max(advance.advanceWidth, digitRoom.advanceWidth) : advance.advanceWidth
            text: run
            font: rolling.font
            color: rolling.color
            curve: rolling.curve
            direction: rolling.direction
            TextMetrics { id: advance; font: rolling.font; text: piece.run }
        }
    }
}
