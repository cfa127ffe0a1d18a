/*
 * Composes the title and body of a digest from the tasks and events it is given, keeping no state
 * between calls. The entry point picks the body builder by kind, and each builder filters the
 * events through the same helper and counts the tasks by its own rules. Titles are shortened
 * before they go into a sentence, and the finished body is flattened and cut once more. The day
 * decides which tasks belong to the digest, while the moment decides which meetings are over.
 */
#include "Store/Digests/DigestTexts.h"

#include "Support/Calendar.h"
#include "Support/Characters.h"
#include "Support/Fmt.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace digest {

namespace {

constexpr qsizetype kShortTitleLimit = 40;
constexpr qsizetype kBodyLimit = 220;

// `text` flattened to one trimmed line; past `limit` characters cut to one fewer plus "…".
QString oneLine(const QString& text, qsizetype limit) {
    QString line = text;
    line.replace(u'\n', u' ');
    line = line.trimmed();
    if (Characters::count(line) <= limit) return line;
    // One character is given up for the ellipsis. The second trim drops a space left at the cut,
    // so the result can be shorter than the limit.
    return Characters::first(line, limit - 1).trimmed() + u'…';
}

QString counted(qsizetype n, const QString& noun) {
    // Only 1 is singular: 0 gives "0 tasks" and 1 gives "1 task".
    return QString::number(n) + u' ' + noun + (n == 1 ? QString() : u"s"_s);
}

QList<CalendarEvent> meetings(const Inputs& inputs) {
    QList<CalendarEvent> out;
    for (const CalendarEvent& e : inputs.myTimedEvents) {
        if (e.myResponse == u"declined"_s || e.status == u"cancelled"_s) continue;
        out.append(e);
    }
    return out;
}

QString titleOf(const CalendarEvent& event, const Inputs& inputs) {
    // An empty std::function throws when called, so it is tested first.
    return shortTitle(inputs.displayTitle ? inputs.displayTitle(event) : event.title);
}

bool isOpen(const TaskItem& task) { return !task.isCompleted && !task.deletedAt; }

QString morningBody(const QDateTime& day, const QDateTime& moment, const Inputs& inputs) {
    const Calendar calendar = Calendar::current();
    const QDate d = calendar.day(day);
    const QDateTime dayStart = calendar.startOfDay(d);
    const QList<CalendarEvent> met = meetings(inputs);
    const qsizetype count = met.size();

    const CalendarEvent* current = nullptr;
    const CalendarEvent* next = nullptr;
    for (const CalendarEvent& e : met) {
        // The start counts and the end does not: at 10:00 a meeting from 09:00 to 10:00 is over
        // and one starting at 10:00 is on. The list is ordered by start, so the first match is the
        // earliest. The pointers refer into `met`, which must stay unchanged while they are used.
        if (!current && e.start <= moment && e.end > moment) current = &e;
        if (!next && e.start > moment) next = &e;
    }

    const auto onDay = [&](const std::optional<QDateTime>& t) { return t && calendar.day(*t) == d; };
    const auto beforeDay = [&](const std::optional<QDateTime>& t) { return t && *t < dayStart; };
    qsizetype due = 0;
    qsizetype overdue = 0;
    for (const TaskItem& task : inputs.tasks) {
        if (!isOpen(task)) continue;
        const std::optional<QDateTime> deadline = task.deadline();
        // A task scheduled and due on the same day counts once. One scheduled today with a
        // deadline yesterday counts both as due and as overdue.
        if (onDay(task.scheduledStart) || onDay(deadline)) ++due;
        if (beforeDay(deadline) || beforeDay(task.scheduledStart)) ++overdue;
    }
    if (count == 0 && due == 0 && overdue == 0) return u"Nothing on the calendar and nothing due. Open day."_s;

    QString lead;
    if (count == 0) {
        lead = u"No meetings today"_s;
    } else {
        lead = counted(count, u"meeting"_s);
        // A meeting under way is named ahead of the next one; with neither, the day's meetings are
        // over.
        if (current) lead += u", "_s + titleOf(*current, inputs) + u" is on now"_s;
        else if (next) lead += u", first at "_s + Fmt::hourish(next->start) + u" ("_s + titleOf(*next, inputs) + u')';
        else lead += u", all behind you"_s;
    }

    QStringList items;
    if (due > 0) {
        items << counted(due, u"task"_s) + (count > 0 ? u" scheduled"_s : u" on your list"_s);
        // The noun was given by the item before, as in "3 tasks scheduled, 1 overdue". With
        // nothing due, the overdue count brings its own.
        if (overdue > 0) items << QString::number(overdue) + u" overdue"_s;
    } else if (overdue > 0) {
        items << counted(overdue, u"task"_s) + u" overdue"_s;
    } else {
        items << u"Nothing due"_s;
    }
    return lead + u". "_s + items.join(u", "_s) + u'.';
}

QString endOfDayBody(const QDateTime& day, const QDateTime& moment, const Inputs& inputs) {
    const Calendar calendar = Calendar::current();
    const QDate d = calendar.day(day);
    QList<TaskItem> finished;
    // Requires a completion time, which the sort below reads without checking.
    for (const TaskItem& task : inputs.tasks)
        if (task.isCompleted && !task.deletedAt && task.completedAt && calendar.day(*task.completedAt) == d)
            finished.append(task);
    // Tasks finished at the same instant keep the order they had in the store.
    std::stable_sort(finished.begin(), finished.end(),
                     [](const TaskItem& a, const TaskItem& b) { return *a.completedAt < *b.completedAt; });

    qsizetype met = 0;
    for (const CalendarEvent& e : meetings(inputs))
        if (e.end <= moment) ++met;
    // Starts with its own space, so that it can follow a sentence or vanish when no meeting has
    // ended.
    const QString tail = met == 0 ? QString() : u" "_s + counted(met, u"meeting"_s) + u'.';

    if (finished.isEmpty())
        return met == 0 ? u"A quiet one. Nothing checked off, no meetings."_s : u"Nothing checked off today."_s + tail;
    QStringList titles;
    // Five finished tasks give the first three titles and then "and 2 more"; exactly three give no
    // such ending.
    for (qsizetype i = 0; i < finished.size() && i < 3; ++i) titles << shortTitle(finished[i].title);
    QString list = titles.join(u", "_s);
    if (finished.size() > 3) list += u" and "_s + QString::number(finished.size() - 3) + u" more"_s;
    return u"You finished "_s + counted(finished.size(), u"task"_s) + u": "_s + list + u'.' + tail;
}

}  // namespace

QString shortTitle(const QString& title) { return oneLine(title, kShortTitleLimit); }

Copy content(Kind kind, const QDateTime& day, const QDateTime& moment, const Inputs& inputs) {
    Copy copy;
    copy.title = kind == Kind::morning ? u"Good morning"_s : u"Done today"_s;
    const QString raw = kind == Kind::morning ? morningBody(day, moment, inputs) : endOfDayBody(day, moment, inputs);
    // Three titles of 40 characters with their counts and a meeting tail come to about 170, so an
    // end-of-day body normally passes uncut.
    copy.body = oneLine(raw, kBodyLimit);
    return copy;
}

}  // namespace digest
