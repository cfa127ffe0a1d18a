import QtQuick

// The end-of-day report of the fixture's Tuesday.
DayReportScene { kind: "eod" }
