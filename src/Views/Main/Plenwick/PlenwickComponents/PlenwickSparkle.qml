import QtQuick
import Plenwick.Views

// The assistant's glyph at a size in a colour (PlenwickSparkle).
PlenwickGlyph {}
