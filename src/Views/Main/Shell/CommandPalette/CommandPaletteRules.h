#pragma once

// The command palette's rules: its row record, the twelve fixed actions,
// running a row, handing the typed text to the assistant, the list for a query
// (the assistant's rows, the people, events and tasks found, the actions that
// match), the ready-made event a typed request turns into, and the three
// searches. They read the store through one snapshot and act through one
// interface, so tables test them without a store or a shell.
//
// Trimming the query always removes tabs and every space separator (the
// ordinary, no-break and ideographic spaces and the like) from both ends; line
// breaks stay. Main thread only.

#include "Models/CalendarEvent.h"
#include "Models/CalendarMode.h"
#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/GuestPick.h"
#include "Models/QuickCreateKind.h"
#include "Models/TaskItem.h"
#include "Support/QuickAddParser.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QRegularExpression;

namespace pw {

class PaletteIndex;

class CommandPalette {
public:
    // One row of the palette, whatever produced it.
    struct Item {
        // Which group the row belongs to; a new labelled group starts wherever it changes.
        enum class Kind { plenwick, person, event, task, action };
        struct Glyph {
            enum class Type { lucide, initials };
            Type type = Type::lucide;
            QString name;   // the icon's name, or the person's name
            QString email;  // the person's address (initials only)
            static Glyph lucide(const QString& icon) { return {Type::lucide, icon, {}}; }
            static Glyph initials(const QString& name, const QString& email) { return {Type::initials, name, email}; }
            bool operator==(const Glyph&) const = default;
        };

        QString id;
        Kind kind = Kind::action;
        QString title;
        QString detail;  // "" for a one-line row
        Glyph glyph;
        // A shortcut label written with the Mac glyphs ("⌘N", "⌥⏎"); a label only.
        std::optional<QString> key;
        // The footer's word for running the row.
        QString verb;
        // The row's second action (Tab), or none.
        std::function<void()> edit;
        std::function<void()> run;
    };

    // The ready-made event of a typed request: its row, the person it invites, its
    // length (the one the text names, else an hour).
    struct Suggestion {
        Item item;
        std::optional<GuestPick> guest;
        int minutes = 60;
    };

    // What the palette reads of the store, as it stands when the list is built.
    struct Snapshot {
        QDateTime now;
        // In the store's order: the events with pending overlays, the tasks with trashed ones.
        QList<CalendarEvent> events;
        QList<TaskItem> tasks;
        // Move with every change of the events (and what they are derived from) and of the tasks.
        qint64 eventsVersion = 0;
        qint64 tasksVersion = 0;
        QList<GoogleAccount> accounts;
        // Where the user may create events, in the store's order.
        QList<GCalendar> writableCalendars;
        // Everyone on an account's events, in order of first appearance.
        std::function<QList<GuestPick>(const QString& accountEmail)> knownPeople;
        // The user's own timed events on the day of a date.
        std::function<QList<CalendarEvent>(const QDateTime& day)> myTimedEvents;
        // An event's title as shown.
        std::function<QString(const CalendarEvent&)> displayTitle;
        // The first free start of a length on a day, within work hours (later days when the day is full).
        std::function<QDateTime(const QDateTime& day, int minutes)> nextFreeSlot;
    };

    // What the rows do, on the shell and the store.
    class Actions {
    public:
        enum class Page { today, calendar, tasks };
        virtual ~Actions() = default;
        // The palette goes away.
        virtual void closePalette() = 0;
        // The new-item tray for a kind (it closes the palette).
        virtual void openNew(QuickCreateKind kind) = 0;
        // The find-time card for a text (it closes the palette).
        virtual void openFindTime(const QString& text) = 0;
        // The assistant's chat with the text in its composer, unsent (empty: the composer as it was).
        virtual void ask(const QString& text) = 0;
        // The main column's page; nothing when it shows it already.
        virtual void showPage(Page page) = 0;
        // The assistant's panel open on its needs-you tab.
        virtual void showNeedsYou() = 0;
        virtual void goToToday() = 0;
        virtual void setMode(CalendarMode mode) = 0;
        // A refresh round the user asked for, not waited for.
        virtual void refresh() = 0;
        // The settings window, brought to the front.
        virtual void openSettings() = 0;
        // The calendar moved to a date.
        virtual void jump(const QDateTime& date) = 0;
        // Creates the event on the grid, with its undo offer; failures are the store's to report.
        virtual void createEvent(const EventDraft& draft) = 0;
        virtual void revealEvent(const QString& id) = 0;
        // The tasks page on the task: search cleared, every source, its list, the task selected.
        virtual void showTask(const TaskItem& task) = 0;
        // The text the next new item starts with.
        virtual void setPendingText(const QString& text) = 0;
    };

    // How many rows each search gives at most.
    static constexpr int kPeopleRows = 3;
    static constexpr int kEventRows = 5;
    static constexpr int kTaskRows = 5;

    // `index` keeps the searches' tables between keystrokes; it is brought up
    // to date with the snapshot's versions when a search needs it.
    CommandPalette(const Snapshot& snapshot, Actions& actions, PaletteIndex& index);

    // The typed text and the highlighted row's index.
    QString query;
    int highlighted = 0;

    // ---- fixed actions and running --------------------------------------------------------------

    // The twelve fixed actions in their order; without "a.ask" while the trimmed query is not empty.
    QList<Item> actions() const;
    // Runs the row at `index` (the highlighted one without an index), closing the
    // palette first; without such a row, a query that is not blank goes to the assistant.
    void run(const QList<Item>& items, std::optional<int> index);
    void close();
    // Closes the palette and opens the assistant with the trimmed query.
    void askPlenwick();
    // Tab: the highlighted row's edit action after closing, else askPlenwick().
    void tab(const QList<Item>& items);
    // The first row labelled "⌥⏎"; none when no row is.
    static std::optional<int> altReturnRow(const QList<Item>& items);

    // ---- the list -------------------------------------------------------------------------------

    // The rows for the query in display order.
    QList<Item> results();
    // `text` with a typed name ("with priya") that stands for a known person, `guest`
    // when given, replaced by that person's address; else `text` as it is.
    QString withGuestAddress(const QString& text, const std::optional<GuestPick>& guest) const;

    // ---- the scheduling suggestion ----------------------------------------------------------------

    std::optional<Suggestion> eventSuggestion(const QString& text);
    // The known person whose first name is `name`, on `account`'s events first; never the user.
    std::optional<GuestPick> person(const QString& name, const QString& account) const;
    // The start for an untimed request on `day`: a free meal time the title names, else the next free slot.
    QDateTime suitableStart(const QString& title, const QDateTime& day, int minutes) const;
    static bool readsLikeScheduling(const QString& text);
    static bool startsWithRequest(const QString& text);
    // "with Name": group 1 is the name. Built once; none when it cannot be built.
    static const QRegularExpression* withPattern();

    // ---- searches --------------------------------------------------------------------------------

    QList<Item> personResults(const QString& text);
    QList<Item> eventResults(const QString& text);
    QList<Item> taskResults(const QString& text);

    // The text without tabs and space separators at either end.
    static QString trimmed(const QString& text);
    // The first space-separated word of a display name; the whole name when it has none.
    static QString firstName(const QString& displayName);

private:
    QuickAddParser::Result parsed(const QString& text);

    const Snapshot& m_snapshot;
    Actions& m_actions;
    PaletteIndex& m_index;
    // The last parse, by its text: the suggestion and the event search parse the same query.
    std::optional<std::pair<QString, QuickAddParser::Result>> m_parsed;
};

}  // namespace pw
