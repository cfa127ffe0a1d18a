import QtQuick
import QtQuick.Dialogs
import Plenwick.Views

// The composer's picker of a text file to attach. A file of its own, made on
// the first Attach: the dialogs module then loads only when it is needed.
FileDialog {
    title: "Add a text file"
    fileMode: FileDialog.OpenFile
    nameFilters: FilePicker.nameFilters()
    acceptLabel: "Add"
}
