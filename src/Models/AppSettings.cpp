/*
 * Reads and writes the settings record as JSON, works out when the working day starts and ends,
 * and copies machine-bound fields between records. decode() falls back on a default-made record,
 * so the defaults come from the struct's initialisers. encode() uses the same keys, and the two
 * lists must be kept in step: a field left out of either returns to its default on the next load.
 * The work minutes are stored as they were read and only brought into range when workStart() or
 * workEnd() asks.
 */
#include "Models/AppSettings.h"

#include "Support/Calendar.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Minutes from midnight as workHours() returns them: both within 0 to 1440, with start before end.
struct WorkHours {
    qint64 start;
    qint64 end;
};

// Clamped into the day; an empty or reversed span falls back to 09:00–18:00.
WorkHours workHours(const AppSettings& s) {
    const qint64 start = std::clamp<qint64>(s.workStartMinutes, 0, 1440);
    const qint64 end = std::clamp<qint64>(s.workEndMinutes, 0, 1440);
    // Compared after clamping, so a span wholly past the day's end falls back as well: 1500 to
    // 1600 becomes 1440 to 1440, which is empty. A start of -30 with an end of 600 is kept as 0 to
    // 600.
    if (start < end) return {start, end};
    // Both ends are replaced together; keeping one valid end could leave the span reversed again.
    return {540, 1080};
}

}  // namespace

QList<qint64> AppSettings::defaultWorkDays() {
    // Sunday is 1 in this numbering, while Qt's own weekdays begin with Monday as 1, so a day from
    // QDate has to be converted before it is looked up here.
    static constexpr std::array<qint64, 5> kDays{2, 3, 4, 5, 6};
    return QList<qint64>(kDays.begin(), kDays.end());
}

// The first weekday plays no part in a time of day.
QDateTime AppSettings::workStart(const QDateTime& on, const QTimeZone& calendar) const {
    // The cast to int loses nothing, as workHours() stays within 0 to 1440.
    return Calendar(calendar, Qt::Monday).dateAtMinute(int(workHours(*this).start), on);
}

QDateTime AppSettings::workEnd(const QDateTime& on, const QTimeZone& calendar) const {
    // The end may be 1440, the midnight that closes the day. It comes from the same workHours() as
    // the start, so a fallback always changes both.
    return Calendar(calendar, Qt::Monday).dateAtMinute(int(workHours(*this).end), on);
}

AppSettings AppSettings::decode(json::ObjectReader& r) {
    // Serves only as the source of fallbacks, while `s` collects the result.
    const AppSettings d;
    AppSettings s;
    s.disabledCalendarKeys = r.value("disabledCalendarKeys"_L1, d.disabledCalendarKeys);
    s.linearOnlyAssignedToMe = r.value("linearOnlyAssignedToMe"_L1, d.linearOnlyAssignedToMe);
    s.hourHeight = r.value("hourHeight"_L1, d.hourHeight);
    s.eventTextScale = r.value("eventTextScale"_L1, d.eventTextScale);
    s.defaultTaskDuration = r.value("defaultTaskDuration"_L1, d.defaultTaskDuration);
    s.showDeclinedEvents = r.value("showDeclinedEvents"_L1, d.showDeclinedEvents);
    s.keptDeclinedEventIDs = r.value("keptDeclinedEventIDs"_L1, d.keptDeclinedEventIDs);
    s.weekStartsOnMonday = r.value("weekStartsOnMonday"_L1, d.weekStartsOnMonday);
    s.menuBarShowsNextMeeting = r.value("menuBarShowsNextMeeting"_L1, d.menuBarShowsNextMeeting);
    s.refreshIntervalMinutes = r.value("refreshIntervalMinutes"_L1, d.refreshIntervalMinutes);
    s.hideWeekends = r.value("hideWeekends"_L1, d.hideWeekends);
    s.notifyNewLinearTasks = r.value("notifyNewLinearTasks"_L1, d.notifyNewLinearTasks);
    s.notifyNewSlackTasks = r.value("notifyNewSlackTasks"_L1, d.notifyNewSlackTasks);
    s.notifyNewGitHubTasks = r.value("notifyNewGitHubTasks"_L1, d.notifyNewGitHubTasks);
    s.notifyInvites = r.value("notifyInvites"_L1, d.notifyInvites);
    s.remindUnansweredInvites = r.value("remindUnansweredInvites"_L1, d.remindUnansweredInvites);
    s.notifyEventStarts = r.value("notifyEventStarts"_L1, d.notifyEventStarts);
    s.morningBriefEnabled = r.value("morningBriefEnabled"_L1, d.morningBriefEnabled);
    s.morningBriefMinutes = r.value("morningBriefMinutes"_L1, d.morningBriefMinutes);
    s.eodSummaryEnabled = r.value("eodSummaryEnabled"_L1, d.eodSummaryEnabled);
    s.eodSummaryMinutes = r.value("eodSummaryMinutes"_L1, d.eodSummaryMinutes);
    s.didSkipCalendarConnect = r.value("didSkipCalendarConnect"_L1, d.didSkipCalendarConnect);
    s.expandedCalendarAccounts = r.value("expandedCalendarAccounts"_L1, d.expandedCalendarAccounts);
    s.miniMonthCollapsed = r.value("miniMonthCollapsed"_L1, d.miniMonthCollapsed);
    s.collapsedSidebarAccounts = r.value("collapsedSidebarAccounts"_L1, d.collapsedSidebarAccounts);
    s.taskPanelOpen = r.value("taskPanelOpen"_L1, d.taskPanelOpen);
    s.sidebarHidden = r.value("sidebarHidden"_L1, d.sidebarHidden);
    s.allDayRow = r.value("allDayRow"_L1, d.allDayRow);
    s.appearance = r.value("appearance"_L1, d.appearance);
    s.blockCalendarForTasks = r.value("blockCalendarForTasks"_L1, d.blockCalendarForTasks);
    // No fallback is passed: having no value is a valid setting here, and also the field's initial
    // one.
    s.taskBlockCalendarKey = r.optional<QString>("taskBlockCalendarKey"_L1);
    s.plenwickAcceptOptions = r.value("plenwickAcceptOptions"_L1, d.plenwickAcceptOptions);
    // Taken without clamping, so numbers out of range go back out through encode() unchanged.
    s.workStartMinutes = r.value("workStartMinutes"_L1, d.workStartMinutes);
    s.workEndMinutes = r.value("workEndMinutes"_L1, d.workEndMinutes);
    s.workDays = r.value("workDays"_L1, d.workDays);
    return s;
}

