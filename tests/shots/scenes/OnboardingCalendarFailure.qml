import QtQuick

// The calendar step after a Google connect started here was refused.
OnboardingCalendar { phase: "failure" }
