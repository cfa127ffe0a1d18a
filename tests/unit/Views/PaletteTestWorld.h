/*
 * Builds the snapshot that a pw::CommandPalette works from, fills it through addEvent and addTask,
 * and writes down what the palette asks for as text. A test calls rules() with a query, then
 * compares the item ids or the recorder's lines. The lookups are lambdas that read the World's own
 * snapshot when called, so events added later count too. They hold the World's address, so a World
 * must stay where it was made.
 */
#pragma once

// The command palette's rules over a small world without a store: Ana's
// account with a writable primary calendar, events and tasks added by the
// test, the store's lookups answered from them, and every row action recorded
// as a line ("ask lunch", "page calendar", "create Lunch with Sam 12:00").
// Times are wall-clock texts in the zone in force ("2025-01-14 10:12").

#include "Support/Calendar.h"
#include "TimeZoneScope.h"
#include "Views/Main/Shell/CommandPalette/CommandPaletteRules.h"
#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QSet>
#include <QStringList>

#include <memory>

namespace palettetest {

using namespace Qt::StringLiterals;
using Item = pw::CommandPalette::Item;

// Only the date and time fields of the parsed text are used; the current Calendar turns them into
// a moment. The text must match the format in full, or the assertion stops a debug build.
inline QDateTime at(const QString& text) {
    const QDateTime wall = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    Q_ASSERT(wall.isValid());
    return Calendar::current().date(wall.date(), wall.time());
}

// The way back from at(), to the minute: "2025-01-14 10:12" gives the same text again, and seconds
// are left out.
inline QString wall(const QDateTime& t) {
    const Calendar cal = Calendar::current();
    return cal.day(t).toString(u"yyyy-MM-dd"_s) + u' ' + cal.wallTime(t).toString(u"HH:mm"_s);
}

inline Attendee person(const QString& email, const std::optional<QString>& name = std::nullopt) {
    Attendee a;
    a.email = email;
    a.name = name;
    return a;
}

// The zone and locale the tables are written in: New York, en_US.
struct WrittenIn {
    // Has to exist before the World does if its times are meant in New York, because World's
    // constructor already calls at().
    TimeZoneScope zone{"America/New_York"};
    LocaleScope locale{QLocale(QStringLiteral("en_US"))};
};

// Adds one line per call, in call order, so comparing the whole list also catches extra, missing
// or swapped actions.
class Recorder final : public pw::CommandPalette::Actions {
public:
    QStringList calls;
    // The full drafts behind the "create" lines, which show just the title and the start time.
    QList<EventDraft> drafts;

    void closePalette() override { calls << u"close"_s; }
    void openNew(QuickCreateKind kind) override {
        calls << (kind == QuickCreateKind::task ? u"new task"_s : u"new event"_s);
    }
    void openFindTime(const QString& text) override { calls << u"find "_s + text; }
    // Trimmed so that an empty question is recorded as "ask" without a trailing space.
    void ask(const QString& text) override { calls << (u"ask "_s + text).trimmed(); }
    void showPage(Page page) override {
        calls << u"page "_s + (page == Page::today ? u"today"_s : page == Page::calendar ? u"calendar"_s : u"tasks"_s);
    }
    void showNeedsYou() override { calls << u"needs you"_s; }
    void goToToday() override { calls << u"today"_s; }
    void setMode(CalendarMode mode) override {
        calls << u"mode "_s + (mode == CalendarMode::day    ? u"day"_s
                               : mode == CalendarMode::week ? u"week"_s
                                                            : u"month"_s);
    }
    void refresh() override { calls << u"refresh"_s; }
    void openSettings() override { calls << u"settings"_s; }
    void jump(const QDateTime& date) override { calls << u"jump "_s + wall(date); }
    void createEvent(const EventDraft& draft) override {
        drafts << draft;
        // The date and the space after it take 11 characters, so mid(11) leaves "12:00" of
        // "2025-01-14 12:00".
        calls << u"create "_s + draft.title + u' ' + wall(draft.start).mid(11);
    }
    void revealEvent(const QString& id) override { calls << u"reveal "_s + id; }
    void showTask(const TaskItem& task) override { calls << u"task "_s + task.title; }
    void setPendingText(const QString& text) override { calls << u"pending "_s + text; }
};

struct World {
    static inline const QString kMe = u"ana@example.com"_s;

