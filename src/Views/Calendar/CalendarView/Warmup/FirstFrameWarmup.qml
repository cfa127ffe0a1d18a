import QtQuick
import Plenwick.Kit
import Plenwick.Views

// What the window's first frame with its content draws besides the cards, a
// small piece of each kind, drawn once with the sample cards while the content
// is made: plain and rounded fills, text, icons, the hour lines, a shadow and the assistant's glyph (drawn in a multisampled
// texture of its own), clipped as everything in the window is (the window
// clips to itself), a rounded fill among them drawn scaled, as an arriving
// piece is. Each kind's first drawing sets up how the renderer draws it, which
// on a software renderer takes several milliseconds; here that happens while
// the content is still being made. Nothing of it is for the pointer.
Item {
    enabled: false
    width: 96
    height: 16

    Item {
        width: 96
        height: 16
        clip: true
        Rectangle { width: 4; height: 4; color: V8.canvas }
        Rectangle { x: 6; width: 4; height: 4; radius: 2; antialiasing: true; color: V8.ink }
        Text { x: 12; text: "Aa"; textFormat: Text.PlainText; font: Fonts.ui(11); color: V8.ink }
        Rectangle { x: 14; width: 4; height: 4; radius: 2; antialiasing: true; scale: 0.98; color: V8.ink }
        LucideIcon { x: 40; name: "sun"; size: 8; color: V8.ink }
        HourLines { x: 60; width: 4; height: 16; hourHeight: 0.5; color: V8.line }
        Item {
            x: 68
            width: 8
            height: 8
            KitShadow { radius: 2 }
        }
        LucideIcon { x: 80; name: "plenwick"; size: 12 }
    }
}
