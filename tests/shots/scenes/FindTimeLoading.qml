import QtQuick

// The find-time card while the planner works: the first step's line, the
// capsules and the shimmering outline of the plan.
FindTimeScene {
    request: "Coffee with sam@example.com sometime next week"
    held: true
}