    pw::CommandPalette::Snapshot snapshot;
    Recorder actions;
    pw::PaletteIndex index;
    // What the store's next-free-slot search answers, and the length it was last asked for.
    QDateTime freeSlot;
    int freeSlotMinutes = 0;
    // Declared last so that it is destroyed first, while the snapshot, recorder and index it was
    // built with still exist.
    std::unique_ptr<pw::CommandPalette> palette;

    World() {
        snapshot.now = at(u"2025-01-14 10:12"_s);
        GoogleAccount me;
        me.email = kMe;
        snapshot.accounts = {me};
        GCalendar primary;
        primary.id = u"primary"_s;
        primary.accountEmail = kMe;
        primary.isPrimary = true;
        primary.accessRole = u"owner"_s;
        primary.calendarProvider = u"google"_s;
        snapshot.writableCalendars = {primary};
        freeSlot = at(u"2025-01-15 16:00"_s);
        // Guests of one account's events in order of first appearance, without the user and
        // without resources. Addresses that differ only in letter case count as one person, and
        // the first spelling and name are kept.
        snapshot.knownPeople = [this](const QString& email) {
            QList<GuestPick> out;
            QSet<QString> seen;
            for (const CalendarEvent& e : snapshot.events) {
                if (e.accountEmail != email) continue;
                for (const Attendee& a : e.attendees) {
                    if (a.isSelf || a.isResource || seen.contains(a.email.toLower())) continue;
                    seen.insert(a.email.toLower());
                    out << GuestPick{a.email, a.name, std::nullopt};
                }
            }
            return out;
        };
        // Goes by the start alone: an event that began yesterday and runs past midnight is not
        // among today's.
        snapshot.myTimedEvents = [this](const QDateTime& day) {
            const Calendar cal = Calendar::current();
            QList<CalendarEvent> out;
            for (const CalendarEvent& e : snapshot.events)
                if (!e.isAllDay && cal.isSameDay(e.start, day)) out << e;
            return out;
        };
        snapshot.displayTitle = [](const CalendarEvent& e) { return e.title; };
        // The time to search from is ignored; a test that needs another answer sets freeSlot.
        snapshot.nextFreeSlot = [this](const QDateTime&, int minutes) {
            freeSlotMinutes = minutes;
            return freeSlot;
        };
    }

    // The list's size numbers the event, so the first is "ev0", and ids stay unique as long as no
    // event is removed. The returned reference is good for adjusting the event only until the next
    // addEvent, which may move the list's storage. Changes made through it do not raise
    // eventsVersion.
    CalendarEvent& addEvent(const QString& title, const QString& start, int minutes,
                            const QList<Attendee>& guests = {}) {
        CalendarEvent e;
        e.eventId = u"ev"_s + QString::number(snapshot.events.size());
        e.accountEmail = kMe;
        e.calendarId = u"primary"_s;
        e.id = kMe + u"|primary|"_s + e.eventId;
        e.title = title;
        e.start = at(start);
        e.end = e.start.addSecs(qint64(minutes) * 60);
        e.status = u"confirmed"_s;
        e.attendees = guests;
        snapshot.events << e;
        ++snapshot.eventsVersion;
        return snapshot.events.last();
    }

    // Sets the title and notes only. As with addEvent, the reference may not survive the next
    // addTask.
    TaskItem& addTask(const QString& title, const QString& notes = {}) {
        TaskItem t;
        t.title = title;
        t.notes = notes;
        snapshot.tasks << t;
        ++snapshot.tasksVersion;
        return snapshot.tasks.last();
    }

    // The rules for a query, made afresh (the index is kept).
    pw::CommandPalette& rules(const QString& query = {}) {
        // Replacing the palette destroys the previous one, so a reference from an earlier call
        // must not be used after this.
        palette = std::make_unique<pw::CommandPalette>(snapshot, actions, index);
        palette->query = query;
        return *palette;
    }

    // Keeps the order of the items, so a comparison checks their ranking as well.
    static QStringList ids(const QList<Item>& items) {
        QStringList out;
        for (const Item& item : items) out << item.id;
        return out;
    }
};

}  // namespace palettetest
