#pragma once

// The tables the palette's searches read on every keystroke, kept while the
// store's versions stand: the people met on the events (how often, their
// meetings by start, their names and addresses in lower case), the events'
// titles case-folded and their order by start, and the tasks' titles and notes
// case-folded. So a keystroke is one pass over prepared text; counting the
// people over every attendee happens once per change of the events.

#include "Models/Attendee.h"
#include "Views/Main/Shell/CommandPalette/CommandPaletteRules.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace pw {

class PaletteIndex {
public:
    struct Person {
        // The attendee record shown: the first one seen, or the first with a name.
        Attendee attendee;
        QString displayName;
        QString nameLower;   // the display name in lower case
        QString emailLower;
        QStringList words;   // nameLower's words
        int count = 0;       // events with this person among their guests
        // The person's events by start (then store order): start in ms since 1970, event index.
        std::vector<std::pair<qint64, int>> starts;
    };

    // Brings the tables up to the snapshot's versions (only those that moved).
    void refreshEvents(const CommandPalette::Snapshot& snapshot);
    void refreshTasks(const CommandPalette::Snapshot& snapshot);

    // In order of first appearance.
    const std::vector<Person>& people() const { return m_people; }
    // The index into the snapshot's events of the person's first event starting at or after `now`, or -1.
    static int nextEvent(const Person& person, const QDateTime& now);

    // Events whose title contains `needle` (case folded), ignoring case: for each
    // distinct title, whether it matches. Typing on (a needle that contains the
    // last one) tests only the titles that matched the last.
    const std::vector<char>& titleMatches(const QString& needle);
    // The distinct title (in lower case) of each event.
    int titleOf(int event) const { return m_titleOf[size_t(event)]; }
    // An event's end in ms since 1970.
    qint64 endOf(int event) const { return m_endMs[size_t(event)]; }
    // Event indices by start, earliest first; equal starts in store order.
    const std::vector<int>& byStart() const { return m_byStart; }
    // Event indices by start, latest first; equal starts in store order.
    const std::vector<int>& byStartDescending() const { return m_byStartDescending; }

    struct Task {
        int index = 0;       // into the snapshot's tasks
        QString title;       // case folded
        QString notes;       // case folded
        bool completed = false;
    };
    // The tasks not in the trash, in store order.
    const std::vector<Task>& tasks() const { return m_tasks; }

private:
    qint64 m_eventsVersion = -1;
    qint64 m_tasksVersion = -1;
    bool m_hasEvents = false;
    bool m_hasTasks = false;

    std::vector<Person> m_people;
    QStringList m_foldedTitles;
    std::vector<int> m_titleOf;
    std::vector<qint64> m_endMs;
    std::vector<int> m_byStart;
    std::vector<int> m_byStartDescending;
    std::vector<char> m_matches;
    QString m_lastNeedle;
    std::vector<int> m_lastMatched;
    bool m_hasLastNeedle = false;

    std::vector<Task> m_tasks;
};

}  // namespace pw
