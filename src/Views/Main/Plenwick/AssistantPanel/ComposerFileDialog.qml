import QtQuick
import QtQuick.Dialogs
import Plenwick.Views

// The composer's open panel for a text file to attach (PlenwickComposerArea
// makes it on first use).
FileDialog {
    title: "Add a text file"
    fileMode: FileDialog.OpenFile
    nameFilters: FilePicker.nameFilters()
    acceptLabel: "Add"
}
