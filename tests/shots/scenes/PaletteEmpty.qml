import QtQuick
import Plenwick.Views

// The command palette just opened over the fixture's week: nothing typed, the
// twelve fixed actions with their keys, the first highlighted.
PaletteLunch {
    typed: ""
}
