import QtQuick

// The find-time card with the planner's plan for Sam: everyone's busy time on
// Wednesday's working hours, the slots drawn on every track, Priya's calendar
// not shared, three slots with the best chosen, the agenda note, the
// invitation and "Send invite".
FindTimeScene {
    request: "30 min with sam@example.com this week about Q4 dates"
}
