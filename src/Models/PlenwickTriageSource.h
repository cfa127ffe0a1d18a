#pragma once

// Where an item the assistant brings to the user's attention comes from; tasks
// name their work tool with the first four.

#include <QString>

enum class PlenwickTriageSource { slack, linear, github, fireflies, invite, conflict, calendar, other };

// "slack", "linear", "github", "fireflies", "invite", "conflict", "calendar", "other".
QString rawValue(PlenwickTriageSource source);
// The label of a link back to where an item lives: "Open in Slack", "Open on
// GitHub", "Open in Calendar" for invitations, clashes and calendar items, "Open".
QString openLabel(PlenwickTriageSource source);
