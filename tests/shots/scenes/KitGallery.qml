import QtQuick
import Plenwick.Kit

// The design kit at a glance: colour tokens, hues, palettes, fonts, icons, brand
// marks, the logo and the glass buttons, in the appearance the tool sets.
Rectangle {
    id: gallery
    color: V8.canvas

    component Title: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
        text: ""
        Component.onCompleted: text = text.toUpperCase()
    }

    component Swatch: Column {
        property string label
        property color swatch
        spacing: 4
        width: 96
        Rectangle {
            width: 96; height: 40; radius: 8
            color: V8.desk
            Rectangle { anchors.fill: parent; radius: 8; color: parent.parent.swatch; border.width: 1; border.color: V8.line }
        }
        Text { text: parent.label; font: Theme.F.meta; color: V8.ink2; elide: Text.ElideRight; width: 96 }
    }

    Column {
        x: 32
        y: 28
        width: parent.width - 64
        spacing: 18

        Row {
            spacing: 14
            V8LogoMark { size: 56 }
            V8LogoMark { size: 44; anchors.verticalCenter: parent.verticalCenter }
            V8LogoMark { size: 22; anchors.verticalCenter: parent.verticalCenter }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text { text: "Plenwick design kit"; font: Fonts.serif(34); color: V8.ink }
                Text { text: Theme.dark ? "Dark appearance" : "Light appearance"; font: Theme.F.row; color: V8.ink2 }
            }
        }

        Title { text: "V8 colours" }
        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: ["side", "canvas", "raised", "desk", "line", "lineSoft", "hover", "press", "ink", "ink2",
                        "ink3", "accent", "accentSoft", "onAccent", "button", "onButton", "danger", "shadow",
                        "logo", "logoGlyph"]
                Swatch { required property string modelData; label: modelData; swatch: V8[modelData] }
            }
        }

        Title { text: "Theme and glass kit colours of their own" }
        Flow {
            width: parent.width
            spacing: 10
            Repeater {
                model: ["fieldBG", "hoverTint", "pressTint", "onGlassCardStroke", "onAccentHover", "onAccentPress", "sourceLinear"]
                Swatch { required property string modelData; label: "Theme." + modelData; swatch: Theme[modelData] }
            }
            Repeater {
                model: ["track", "blue", "positive", "negative"]
                Swatch { required property string modelData; label: "GK." + modelData; swatch: GK[modelData] }
            }
        }

        Title { text: "Hues, event palettes and avatars" }
        Row {
            spacing: 12
            Repeater {
                model: [{ name: "slate", hue: V8.slate }, { name: "sage", hue: V8.sage },
                        { name: "sand", hue: V8.sand }, { name: "plum", hue: V8.plum }]
                Rectangle {
                    id: swatch
                    required property var modelData
                    width: 150; height: 56; radius: 10
                    color: modelData.hue.bg
                    Rectangle { x: 10; y: 12; width: 4; height: 32; radius: 2; color: swatch.modelData.hue.bar }
                    Text { x: 22; y: 10; text: swatch.modelData.name; font: Fonts.ui(13, Font.DemiBold); color: swatch.modelData.hue.ink }
                    Text { x: 22; y: 30; text: "bg · bar · ink"; font: Theme.F.meta; color: swatch.modelData.hue.ink }
                }
            }
            Repeater {
                model: [{ name: "Work", hex: "#039BE5" }, { name: "Home", hex: "#F6BF26" },
                        { name: "Legacy #9fc6e7", hex: Palettes.googleCurrent("#9fc6e7") }, { name: "Tasks", hex: "" }]
                Rectangle {
                    required property var modelData
                    readonly property var palette: modelData.hex === "" ? Palettes.task(Theme.dark) : Palettes.derived(modelData.hex, Theme.dark)
                    width: 150; height: 56; radius: 8
                    color: palette.fill
                    Rectangle { x: 0; y: 0; width: 4; height: parent.height; radius: 2; color: parent.palette.bar }
                    Text { x: 12; y: 9; text: parent.modelData.name; font: Fonts.ui(13, Font.DemiBold); color: parent.palette.title }
                    Text { x: 12; y: 29; text: "10:00 – 11:00"; font: Theme.F.meta; color: parent.palette.time }
                    Rectangle {
                        anchors.right: parent.right; anchors.rightMargin: 8; anchors.verticalCenter: parent.verticalCenter
                        width: 30; height: 30; radius: 6; color: parent.palette.solid
                        Text { anchors.centerIn: parent; text: "Aa"; font: Fonts.ui(11, Font.DemiBold); color: parent.parent.palette.ink }
                    }
                }
            }
        }
        Row {
            spacing: 8
            Repeater {
                model: ["Ada", "grace@example.com", "Sam", "Jo", "Lin", "Zoë", "Priya", "Tomás"]
                Rectangle {
                    required property string modelData
                    width: 32; height: 32; radius: 16
                    color: Palettes.avatarColor(modelData)
                    Text { anchors.centerIn: parent; text: parent.modelData.charAt(0).toUpperCase(); font: Fonts.ui(13, Font.DemiBold); color: "white" }
                }
            }
        }

        Title { text: "Type" }
        Row {
            spacing: 40
            Column {
                spacing: 4
                Text { text: "Geist 22 regular — The quick brown fox"; font: Fonts.ui(22, Font.Normal); color: V8.ink }
                Text { text: "Geist 22 medium — The quick brown fox"; font: Fonts.ui(22, Font.Medium); color: V8.ink }
                Text { text: "Geist 22 semibold — The quick brown fox"; font: Fonts.ui(22, Font.DemiBold); color: V8.ink }
                Text { text: "Geist 22 bold — The quick brown fox"; font: Fonts.ui(22, Font.Bold); color: V8.ink }
                Text { text: "Geist Mono 15 — 09:41 ⌘K 1234567890"; font: Fonts.ui(15, Font.Normal, Fonts.Monospaced); color: V8.ink2 }
                Text { text: "Geist Mono 15 medium — 10:12 → 11:00"; font: Fonts.ui(15, Font.Medium, Fonts.Monospaced); color: V8.ink2 }
            }
            Column {
                spacing: 4
                Text { text: "Newsreader 34 — Good morning"; font: Fonts.serif(34); color: V8.ink }
                Text { text: "Newsreader 26 medium — Tuesday"; font: Fonts.serif(26, Font.Medium); color: V8.ink }
                Text { text: "Theme.F.sectionLabel 10 semibold"; font: Theme.F.sectionLabel; color: V8.ink2 }
                Text { text: "Theme.F.row 13 — a task row"; font: Theme.F.row; color: V8.ink }
                Text { text: "Theme.F.meta 11 — secondary details"; font: Theme.F.meta; color: V8.ink2 }
                Text { text: "Theme.F.caption 10.5 — a caption"; font: Theme.F.caption; color: V8.ink3 }
                Text { text: "Theme.F.tiny 10 — tiny print"; font: Theme.F.tiny; color: V8.ink3 }
            }
        }

        Title { text: "Icons (" + Icons.bundledIcons().length + ")" }
        Flow {
            width: parent.width
            spacing: 6
            Repeater {
                model: Icons.bundledIcons()
                Column {
                    required property string modelData
                    width: 80
                    spacing: 3
                    LucideIcon { anchors.horizontalCenter: parent.horizontalCenter; name: parent.modelData; size: 20; color: V8.ink }
                    Text {
                        width: 80; horizontalAlignment: Text.AlignHCenter; elide: Text.ElideMiddle
                        text: parent.modelData; font: Fonts.ui(9); color: V8.ink3
                    }
                }
            }
        }

        Title { text: "Brand marks" }
        Flow {
            width: parent.width
            spacing: 16
            Repeater {
                model: Integrations.all
                Column {
                    required property var modelData
                    spacing: 4
                    width: 90
                    BrandMark { anchors.horizontalCenter: parent.horizontalCenter; integration: parent.modelData; size: 40 }
                    Text { width: 90; horizontalAlignment: Text.AlignHCenter; text: parent.modelData.name; font: Theme.F.meta; color: V8.ink2; elide: Text.ElideRight }
                }
            }
            Rectangle { width: 1; height: 56; color: V8.line }
            Repeater {
                model: Icons.bundledBrands()
                Column {
                    required property string modelData
                    spacing: 4
                    width: 64
                    VendorMark { anchors.horizontalCenter: parent.horizontalCenter; asset: parent.modelData; size: 24; tint: V8.ink2 }
                    Text { width: 64; horizontalAlignment: Text.AlignHCenter; text: parent.modelData.replace("brand-", ""); font: Fonts.ui(9); color: V8.ink3; elide: Text.ElideRight }
                }
            }
        }

        Title { text: "Glass kit buttons" }
        Column {
            spacing: 10
            Repeater {
                model: [GK.Small, GK.Regular, GK.Large]
                Row {
                    required property int modelData
                    spacing: 10
                    Repeater {
                        model: [{ k: GK.Primary, t: "Primary" }, { k: GK.Secondary, t: "Secondary" }, { k: GK.Ghost, t: "Ghost" },
                                { k: GK.Glass, t: "Glass" }, { k: GK.Accent, t: "Accent" }, { k: GK.Destructive, t: "Delete" }]
                        GKButton {
                            required property var modelData
                            kind: modelData.k
                            buttonSize: parent.modelData
                            text: modelData.t
                        }
                    }
                    GKButton { kind: GK.Primary; buttonSize: parent.modelData; text: "Disabled"; enabled: false }
                }
            }
        }
    }
}
