/*
 * Lists a scene's open surfaces in closing order, where the sequence of add calls is itself that
 * order, and picks the first for one Escape.
 */
#include "Views/Main/Shell/EscapeStack.h"

namespace escapestack {

QList<Open> stack(const Scene& scene) {
    QList<Open> out;
    // The overlay is drawn over everything else in the window.
    for (int i = 0; i < scene.popups.size(); ++i)
        out.append({.layer = Layer::popup, .index = i, .takesEscape = scene.popups.at(i).holdsFocus});
    // Leaves index at 0, since just popups can be open several at a time. A false takesEscape
    // means the window has to close that surface.
    const auto add = [&](bool open, Layer layer, bool takesEscape) {
        if (open) out.append({.layer = layer, .takesEscape = takesEscape});
    };
    add(scene.paletteOpen, Layer::palette, true);
    add(scene.noticesOpen, Layer::notices, true);
    add(scene.dockTrayOpen, Layer::dockTray, false);
    add(scene.findTimeOpen, Layer::findTime, false);
    add(scene.viewOfItsOwn, Layer::viewOfItsOwn, true);
    add(scene.eventDetailsOpen, Layer::eventDetails, false);
    add(scene.panelOpen, Layer::panel, false);
    return out;
}

std::optional<Open> innermost(const Scene& scene) {
    const QList<Open> open = stack(scene);
    if (open.isEmpty()) return std::nullopt;
    return open.first();
}

}  // namespace escapestack
