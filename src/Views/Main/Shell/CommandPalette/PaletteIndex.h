#pragma once

// The tables the palette's searches read on every keystroke, kept while the
// store's versions stand: the people met on the events (how often, their
// meetings by start, their names and addresses in lower case), the events'
// titles case-folded and their order by start, and the tasks' titles and notes
// case-folded (each when first tested). So a keystroke is one pass over
// prepared text at most: counting the people over every attendee happens once
// per change of the events, a title or task is tested only when a search
// reaches it, and typing on (a needle that holds the last one) tests again
// only what matched the last.

#include "Models/Attendee.h"
#include "Views/Main/Shell/CommandPalette/CommandPaletteRules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace pw {

class PaletteIndex {
public:
    struct Person {
        // The attendee record shown: the first one seen, or the first with a name.
        Attendee attendee;
        QString displayName;
        QString nameLower;  // the display name in lower case
        QString emailLower;
        QStringList words;        // nameLower's words
        quint64 nameLetters = 0;  // nameLower's letterMask
        int count = 0;            // events with this person among their guests
        // The person's meetings in meetings(): [first, last).
        int first = 0;
        int last = 0;
    };

    // A bit for each letter, digit or other code unit (folded onto the rest) in
    // `text`, and the top bit, so no text's mask is 0: a text lacking one of a
    // needle's bits cannot hold it.
    static quint64 letterMask(const QString& text);
    // A bit for the text's first `length` code units (all of it when shorter; 0 when empty).
    static quint64 openingBit(QStringView text, qsizetype length = 3);

    // Bits for each run of three code units in `text`: a text lacking one of
    // a needle's bits cannot hold it.
    using Trigrams = std::array<quint64, 2>;
    static Trigrams trigramMask(QStringView text);

    // What a person's search reads first, side by side for all of them so a
    // pass over people who cannot match reads no text: the openingBits of the
    // name's and the address's first one and two letters, those of the first
    // three letters of the name, the address and each of the name's words,
    // the name's trigramMask, and the person's place when ranked by meetings
    // shared, then by name.
    struct PersonMasks {
        quint64 shortOpenings = 0;
        quint64 openings = 0;
        Trigrams nameTrigrams{};
        int rank = 0;
    };

    // Brings the tables up to the snapshot's versions (only those that moved).
    void refreshEvents(const CommandPalette::Snapshot& snapshot);
    void refreshTasks(const CommandPalette::Snapshot& snapshot);

    // In order of first appearance.
    const std::vector<Person>& people() const { return m_people; }
    // people()'s masks, in the same order.
    const std::vector<PersonMasks>& personMasks() const { return m_personMasks; }
    // The index into the snapshot's events of the person's first event starting at or after `now`, or -1.
    int nextEvent(const Person& person, const QDateTime& now) const;

    // Sets the needle the title tests below look for (case folded, ignoring
    // case), and says whether any title may hold it.
    bool setTitleNeedle(const QString& needle);
    // Whether the event's title holds the needle; each distinct title is tested once.
    bool titleMatches(int event);
    // An event's end in ms since 1970.
    qint64 endOf(int event) const { return m_endMs[size_t(event)]; }
    // The event's title in lower case: one row per such title.
    const QString& titleKey(int event);
    // Event indices by start, earliest first; equal starts in store order.
    const std::vector<int>& byStart() const { return m_byStart; }
    // Event indices by start, latest first; equal starts in store order.
    const std::vector<int>& byStartDescending() const { return m_byStartDescending; }
    // Where walks for events ending at or after `now` (in byStart()) and
    // before it (in byStartDescending()) begin: every event ahead of each
    // position is of the other kind. Kept while the events and `now` stand.
    struct Walks {
        size_t coming = 0;
        size_t past = 0;
    };
    Walks walksFrom(qint64 now);

    struct Task {
        int index = 0;  // into the snapshot's tasks
        QString title;
        QString notes;
        bool completed = false;
    };
    // The tasks not in the trash, in store order.
    const std::vector<Task>& tasks() const { return m_tasks; }
    // Sets the needle the task tests below look for.
    void setTaskNeedle(const QString& needle);
    // Whether the task (of tasks()) holds the needle in its title or notes; each is tested once.
    bool taskMatches(size_t task);

private:
    enum : char { kUnknown = 0, kYes = 1, kNo = 2 };
    // A new needle: what did not hold an earlier one cannot hold one that
    // contains it, and a needle typed before (a date's words taken off the
    // end, a word deleted) has its answers kept.
    struct Needle {
        QString folded;
        bool set = false;
        // The last few needles' answers, latest first.
        std::vector<std::pair<QString, std::vector<char>>> earlier;
        void update(const QString& needle, std::vector<char>& states);
        // The tables were built again: no answer holds any more.
        void reset() {
            set = false;
            earlier.clear();
        }
        // Which letters the needle has (letterMask).
        quint64 letters = 0;
        // Whether `text` (case folded, with `textLetters` its letterMask) holds
        // the needle. Titles are short: a plain scan for the first letter beats
        // a skip table set up per text, and most lack one of the needle's letters.
        bool in(const QString& text, quint64 textLetters) const;
    };

    qint64 m_eventsVersion = -1;
    qint64 m_tasksVersion = -1;
    bool m_hasEvents = false;
    bool m_hasTasks = false;

    std::vector<Person> m_people;
    std::vector<PersonMasks> m_personMasks;
    // Every person's meetings, grouped by person and by start (then store order): start in ms, event.
    std::vector<std::pair<qint64, int>> m_meetings;
    // Each distinct title as written, and (made when first asked for) case folded and in lower case.
    std::vector<QString> m_titles;
    std::vector<QString> m_foldedTitles;
    // Each folded title's letterMask, 0 until it is folded: kept side by side,
    // so a pass over titles that cannot match reads no text.
    std::vector<quint64> m_titleLetters;
    std::vector<QString> m_titleKeys;
    std::vector<int> m_titleOf;
    std::vector<qint64> m_endMs;
    std::vector<int> m_byStart;
    std::vector<int> m_byStartDescending;
    std::vector<char> m_titleStates;
    Needle m_titleNeedle;
    std::optional<qint64> m_walksNow;
    Walks m_walks;

    std::vector<Task> m_tasks;
    // Each task's title and notes case folded with their letterMasks, made
    // when first tested (a mask of 0 until then).
    struct FoldedTask {
        QString title;
        QString notes;
        quint64 titleLetters = 0;
        quint64 notesLetters = 0;
    };
    std::vector<FoldedTask> m_foldedTasks;
    std::vector<char> m_taskStates;
    Needle m_taskNeedle;
};

}  // namespace pw
