/*
 * Turns inbox tasks, dates and a chosen filter into the lists and strings the tray shows, keeping
 * nothing between calls. Lists pass through in steps: items() keeps the open tasks without a time,
 * shown() narrows them to one filter, and planText() writes the result out as a request.
 * visibleFilters() and shown() both decide through matches(), so a chip that appears for its tasks
 * also finds them when picked. The row texts compare calendar days through the Calendar passed in,
 * with `now` as an argument.
 */
#include "Views/Main/Shell/InboxTray/InboxRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace inbox {

namespace {

const QString kDot = u" \u00B7 "_s;

// Prints in the calendar's time zone, not the one the date carries.
QString format(QStringView pattern, const QDateTime& date, const Calendar& calendar) {
    return Fmt::DateFormatter(pattern).string(date, Fmt::locale(), calendar.timeZone());
}

}  // namespace

// These strings are also what the user defaults hold, so renaming one makes a stored choice read
// as "all".
QString rawValue(InboxFilter filter) {
    switch (filter) {
    case InboxFilter::all: return u"all"_s;
    case InboxFilter::linear: return u"linear"_s;
    case InboxFilter::github: return u"github"_s;
    case InboxFilter::slack: return u"slack"_s;
    case InboxFilter::fireflies: return u"fireflies"_s;
    case InboxFilter::mine: return u"mine"_s;
    }
    return u"all"_s;
}

// Searches kAllFilters through rawValue(), so the two directions cannot drift apart, but a filter
// left out of that array is never found. The comparison is case-sensitive: "slack" is found,
// "Slack" is not.
std::optional<InboxFilter> filterFromRaw(const QString& raw) {
    for (InboxFilter filter : kAllFilters)
        if (rawValue(filter) == raw) return filter;
    return std::nullopt;
}

QString title(InboxFilter filter) {
    switch (filter) {
    case InboxFilter::all: return u"All"_s;
    case InboxFilter::linear: return u"Linear"_s;
    case InboxFilter::github: return u"GitHub"_s;
    case InboxFilter::slack: return u"Slack"_s;
    case InboxFilter::fireflies: return u"Calls"_s;
    case InboxFilter::mine: return u"Mine"_s;
    }
    return {};
}

bool matches(InboxFilter filter, const TaskItem& task) {
    switch (filter) {
    case InboxFilter::all: return true;
    case InboxFilter::linear: return task.isLinear();
    case InboxFilter::github: return task.isGitHub();
    case InboxFilter::slack: return task.isSlack();
    case InboxFilter::fireflies: return task.isFireflies();
    // The complement of the four sources above. A new source has to be excluded here as well, or
    // its tasks would show under both filters.
    case InboxFilter::mine: return !task.isLinear() && !task.isGitHub() && !task.isSlack() && !task.isFireflies();
    }
    return true;
}

QList<TaskItem> items(const QList<TaskItem>& inboxList) {
    QList<TaskItem> out;
    for (const TaskItem& task : inboxList)
        if (!task.scheduledStart && !task.isCompleted) out.append(task);
    return out;
}

// Expects a list that items() has already reduced; it looks at the source alone, not at times or
// completion.
QList<TaskItem> shown(const QList<TaskItem>& items, InboxFilter filter) {
    if (filter == InboxFilter::all) return items;
    QList<TaskItem> out;
    for (const TaskItem& task : items)
        if (matches(filter, task)) out.append(task);
    return out;
}

QList<InboxFilter> visibleFilters(const QList<TaskItem>& items, InboxFilter selected) {
    QList<InboxFilter> out;
    for (InboxFilter filter : kAllFilters) {
        const bool any =
            std::any_of(items.cbegin(), items.cend(), [&](const TaskItem& t) { return matches(filter, t); });
        // The selected filter stays even after its last task is gone, so the chosen chip does not
        // vanish. With only GitHub tasks and slack selected, the result is all, github, slack.
        if (filter == InboxFilter::all || filter == selected || any) out.append(filter);
    }
    return out;
}

QString emptyTitle(InboxFilter filter) {
    if (filter == InboxFilter::all) return u"Nothing waiting for a time."_s;
    return u"Nothing from "_s + title(filter) + u" waiting."_s;
}

QString planText(const QList<TaskItem>& shown) {
    QStringList lines;
    // Stops at whichever comes first, the end of the list or the limit: 15 tasks give 12 lines,
    // and the other three are not mentioned.
    for (qsizetype i = 0; i < shown.size() && i < kPlanLimit; ++i) {
        const TaskItem& task = shown.at(i);
        lines << u"- "_s + task.title + u" ("_s + pk::plenwickDuration(int(task.durationMinutes)) + u')';
    }
    return u"Find times for these unscheduled tasks and propose them on my calendar, around my meetings and within my working hours:\n"_s +
           lines.join(u'\n');
}

