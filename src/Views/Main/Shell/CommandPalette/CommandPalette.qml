import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The command palette over the main window: a dimming scrim (the open side
// panel stays clear of it) and, 150 points from the top, a 640-point card with
// the search field, the rows for what is typed and a footer of key hints. The
// field keeps the keyboard: arrows move the highlight (wrapping), Return runs
// the highlighted row, Alt+Return the ready-made event, Tab its editor (or the
// assistant), Escape and a click on the scrim close, Ctrl+J asks the
// assistant. What the rows are and do is CommandPaletteModel's.
Item {
    id: palette
    objectName: "commandPalette"

    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: paletteModel
    readonly property alias field: field
    // The entrance has started; 0.6 s later rows come without their stagger.
    property bool shown: false
    property bool settled: false
    property real entrance: 0
    // The highlight slides only when a key or the pointer moves it, not when typing rebuilds the rows.
    property bool slide: false
    // The shell's side panel is on screen (it stays undimmed); the shell sets it.
    property bool sideColumnShown: false
    // The shell's matched frames, shared with the find-time card that grows out of the palette.
    property PaletteMorph morph: null

    anchors.fill: parent

    CommandPaletteModel {
        id: paletteModel
        store: Store
        shell: palette.shell
        window: palette.Window.window
    }

    Component.onCompleted: {
        paletteModel.appear()
        shown = true
        entranceMotion.start()
        settleTimer.start()
        focusTimer.start()
    }
    MotionSpring {
        id: entranceMotion
        target: palette
        property: "entrance"
        to: 1
        curve: V8.motion.land
        epsilon: Motion.epsilonOpacity
    }
    // With reduced motion the card only fades in.
    MotionEase {
        id: reducedEntrance
        target: palette
        property: "entrance"
        to: 1
        curve: PaletteMotion.reducedEntrance
    }
    onShownChanged: if (shown && Motion.reduceMotion) { entranceMotion.stop(); reducedEntrance.start() }
    Timer {
        id: settleTimer
        interval: 600
        onTriggered: palette.settled = true
    }
    Timer {
        id: focusTimer
        interval: 60
        onTriggered: field.forceActiveFocus()
    }

    // Where the pointer stands, for the rule that a still pointer never takes the highlight.
    HoverHandler {
        onPointChanged: paletteModel.notePointer(point.scenePosition)
    }

    // The scrim: a click anywhere on it, the undimmed column too, closes the palette.
    Row {
        id: scrim
        objectName: "paletteScrim"
        anchors.fill: parent
        opacity: Math.min(1, palette.entrance)
        Rectangle {
            width: parent.width - clearColumn.width
            height: parent.height
            color: V8Pop.scrim
        }
        Item {
            id: clearColumn
            width: palette.sideColumnShown && palette.shell.panelOpen && palette.shell.page !== ShellState.Plenwick ? 400 : 0
            height: parent.height
        }
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: paletteModel.close()
    }

    KitEffectFrame {
        id: cardFrame
        x: Math.round((palette.width - width) / 2)
        y: 150
        width: 640
        height: card.height
        anchor: Qt.point(0.5, 0)
        opacity: Math.min(1, palette.entrance)
        scale: Motion.reduceMotion ? 1 : 0.96 + 0.04 * palette.entrance
        blur: Motion.reduceMotion ? 0 : Math.max(0, 6 * (1 - palette.entrance))

        KitCardFrame {
            id: card
            objectName: "paletteCard"
            width: 640
            height: searchRow.height + list.height + footer.height
            wide: true

            MorphFrame { morphId: "card"; space: palette.morph; anchors.fill: parent }
            // Presses on the card stay on it.
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons }


            // ---- search row ----
            Item {
                id: searchRow
                width: parent.width
                height: 60

                LucideIcon {
                    id: searchIcon
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 18
                    color: V8.ink3
                }
                Item {
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 12
                    anchors.right: escCap.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    height: field.implicitHeight

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: field.text.length === 0 && field.preeditText.length === 0
                        text: "Search, or say what you need"
                        textFormat: Text.PlainText
                        font: Fonts.ui(17)
                        color: V8.ink3
                    }
                    TextInput {
                        id: field
                        objectName: "paletteField"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        font: Fonts.ui(17)
                        color: V8.ink
                        selectionColor: V8.accentSoft
                        selectedTextColor: V8.ink
                        cursorDelegate: Rectangle {
                            width: 2
                            color: V8.accent
                            visible: field.cursorVisible
                        }
                        clip: true
                        Accessible.name: "Search, or say what you need"
                        onTextEdited: {
                            palette.slide = false
                            paletteModel.query = text
                        }
                        MorphFrame { morphId: "field"; space: palette.morph; anchors.fill: parent }

                        Keys.onReturnPressed: (event) => palette.submit(event)
                        Keys.onEnterPressed: (event) => palette.submit(event)
                        Keys.onDownPressed: (event) => palette.move(1, event)
                        Keys.onUpPressed: (event) => palette.move(-1, event)
                        Keys.onTabPressed: (event) => {
                            paletteModel.tab()
                            event.accepted = true
                        }
                        Keys.onEscapePressed: (event) => {
                            paletteModel.close()
                            event.accepted = true
                        }
                    }
                }
                V8KeyCap {
                    id: escCap
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: KeyGlyphs.text("\u238B")
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: V8.lineSoft
                }
            }
            // The invisible "Ask Plenwick" button's shortcut.
            Shortcut {
                sequence: KeyGlyphs.sequence("\u2318J")
                onActivated: paletteModel.askPlenwick()
            }

            // ---- the rows ----
            Flickable {
                id: list
                objectName: "paletteList"
                y: searchRow.height
                width: parent.width
                height: Math.min(440, Math.max(44, rowsColumn.height))
                contentHeight: rowsColumn.height
                clip: true
                boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick
                Behavior on height {
                    enabled: !Motion.reduceMotion
                    MotionSpring { curve: PaletteMotion.listHeight }
                }

                MotionSpring {
                    id: scrollMotion
                    target: list
                    property: "contentY"
                    curve: PaletteMotion.scroll
                }

                Item {
                    id: rowsColumn
                    width: list.width
                    height: rows.height + 8 + 10

                    // The one highlight, sliding from row to row.
                    Rectangle {
                        id: highlight
                        objectName: "paletteHighlight"
                        // Set by the highlighted row itself, so it follows rows made anew.
                        property Item row: null
                        visible: row !== null
                        x: 8
                        width: rows.width
                        y: row ? row.entryY + row.labelHeight + 8 : 0
                        height: row ? row.rowHeight : 0
                        radius: 9
                        color: V8.lineSoft
                        antialiasing: true
                        Behavior on y {
                            enabled: palette.slide && !Motion.reduceMotion
                            MotionSpring { curve: V8.motion.snap }
                        }
                        Behavior on height {
                            enabled: palette.slide && !Motion.reduceMotion
                            MotionSpring { curve: V8.motion.snap }
                        }
                    }

                    Column {
                        id: rows
                        // Read by the rows: in a delegate `palette` is the row's own palette property.
                        readonly property bool settled: palette.settled
                        x: 8
                        y: 8
                        width: parent.width - 16
                        spacing: 2

                        Repeater {
                            id: repeater
                            model: paletteModel.rows
                            delegate: PaletteArrival {
                                id: entry
                                required property int index
                                required property paletteLine item
                                readonly property real entryY: y
                                readonly property real labelHeight: groupLabel.visible ? groupLabel.height : 0
                                readonly property real rowHeight: rowButton.height
                                readonly property bool highlighted: index === paletteModel.highlighted
                                objectName: "paletteRow"
                                onHighlightedChanged: entry.holdHighlight()
                                Component.onCompleted: entry.holdHighlight()
                                function holdHighlight() {
                                    if (entry.highlighted) highlight.row = entry
                                    else if (highlight.row === entry) highlight.row = null
                                }

                                width: rows.width
                                height: labelHeight + rowButton.height
                                animate: !rows.settled

                                Text {
                                    id: groupLabel
                                    visible: entry.item.group !== ""
                                    width: parent.width
                                    topPadding: 12
                                    leftPadding: 12
                                    bottomPadding: 6
                                    rightPadding: 12
                                    text: entry.item.group
                                    textFormat: Text.PlainText
                                    font: Fonts.ui(11, Font.Medium)
                                    Component.onCompleted: font.letterSpacing = 0.3
                                    color: V8.ink3
                                }
                                Item {
                                    id: rowButton
                                    objectName: "paletteRowButton"
                                    y: entry.labelHeight
                                    width: parent.width
                                    readonly property bool twoLine: entry.item.twoLine
                                    readonly property real pad: !twoLine ? 0 : entry.item.kind === PaletteRow.Plenwick ? 12 : 9
                                    height: Math.max(twoLine ? 56 : 40, texts.implicitHeight + 2 * pad)
                                    Accessible.role: Accessible.Button
                                    Accessible.name: entry.item.title

                                    HoverHandler {
                                        onHoveredChanged: if (hovered) {
                                            palette.slide = true
                                            paletteModel.hover(entry.index, point.scenePosition)
                                        }
                                    }
                                    TapHandler {
                                        onTapped: paletteModel.click(entry.index)
                                    }

                                    PaletteTile {
                                        id: tile
                                        x: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        item: entry.item
                                    }
                                    Column {
                                        id: texts
                                        anchors.left: tile.right
                                        anchors.leftMargin: 12
                                        anchors.right: keyText.left
                                        anchors.rightMargin: keyText.text !== "" ? 12 : 0
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 4
                                        Text {
                                            objectName: "paletteRowTitle"
                                            width: parent.width
                                            text: entry.item.title
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font: Fonts.ui(14, entry.item.strong ? Font.Medium : Font.Normal)
                                            color: V8.ink
                                        }
                                        Text {
                                            width: parent.width
                                            visible: rowButton.twoLine
                                            text: entry.item.detail
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font: Fonts.ui(12)
                                            color: V8.ink3
                                        }
                                    }
                                    Text {
                                        id: keyText
                                        objectName: "paletteRowKey"
                                        anchors.right: parent.right
                                        anchors.rightMargin: 12
                                        anchors.verticalCenter: parent.verticalCenter
                                        readonly property string shownText: entry.item.keyText !== ""
                                            ? entry.item.keyText : entry.highlighted ? KeyGlyphs.text("\u23CE") : ""
                                        // Keeps the last text while it fades out.
                                        property string kept: ""
                                        onShownTextChanged: if (shownText !== "") kept = shownText
                                        Component.onCompleted: kept = shownText
                                        text: shownText !== "" ? shownText : kept
                                        opacity: shownText !== "" ? 1 : 0
                                        Behavior on opacity { MotionEase { curve: Motion.hover } }
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
                                        color: V8.ink3
                                    }
                                }
                            }
                        }

                        // Nothing matches.
                        Column {
                            objectName: "paletteEmpty"
                            visible: paletteModel.count === 0
                            width: parent.width
                            topPadding: 28
                            bottomPadding: 28
                            spacing: 8
                            LucideIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "sparkles"
                                size: 18
                                color: V8.accent
                            }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Nothing matches. Press Return to ask Plenwick instead."
                                textFormat: Text.PlainText
                                font: Fonts.ui(13)
                                color: V8.ink3
                            }
                        }
                    }
                }
            }

            // ---- footer ----
            Item {
                id: footer
                y: searchRow.height + list.height
                width: parent.width
                height: 40

                // The canvas, with the card's rounded corners at the bottom only.
                Rectangle { anchors.fill: parent; radius: 14; color: V8.canvas; antialiasing: true }
                Rectangle { width: parent.width; height: 14; color: V8.canvas }
                Rectangle { width: parent.width; height: 1; color: V8.lineSoft }

                Row {
                    x: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 18
                    PaletteHint { keys: "\u2191\u2193"; label: "Navigate" }
                    PaletteHint { objectName: "paletteReturnHint"; keys: KeyGlyphs.text("\u23CE"); label: paletteModel.returnLabel }
                    PaletteHint { objectName: "paletteTabHint"; keys: KeyGlyphs.text("\u21E5"); label: paletteModel.tabLabel }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "sparkles"
                        size: 12
                        color: V8.ink3
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Plenwick understands plain English"
                        textFormat: Text.PlainText
                        font: Fonts.ui(12)
                        color: V8.ink3
                    }
                }
            }
        }
    }

    // The row view at an index, or null.
    function rowAt(index) {
        const item = repeater.itemAt(index)
        return item ?? null
    }

    function submit(event) {
        event.accepted = true
        if ((event.modifiers & Qt.AltModifier) && paletteModel.altReturn())
            return
        paletteModel.submit()
    }

    function move(delta, event) {
        event.accepted = true
        palette.slide = true
        paletteModel.moveHighlight(delta)
    }

    // Arrow keys keep the highlighted row in the middle of the list.
    Connections {
        target: paletteModel
        function onHighlightedChanged() {
            if (!paletteModel.keyed) return
            const row = palette.rowAt(paletteModel.highlighted)
            if (!row) return
            const middle = 8 + row.entryY + row.labelHeight + row.rowHeight / 2
            const top = Math.max(0, Math.min(list.contentHeight - list.height, middle - list.height / 2))
            scrollMotion.stop()
            scrollMotion.to = top
            scrollMotion.start()
        }
    }

    // A row's tile: a person's initials, or the row's icon on a small rounded square.
    component PaletteTile: Item {
        id: tileRoot
        property paletteLine item
        readonly property bool assistant: item.kind === PaletteRow.Plenwick
        width: 26
        height: 26
        V8Initials {
            visible: tileRoot.item.glyph === PaletteRow.Initials
            name: tileRoot.item.icon
            email: tileRoot.item.email
            size: 26
        }
        Rectangle {
            visible: tileRoot.item.glyph !== PaletteRow.Initials
            anchors.fill: parent
            radius: 7
            color: tileRoot.assistant ? V8.accentSoft : "transparent"
            border.width: tileRoot.assistant ? 0 : 1
            border.color: V8.line
            antialiasing: true
            LucideIcon {
                anchors.centerIn: parent
                name: tileRoot.item.glyph === PaletteRow.Initials ? "circle" : tileRoot.item.icon
                size: 14
                color: tileRoot.assistant ? V8.accent : V8.ink2
            }
        }
    }

    // A footer hint: its keys in the key-cap face, then what they do; a new text fades in.
    component PaletteHint: Row {
        property string keys
        property string label
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.keys
            textFormat: Text.PlainText
            font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
            color: V8.ink2
        }
        Text {
            id: hintLabel
            anchors.verticalCenter: parent.verticalCenter
            text: parent.label
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: V8.ink3
            Behavior on text {
                SequentialAnimation {
                    MotionEase { target: hintLabel; property: "opacity"; to: 0; curve: PaletteMotion.labels }
                    PropertyAction {}
                    MotionEase { target: hintLabel; property: "opacity"; to: 1; curve: PaletteMotion.labels }
                }
            }
        }
    }
}
