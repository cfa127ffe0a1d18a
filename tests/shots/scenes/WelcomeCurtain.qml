import QtQuick
import Plenwick.Views

// The welcome curtain over the main window while the first data loads: the
// lockup assembled and the name filling.
WelcomeCurtain {
    waitsForData: true
    isReady: false
}
