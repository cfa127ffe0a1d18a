import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The assistant's page on its Watching tab with an empty chat: the orbit of
// watched sources and the quiet moves, the composer under them.
PlenwickPage {
    Component.onCompleted: tab = "watching"
}
