import QtQuick

// The morning report of the fixture's Tuesday.
DayReportScene { kind: "morning" }
