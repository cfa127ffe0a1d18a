#pragma once

// The first-run flow's step machine as plain rules: the seven steps and their
// tables, which step shows for the store's state and the flow's own moves,
// whether Back, Skip and the next step apply, and where Back and next lead.
// OnboardingFlowModel keeps the state and follows the store; these functions
// read only their arguments.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace onboarding {

enum class Step { welcome, signin, calendar, calendars, tools, plenwick, ready };

// "welcome", "signin", "calendar", "calendars", "tools", "plenwick", "ready".
QString rawValue(Step step);
// Exactly one of the seven raw values, else none.
std::optional<Step> stepFromRaw(QStringView raw);
// The step's place in the indicator and the backdrop's progress, 0 to 6.
int index(Step step);
// "Welcome", "Account", "Calendar", "Calendars", "Tools", "Plenwick", "Ready".
const QStringList& segmentTitles();

// What the title bar's Skip does on a step.
enum class SkipAction { none, skipCalendar, finish };
SkipAction skipAction(Step step);
// Skip's help text, empty where there is no Skip.
QString skipHelp(Step step);

// The store's state as the flow reads it.
struct FlowInputs {
    bool signedIn = false;
    // A sign-in runs; it stays true through the first sync and refresh after it.
    bool authenticating = false;
    bool needsCalendarConnect = false;
    bool hasAccounts = false;
    // A provider connect runs.
    bool connecting = false;
};

// The flow's own navigation state that the step rules read.
struct FlowNav {
    std::optional<Step> local;
    bool cameThroughCalendar = false;
};

// The step the flow shows. A sign-in that is still completing keeps the
// sign-in step: until its first sync has run, the store cannot tell whether
// the user has calendars yet.
Step currentStep(const FlowInputs& in, const FlowNav& nav);
// Back is possible on this step (before `busy` withdraws it).
bool canGoBack(Step current, const FlowInputs& in, const FlowNav& nav);
// A sign-in or a provider connect runs: Back and Skip are withdrawn.
bool isBusy(const FlowInputs& in);

// Where goNext() and goBack() lead from a step; none where they do nothing.
// Without the assistant's introduction the flow passes over its step.
std::optional<Step> nextStep(Step current, bool introductionAvailable);
std::optional<Step> previousStep(Step current, bool introductionAvailable);

// The step's name in the indicator's accessible label, for tests and logs.
inline QString title(Step step) { return segmentTitles().value(index(step)); }

}  // namespace onboarding
