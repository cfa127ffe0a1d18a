import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The composer with Sam invited at a time he is busy (his 1:1 with Ana on
// Tuesday at 10:30): the busy line, his red dot, and the times that suit them
// both.
ComposerScene {
    at: new Date(2025, 0, 14, 10, 30)
    minutes: 30
    title: "Icon sizes"
    guest: "sam"
}
