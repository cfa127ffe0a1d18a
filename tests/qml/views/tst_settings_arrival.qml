import QtQuick
import QtTest
import Plenwick.Views

// A settings element's arrival: it vanishes, then comes back a turn of the
// event loop later, and again each time its page arrives; an element that goes
// in between takes its come-back with it, as a list's rows do when the list
// empties in the same turn.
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

    // A page in its slot: the slot counts the page's arrivals.
    Component {
        id: page
        Item {
            readonly property Item element: box
            SettingsArrival.provides: true
            SettingsArrival.provideCount: 0
            Item {
                id: box
                width: 20
                height: 20
                readonly property int arrivals: SettingsArrival.count
                CalmArrival { target: box }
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

        // Every visit reaches the page's elements, which play their arrival again.
        function test_eachArrivalReachesThePage() {
            const p = createTemporaryObject(page, test)
            compare(p.element.arrivals, 0)
            tryCompare(p.element, "opacity", 1, 3000)
            for (const count of [1, 2]) {
                p.SettingsArrival.provideCount = count
                compare(p.element.arrivals, count)
                compare(p.element.opacity, 0, "gone again at once")
                tryCompare(p.element, "opacity", 1, 3000)
            }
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
