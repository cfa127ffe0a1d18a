#pragma once

class QQmlEngine;

namespace pk {

// Makes the assistant's glyph (PlenwickGlyph) the icon that the kit draws for
// the name "plenwick" in this engine. Call once per engine before views load.
void installAssistantGlyph(QQmlEngine& engine);

}  // namespace pk
