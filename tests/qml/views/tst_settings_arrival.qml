import QtQuick
import QtTest
import Plenwick.Views

// A settings element's arrival: it vanishes, then comes back a turn of the
// event loop later; an element that goes in between takes its come-back with it,
// as a list's rows do when the list empties in the same turn.
Item {
    id: test
    width: 300
    height: 300

    Component {
        id: element
        Item {
            id: box
            width: 20
            height: 20
            CalmArrival { target: box }
        }
    }

    Component {
        id: list
        Column {
            property alias count: rows.model
            Repeater {
                id: rows
                model: 0
                Item {
                    id: row
                    width: 20
                    height: 20
                    CalmArrival { target: row }
                }
            }
        }
    }

    TestCase {
        name: "SettingsArrival"
        when: windowShown

        function test_theElementComesBack() {
            const e = createTemporaryObject(element, test)
            compare(e.opacity, 0, "gone until the next turn")
            tryCompare(e, "opacity", 1, 3000)
        }

        function test_rowsThatGoFirstLeaveNothingBehind() {
            failOnWarning(/CalmArrival/)
            const rows = createTemporaryObject(list, test)
            for (let i = 0; i < 20; ++i) {
                rows.count = 8
                rows.count = 0
            }
            // The rows that went were queued first: once this one is back, theirs have passed.
            const witness = createTemporaryObject(element, test)
            tryCompare(witness, "opacity", 1, 3000)
        }
    }
}
