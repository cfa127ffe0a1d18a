import QtQuick

// The last step with nothing found: the calendars, tools and assistant rows.
OnboardingReady { found: 0; handled: 0 }
