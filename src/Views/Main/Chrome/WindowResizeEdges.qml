import QtQuick

// The window's edges and corners, which resize it as a framed window's would
// (the window draws its own frame). A thin band along each edge, a larger
// square at each corner; none while the window is maximised or in full screen.
Item {
    id: root

    readonly property var window: Window.window
    // How far into the window each edge reaches, and each corner.
    property real edge: 5
    property real corner: 12

    anchors.fill: parent
    visible: window !== null && window.visibility !== Window.Maximized && window.visibility !== Window.FullScreen

    component Grip: MouseArea {
        property int edges
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        onPressed: if (root.window) root.window.startSystemResize(edges)
    }

    Grip { edges: Qt.TopEdge; cursorShape: Qt.SizeVerCursor
        x: root.corner; width: parent.width - 2 * root.corner; height: root.edge }
    Grip { edges: Qt.BottomEdge; cursorShape: Qt.SizeVerCursor
        x: root.corner; y: parent.height - height; width: parent.width - 2 * root.corner; height: root.edge }
    Grip { edges: Qt.LeftEdge; cursorShape: Qt.SizeHorCursor
        y: root.corner; width: root.edge; height: parent.height - 2 * root.corner }
    Grip { edges: Qt.RightEdge; cursorShape: Qt.SizeHorCursor
        x: parent.width - width; y: root.corner; width: root.edge; height: parent.height - 2 * root.corner }
    Grip { edges: Qt.TopEdge | Qt.LeftEdge; cursorShape: Qt.SizeFDiagCursor
        width: root.corner; height: root.corner }
    Grip { edges: Qt.TopEdge | Qt.RightEdge; cursorShape: Qt.SizeBDiagCursor
        x: parent.width - width; width: root.corner; height: root.corner }
    Grip { edges: Qt.BottomEdge | Qt.LeftEdge; cursorShape: Qt.SizeBDiagCursor
        y: parent.height - height; width: root.corner; height: root.corner }
    Grip { edges: Qt.BottomEdge | Qt.RightEdge; cursorShape: Qt.SizeFDiagCursor
        x: parent.width - width; y: parent.height - height; width: root.corner; height: root.corner }
}
