#pragma once

// Every attached ToolTip on an engine shows through one shared tip, made by the
// Controls style with a Text that reads anything looking like markup as rich
// text. Tips carry titles, names and addresses other people wrote, so the
// shared tip lays its text out plain: nothing styled, no picture fetched. Its
// width is that of its longest line. It wears the kit's look, and opens under
// its control (over it near the window's bottom), never over the controls
// beside it.

class QQmlEngine;

namespace kit {

// Makes the engine's shared tip, sets its text plain, its width to its
// lines', its look and its place; call before any tip can show. False, with a warning, when the
// style's tip has no text to set.
bool makeToolTipsPlain(QQmlEngine& engine);

}  // namespace kit
