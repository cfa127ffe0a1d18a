import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The event composer in the right-hand panel beside the fixture's week: a
// titled 45-minute meeting on Wednesday at 10 with Sam, who is free then, a
// place and a note; the footer sums it up.
ComposerScene {
    at: new Date(2025, 0, 15, 10, 0)
    minutes: 45
    title: "Q4 planning"
    guest: "sam"
    place: "Room 4, second floor"
    notes: "Settle the launch dates and who owns the release notes."
}