QString relativeDay(const QDateTime& date, const QDateTime& now, const Calendar& calendar) {
    // Calendar days count, not hours: at 00:10, a date twenty minutes earlier is already
    // "yesterday".
    if (calendar.isSameDay(date, now)) return u"today"_s;
    if (calendar.isSameDay(date, calendar.addingDays(-1, now))) return u"yesterday"_s;
    if (calendar.isSameDay(date, calendar.addingDays(1, now))) return u"tomorrow"_s;
    const QDate from = calendar.day(now);
    const QDate to = calendar.day(date);
    // The distance is taken without its sign, so six days ago and six days ahead both give the
    // weekday name, while seven gives month and day. An invalid day counts as distance 0.
    const qint64 days = from.isValid() && to.isValid() ? std::abs(from.daysTo(to)) : 0;
    return days < 7 ? format(u"EEEE", date, calendar) : format(u"MMM d", date, calendar);
}

QString toScheduleDetail(const TaskItem& task, const QDateTime& now, const Calendar& calendar) {
    if (const SlackRef* slack = task.source.slackRef()) {
        const QString& channel = slack->channelName;
        QString where;
        // A missing channel name and the literal "direct message" both read as "DM". Otherwise the
        // name gets exactly one leading '#': "general" and "#general" both end up as "#general".
        if (channel.isEmpty() || channel == u"direct message"_s) where = u"DM"_s;
        else if (channel.startsWith(u'#')) where = channel;
        else where = u'#' + channel;
        return u"Slack"_s + kDot + where;
    }
    if (const LinearRef* linear = task.source.linearRef()) {
        // A deadline takes the place of the identifier; only tasks without one show it.
        if (const std::optional<QDateTime> deadline = task.deadline())
            return u"Linear"_s + kDot + u"due "_s + relativeDay(*deadline, now, calendar);
        return u"Linear"_s + kDot + linear->identifier;
    }
    if (const GitHubRef* github = task.source.githubRef())
        return u"GitHub"_s + kDot + GitHubRef::identifier(github->repo, github->number);
    if (task.fireflies) return u"Fireflies"_s + kDot + task.fireflies->transcriptTitle;
    return u"Yours"_s + kDot + u"added "_s + relativeDay(task.createdAt, now, calendar);
}

QString slotLabel(const QDateTime& slot, const QDateTime& now, const Calendar& calendar) {
    const QString time = Fmt::shortTime().string(slot, Fmt::locale(), calendar.timeZone());
    if (calendar.isSameDay(slot, now)) return time;
    const QDate from = calendar.day(now);
    const QDate to = calendar.day(slot);
    // Six is the last day a weekday name can stand for without meaning today's: on a Thursday,
    // next Wednesday is 6 days off and reads "Wed", next Thursday is 7 off and gets its date.
    const bool near = !from.isValid() || !to.isValid() || from.daysTo(to) <= 6;
    return (near ? format(u"EEE", slot, calendar) : format(u"MMM d", slot, calendar)) + u' ' + time;
}

QString sourceIcon(const TaskItem& task) {
    if (task.isLinear()) return u"square-kanban"_s;
    if (task.isGitHub()) return u"git-pull-request"_s;
    if (task.isSlack()) return u"message-square"_s;
    if (task.isFireflies()) return u"notebook-pen"_s;
    return u"circle"_s;
}

QString ghostLine(const TaskItem& task) {
    return task.todaySourceName().value_or(u"Yours"_s) + kDot + pk::plenwickDuration(int(task.durationMinutes));
}

QList<MenuEntry> menu(const TaskItem& task) {
    // A default entry has an empty action, which is what marks a divider.
    const MenuEntry divider;
    QList<MenuEntry> out{
        {u"complete"_s, u"Complete"_s, {}, false},
        divider,
        {u"scheduleNext"_s, u"Schedule in the next free slot"_s, {}, false},
        {u"schedule"_s, u"Schedule\u2026"_s, {}, false},
        {u"someday"_s, u"Move to Someday"_s, {}, false},
        {u"skip"_s, u"Skip"_s, u"Not doing this one: it leaves the list and won't come back on the next sync"_s, false},
    };
    if (task.isLinear()) out << divider << MenuEntry{u"openLinear"_s, u"Open in Linear"_s, {}, false};
    if (task.isGitHub()) out << divider << MenuEntry{u"openGitHub"_s, u"Open on GitHub"_s, {}, false};
    // Being from Slack is not enough here: without a permalink there is nothing to open, so both
    // the divider and the entry are left out.
    if (const SlackRef* slack = task.source.slackRef(); slack && slack->permalink)
        out << divider << MenuEntry{u"openSlack"_s, u"Open in Slack"_s, {}, false};
    out << divider << MenuEntry{u"reveal"_s, u"Show in Tasks"_s, {}, false}
        << MenuEntry{u"delete"_s, u"Delete"_s, {}, true};
    return out;
}

}  // namespace inbox
