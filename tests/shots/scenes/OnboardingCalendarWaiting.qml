import QtQuick

// The calendar step while Google waits for the browser: the tile's dots and Cancel.
OnboardingCalendar { phase: "waiting" }
