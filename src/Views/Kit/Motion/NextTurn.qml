import QtQml

// Runs `triggered` a turn of the event loop after `restart()`, once however
// often it was asked in that turn. Unlike a delayed call (Qt.callLater), it
// belongs to the element that holds it: when that element goes first (a row
// its list drops in the same turn), nothing runs on its cleared scope.
Timer {
    interval: 0
}