// Hands over every field, also those equal to their defaults, so a saved record does not depend on
// the initialisers staying as they are.
void AppSettings::encode(json::ObjectWriter& w) const {
    w.put("disabledCalendarKeys"_L1, disabledCalendarKeys);
    w.put("linearOnlyAssignedToMe"_L1, linearOnlyAssignedToMe);
    w.put("hourHeight"_L1, hourHeight);
    w.put("eventTextScale"_L1, eventTextScale);
    w.put("defaultTaskDuration"_L1, defaultTaskDuration);
    w.put("showDeclinedEvents"_L1, showDeclinedEvents);
    w.put("keptDeclinedEventIDs"_L1, keptDeclinedEventIDs);
    w.put("weekStartsOnMonday"_L1, weekStartsOnMonday);
    w.put("menuBarShowsNextMeeting"_L1, menuBarShowsNextMeeting);
    w.put("refreshIntervalMinutes"_L1, refreshIntervalMinutes);
    w.put("hideWeekends"_L1, hideWeekends);
    w.put("notifyNewLinearTasks"_L1, notifyNewLinearTasks);
    w.put("notifyNewSlackTasks"_L1, notifyNewSlackTasks);
    w.put("notifyNewGitHubTasks"_L1, notifyNewGitHubTasks);
    w.put("notifyInvites"_L1, notifyInvites);
    w.put("remindUnansweredInvites"_L1, remindUnansweredInvites);
    w.put("notifyEventStarts"_L1, notifyEventStarts);
    w.put("morningBriefEnabled"_L1, morningBriefEnabled);
    w.put("morningBriefMinutes"_L1, morningBriefMinutes);
    w.put("eodSummaryEnabled"_L1, eodSummaryEnabled);
    w.put("eodSummaryMinutes"_L1, eodSummaryMinutes);
    w.put("didSkipCalendarConnect"_L1, didSkipCalendarConnect);
    w.put("expandedCalendarAccounts"_L1, expandedCalendarAccounts);
    w.put("miniMonthCollapsed"_L1, miniMonthCollapsed);
    w.put("collapsedSidebarAccounts"_L1, collapsedSidebarAccounts);
    w.put("taskPanelOpen"_L1, taskPanelOpen);
    w.put("sidebarHidden"_L1, sidebarHidden);
    // The texts for the modes stand in jsonRawValues() beside the enum; changing one there would
    // stop it matching records already saved.
    w.put("allDayRow"_L1, allDayRow);
    w.put("appearance"_L1, appearance);
    w.put("blockCalendarForTasks"_L1, blockCalendarForTasks);
    w.put("taskBlockCalendarKey"_L1, taskBlockCalendarKey);
    w.put("plenwickAcceptOptions"_L1, plenwickAcceptOptions);
    w.put("workStartMinutes"_L1, workStartMinutes);
    w.put("workEndMinutes"_L1, workEndMinutes);
    w.put("workDays"_L1, workDays);
}

// Overwrites this record and leaves `from` alone. To keep a machine's grid scale when settings
// arrive from elsewhere, call it on the arriving record with the local one as `from`: an arriving
// hourHeight of 80 then turns back into the local 56. Fields not listed, such as appearance and
// workDays, keep this record's values.
void AppSettings::takeDeviceLocal(const AppSettings& from) {
    hourHeight = from.hourHeight;
    eventTextScale = from.eventTextScale;
    expandedCalendarAccounts = from.expandedCalendarAccounts;
    collapsedSidebarAccounts = from.collapsedSidebarAccounts;
    taskPanelOpen = from.taskPanelOpen;
    sidebarHidden = from.sidebarHidden;
    allDayRow = from.allDayRow;
}
