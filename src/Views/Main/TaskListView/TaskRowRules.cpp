/*
 * Turns a task, its source reference or an assistant action into the texts, menu entries, links
 * and shapes a row draws. The functions keep no state: the time and the calendar are passed in
 * where they matter, and the locale comes from Fmt. menu() and link() are tied by the action
 * strings, which have to be spelled alike in both for an entry to find its page. slackContext() is
 * put together from slackWorkspace() and slackSentAt(), each of which may come back empty.
 */
#include "Views/Main/TaskListView/TaskRowRules.h"

#include "Models/PlenwickPayload.h"
#include "Models/PlenwickWire.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace taskrow {

namespace {

// Formats in the calendar's own zone, so the day written out agrees with the day comparisons
// dueText() and doneWhen() make with the same calendar.
QString format(QStringView pattern, const QDateTime& date, const Calendar& calendar) {
    return Fmt::DateFormatter(pattern).string(date, Fmt::locale(), calendar.timeZone());
}

const QString kDot = u" \u00B7 "_s;

}  // namespace

// The first state that applies decides: completion, then the deadline, then the planned start. A
// task with none of them gets an empty text.
DueText dueText(const TaskItem& task, bool showsDone, const QDateTime& now, const Calendar& calendar) {
    if (task.isCompleted) {
        // A completed task without a completion time shows nothing; it returns here so that it
        // can't go on to read as overdue.
        if (!task.completedAt) return {};
        const QString when = doneWhen(*task.completedAt, now, calendar);
        return {showsDone ? u"Done "_s + when : when, false};
    }
    // Days are compared, not moments: a deadline at 09:00 today still reads "Due today" at 18:00
    // and turns "Overdue" only once the next day begins.
    const QDateTime today = calendar.startOfDay(now);
    if (const std::optional<QDateTime> deadline = task.deadline()) {
        const QDateTime day = calendar.startOfDay(*deadline);
        if (day == today) return {u"Due today"_s, true};
        if (day < today) return {u"Overdue"_s, true};
        return {format(u"EEE, MMM d", *deadline, calendar), false};
    }
    if (const std::optional<QDateTime>& start = task.scheduledStart) {
        const QDateTime day = calendar.startOfDay(*start);
        if (day < today) return {u"Overdue"_s, true};
        // A start planned for today is not urgent, while a deadline today is; a start on an
        // earlier day is urgent like a missed deadline.
        if (day == today) return {u"Today"_s, false};
        // Tomorrow is asked of the calendar rather than found by adding 24 hours, as a day with a
        // clock change may last 23 or 25.
        if (calendar.isSameDay(*start, calendar.addingDays(1, today))) return {u"Tomorrow"_s, false};
        return {format(u"EEE, MMM d", *start, calendar), false};
    }
    return {};
}

QString doneWhen(const QDateTime& date, const QDateTime& now, const Calendar& calendar) {
    return calendar.isSameDay(date, now) ? format(u"h:mm", date, calendar) : format(u"MMM d", date, calendar);
}

QString estimate(qint64 minutes) {
    // The lower bound matters for 0, which also divides evenly by 60 and would otherwise read "0h"
    // instead of "0m". 120 gives "2h"; 90 leaves 30 over and stays "90m".
    if (minutes >= 60 && minutes % 60 == 0) return QString::number(minutes / 60) + u'h';
    return QString::number(minutes) + u'm';
}

QString chipText(const QDateTime& start, const Calendar& calendar) { return format(u"EEE h:mm", start, calendar); }

