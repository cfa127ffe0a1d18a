import QtQuick

// The first run's wrapping chip layout (OBFlow): children at their own sizes,
// left to right, a new line when the next would overrun the width, `spacing`
// between neighbours and between lines. A child wider than the width stands
// alone on its line.
Flow {
    property real gap: 6

    spacing: gap
    flow: Flow.LeftToRight
}
