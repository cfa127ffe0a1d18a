import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A calendar account's round avatar: the disc in the avatar colour of the
// account's e-mail, the first letter of its name (none for an empty name), and
// the account's photo over both once it has loaded.
SessionAvatar {
    property string letter

    initials: letter
    letterScale: 0.5
}