// The source reference is asked first, so a task that has one and also a Fireflies call is
// captioned by the reference; menu() still offers the call when it has a link.
SourceLabel sourceLabel(const TaskItem& task) {
    if (const LinearRef* linear = task.source.linearRef())
        return {u"square-kanban"_s, u"Linear"_s, linear->identifier + kDot + linear->stateName};
    if (const GitHubRef* github = task.source.githubRef()) {
        // Only the last part of the path is shown: "team/app" gives "GitHub · app". Empty parts
        // are skipped, so a trailing slash doesn't blank the name, and an empty path leaves plain
        // "GitHub".
        const QStringList pieces = github->repo.split(u'/', Qt::SkipEmptyParts);
        const QString name = pieces.isEmpty() ? QString() : pieces.last();
        return {u"git-pull-request"_s, name.isEmpty() ? u"GitHub"_s : u"GitHub \u00B7 "_s + name,
                GitHubRef::identifier(github->repo, github->number) + kDot + github->reasonText()};
    }
    if (const SlackRef* slack = task.source.slackRef()) {
        // The channel is preferred to the author, with one "#" whether or not the name brings its
        // own: "general" and "#general" both give "Slack · #general". The tooltip depends on the
        // author alone.
        QString text = u"Slack"_s;
        if (!slack->channelName.isEmpty())
            text = u"Slack \u00B7 "_s + (slack->channelName.startsWith(u'#') ? QString() : u"#"_s) + slack->channelName;
        else if (!slack->authorName.isEmpty()) text = u"Slack \u00B7 "_s + slack->authorName;
        const QString help = slack->authorName.isEmpty() ? u"Slack"_s : u"From "_s + slack->authorName + u" in Slack"_s;
        return {u"message-square"_s, text, help};
    }
    if (task.fireflies) return {u"file-text"_s, u"Fireflies"_s, task.fireflies->transcriptTitle};
    return {u"circle"_s, u"Yours"_s, u"A task you wrote"_s};
}

QList<MenuEntry> menu(const TaskItem& task) {
    using K = MenuEntry::Kind;
    const MenuEntry divider{K::divider, {}, {}, false};
    // A task in the trash returns here, so the entries that plan, rename or complete a task are
    // not offered for it.
    if (task.deletedAt)
        return {{K::item, u"restore"_s, u"Put Back"_s, false},
                divider,
                {K::item, u"deleteForever"_s, u"Delete Permanently"_s, true}};

    QList<MenuEntry> out;
    // Only the title follows the task's state; the action stays "complete" both ways, so whoever
    // carries it out has to look at the task.
    out << MenuEntry{K::item, u"complete"_s, task.isCompleted ? u"Mark incomplete"_s : u"Complete"_s, false} << divider
        << MenuEntry{K::item, u"schedule"_s, u"Schedule\u2026"_s, false}
        << MenuEntry{K::item, u"scheduleToday"_s, u"Schedule today"_s, false};
    if (task.scheduledStart) out << MenuEntry{K::item, u"unschedule"_s, u"Remove from calendar"_s, false};
    out << (task.isSomeday ? MenuEntry{K::item, u"unplan"_s, u"Back to the list"_s, false}
                           : MenuEntry{K::item, u"someday"_s, u"Move to Someday"_s, false})
        << divider << MenuEntry{K::durations, {}, u"Duration"_s, false};
    // Each optional block brings its divider in front of it, so leaving a block out never puts two
    // dividers together or one at the end.
    if (task.isLinear()) out << divider << MenuEntry{K::item, u"openLinear"_s, u"Open in Linear"_s, false};
    if (task.isGitHub()) out << divider << MenuEntry{K::item, u"openGitHub"_s, u"Open on GitHub"_s, false};
    if (task.fireflies && task.fireflies->transcriptUrl)
        out << divider << MenuEntry{K::item, u"openFireflies"_s, u"Open the call in Fireflies"_s, false};
    if (const SlackRef* slack = task.source.slackRef(); slack && slack->permalink)
        out << divider << MenuEntry{K::item, u"openSlack"_s, u"Open in Slack"_s, false}
            << MenuEntry{K::item, u"copySlackLink"_s, u"Copy message link"_s, false};
    out << divider << MenuEntry{K::item, u"rename"_s, u"Rename"_s, false}
        << MenuEntry{K::item, u"delete"_s, u"Delete"_s, true};
    return out;
}

