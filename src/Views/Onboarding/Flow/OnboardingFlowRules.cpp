/*
 * Decides which onboarding step shows and where Skip, Back and next lead, as pure functions of
 * their arguments. The Step enum's order ties the lookups together: it indexes the raw-value table
 * and the segment titles alike. currentStep() picks the step from the store's state and the flow's
 * own moves, and its answer is what canGoBack(), nextStep() and previousStep() take as `current`.
 */
#include "Views/Onboarding/Flow/OnboardingFlowRules.h"

#include <array>

using namespace Qt::StringLiterals;

namespace onboarding {

namespace {

struct StepRow {
    Step step;
    const char16_t* raw;
};

// Rows must stand in the enum's order, because rawValue() indexes by the enum's value: Step::tools
// is 4 and reads the fifth row, "tools".
constexpr std::array kSteps{
    StepRow{Step::welcome, u"welcome"},     StepRow{Step::signin, u"signin"}, StepRow{Step::calendar, u"calendar"},
    StepRow{Step::calendars, u"calendars"}, StepRow{Step::tools, u"tools"},   StepRow{Step::plenwick, u"plenwick"},
    StepRow{Step::ready, u"ready"},
};

}  // namespace

QString rawValue(Step step) { return QString::fromUtf16(kSteps[size_t(step)].raw); }

// The match is exact and case-sensitive, so "Tools" or an empty string gives none.
std::optional<Step> stepFromRaw(QStringView raw) {
    for (const StepRow& row : kSteps)
        if (raw == QStringView(row.raw)) return row.step;
    return std::nullopt;
}

int index(Step step) { return int(step); }

// Built once on first use, then shared by reference. The order must follow the enum, since title()
// looks up by index().
const QStringList& segmentTitles() {
    static const QStringList titles{u"Welcome"_s, u"Account"_s,  u"Calendar"_s, u"Calendars"_s,
                                    u"Tools"_s,   u"Plenwick"_s, u"Ready"_s};
    return titles;
}

SkipAction skipAction(Step step) {
    switch (step) {
    case Step::calendar: return SkipAction::skipCalendar;
    case Step::calendars:
    case Step::tools:
    case Step::plenwick: return SkipAction::finish;
    case Step::welcome:
    case Step::signin:
    case Step::ready: break;
    }
    return SkipAction::none;
}

// Derived from skipAction(), so the text cannot disagree with what Skip does.
QString skipHelp(Step step) {
    switch (skipAction(step)) {
    case SkipAction::skipCalendar: return u"Use Plenwick without a calendar for now"_s;
    case SkipAction::finish: return u"Skip the rest of the tour"_s;
    case SkipAction::none: break;
    }
    return {};
}

// The order of the checks is the rule: the store's state outranks the flow's own moves. With
// needsCalendarConnect set, for instance, the calendar step shows even if `local` is tools.
Step currentStep(const FlowInputs& in, const FlowNav& nav) {
    if (!in.signedIn) return nav.local == Step::signin ? Step::signin : Step::welcome;
    if (in.authenticating) return Step::signin;
    if (in.needsCalendarConnect) return Step::calendar;
    // An empty optional equals none of these steps, so `local` is dereferenced only when it holds
    // one.
    if (nav.local == Step::tools || nav.local == Step::plenwick || nav.local == Step::ready) return *nav.local;
    // Signed in with nothing pending and `local` empty, a user who came through the calendar step
    // and has accounts sees calendars; without accounts, tools.
    if (nav.cameThroughCalendar && in.hasAccounts) return Step::calendars;
    return Step::tools;
}

bool canGoBack(Step current, const FlowInputs& in, const FlowNav& nav) {
    switch (current) {
    case Step::signin:
    case Step::plenwick:
    case Step::ready: return true;
    // The same condition under which currentStep() can show calendars, the step that
    // previousStep() gives for tools.
    case Step::tools: return nav.cameThroughCalendar && in.hasAccounts;
    case Step::welcome:
    case Step::calendar:
    case Step::calendars: break;
    }
    return false;
}

bool isBusy(const FlowInputs& in) { return in.authenticating || in.connecting; }

std::optional<Step> nextStep(Step current, bool introductionAvailable) {
    switch (current) {
    case Step::welcome: return Step::signin;
    case Step::calendars: return Step::tools;
    case Step::tools: return introductionAvailable ? Step::plenwick : Step::ready;
    case Step::plenwick: return Step::ready;
    // Sign-in and calendar have no next step here; currentStep() moves past them when the store's
    // state changes.
    case Step::signin:
    case Step::calendar:
    case Step::ready: break;
    }
    return std::nullopt;
}

std::optional<Step> previousStep(Step current, bool introductionAvailable) {
    switch (current) {
    case Step::signin: return Step::welcome;
    case Step::tools: return Step::calendars;
    case Step::plenwick: return Step::tools;
    // Mirrors nextStep(): without the introduction, tools leads to ready and ready leads back to
    // tools.
    case Step::ready: return introductionAvailable ? Step::plenwick : Step::tools;
    case Step::welcome:
    case Step::calendar:
    case Step::calendars: break;
    }
    return std::nullopt;
}

}  // namespace onboarding