// An action the task has no matching reference for falls through to none, as does an unknown
// action. Opening and copying a Slack message share the permalink.
std::optional<QUrl> link(const TaskItem& task, const QString& action) {
    if (action == u"openLinear"_s) {
        if (const LinearRef* ref = task.source.linearRef()) return ref->url;
    } else if (action == u"openGitHub"_s) {
        if (const GitHubRef* ref = task.source.githubRef()) return ref->url;
    } else if (action == u"openFireflies"_s) {
        if (task.fireflies) return task.fireflies->transcriptUrl;
    } else if (action == u"openSlack"_s || action == u"copySlackLink"_s) {
        if (const SlackRef* ref = task.source.slackRef()) return ref->permalink;
    }
    return std::nullopt;
}

std::optional<QDateTime> slackSentAt(const QString& messageTs) {
    const QStringList pieces = messageTs.split(u'.', Qt::SkipEmptyParts);
    const QString whole = pieces.isEmpty() ? messageTs : pieces.first();
    bool ok = false;
    const double seconds = whole.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || std::abs(seconds) > 1e12) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(qint64(seconds), Qt::UTC);
}

QString slackWorkspace(const QList<SlackConnection>& connections, const QString& connectionID) {
    for (const SlackConnection& c : connections)
        if (c.id == connectionID) return c.teamName.isEmpty() ? c.userName : c.teamName;
    // An id that matches no connection gives an empty name, which slackContext() leaves out along
    // with its dot.
    return {};
}

QString slackContext(const SlackRef& ref, const QList<SlackConnection>& connections) {
    QStringList pieces;
    if (!ref.channelName.isEmpty()) pieces << ref.channelName;
    if (const QString workspace = slackWorkspace(connections, ref.connectionID); !workspace.isEmpty())
        pieces << workspace;
    if (const std::optional<QDateTime> sent = slackSentAt(ref.messageTs)) pieces << Fmt::messageStamp().string(*sent);
    return pieces.join(kDot);
}

QString suggestionTitle(const PlenwickAction& action) {
    return payload::block(action.payload).title.value_or(action.summary);
}

QString suggestionOrigin(const PlenwickAction& action) {
    if (action.detail && !action.detail->isEmpty()) return *action.detail;
    // Without a payload title the summary is already the suggestion's first line, so it is given
    // as the origin only when a different title took that line.
    if (const std::optional<QString> title = payload::block(action.payload).title; title && *title != action.summary)
        return action.summary;
    return {};
}

QList<QPointF> checkMark(const QRectF& rect) {
    // The smaller side sets the unit, so the mark keeps its shape. A 12 by 12 box at the origin
    // has a unit of 0.5 and gives (2, 6), (4.5, 8.5), (10, 3); a wider box leaves the spare room
    // on the right.
    const double u = std::min(rect.width(), rect.height()) / 24;
    const double x = rect.left();
    const double y = rect.top();
    return {{x + 4 * u, y + 12 * u}, {x + 9 * u, y + 17 * u}, {x + 20 * u, y + 6 * u}};
}

// Width and height scale separately here, so the tick stretches with its box: 100 by 50 at the
// origin gives (0, 27), (38, 45), (100, 6).
QList<QPointF> illustrationTick(const QRectF& r) {
    return {{r.left(), r.center().y() + 0.04 * r.height()},
            {r.left() + 0.38 * r.width(), r.bottom() - 0.1 * r.height()},
            {r.right(), r.top() + 0.12 * r.height()}};
}

std::optional<QRectF> thumb(double width, double height, double offset, double content, double visible) {
    for (double v : {width, height, offset, content, visible})
        if (!std::isfinite(v)) return std::nullopt;
    const double track = height - 12;
    // Content has to be more than 1 taller than the visible part, which also keeps the divisor of
    // the progress above zero.
    if (!(track > 0) || !(visible + 1 < content)) return std::nullopt;
    // For height 412, visible 400, content 1600 and offset 600, the track is 400, the length 100
    // and the progress 600 / 1200 = 0.5, so the thumb starts at 300 * 0.5 + 6 = 156. Very long
    // content stops shrinking the thumb at 28, and an offset past either end is held at that end.
    const double length = std::max(28.0, visible * track / content);
    const double progress = std::clamp(offset / (content - visible), 0.0, 1.0);
    return QRectF(width - 4 - 3, (track - length) * progress + 6, 4, length);
}

}  // namespace taskrow
