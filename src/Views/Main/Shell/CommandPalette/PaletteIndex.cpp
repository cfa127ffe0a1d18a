#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace pw {

void PaletteIndex::refreshEvents(const CommandPalette::Snapshot& snapshot) {
    if (m_hasEvents && snapshot.eventsVersion == m_eventsVersion) return;
    m_hasEvents = true;
    m_eventsVersion = snapshot.eventsVersion;
    m_hasLastNeedle = false;
    m_lastMatched.clear();

    const QList<CalendarEvent>& events = snapshot.events;
    const qsizetype count = events.size();
    std::vector<qint64> startMs(static_cast<size_t>(count));
    m_endMs.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        startMs[size_t(i)] = events[i].start.toMSecsSinceEpoch();
        m_endMs[size_t(i)] = events[i].end.toMSecsSinceEpoch();
    }

    // People: one entry per lower-cased address, in order of first appearance.
    m_people.clear();
    QHash<QString, int> personOf;
    personOf.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const CalendarEvent& event = events[i];
        if (event.status == "cancelled"_L1 || event.attendees.isEmpty()) continue;
        const qint64 start = startMs[size_t(i)];
        for (const Attendee& attendee : event.attendees) {
            if (attendee.isSelf || attendee.isResource) continue;
            const QString key = attendee.email.toLower();
            auto found = personOf.constFind(key);
            if (found == personOf.cend()) {
                found = personOf.insert(key, int(m_people.size()));
                Person person;
                person.attendee = attendee;
                person.emailLower = key;
                m_people.push_back(std::move(person));
            }
            Person& person = m_people[size_t(*found)];
            ++person.count;
            person.starts.emplace_back(start, int(i));
            if ((!person.attendee.name || person.attendee.name->isEmpty()) && attendee.name && !attendee.name->isEmpty())
                person.attendee = attendee;
        }
    }
    for (Person& person : m_people) {
        person.displayName = person.attendee.displayName();
        person.nameLower = person.displayName.toLower();
        person.words = person.nameLower.split(u' ', Qt::SkipEmptyParts);
        // Stable: equal starts keep the store's order, which the event index already is.
        std::sort(person.starts.begin(), person.starts.end());
    }

    // Titles: each distinct lower-cased title once, case folded for matching.
    m_foldedTitles.clear();
    m_titleOf.assign(size_t(count), 0);
    QHash<QString, int> titleIds;
    for (qsizetype i = 0; i < count; ++i) {
        const QString lower = events[i].title.toLower();
        auto found = titleIds.constFind(lower);
        if (found == titleIds.cend()) {
            found = titleIds.insert(lower, int(m_foldedTitles.size()));
            m_foldedTitles << events[i].title.toCaseFolded();
        }
        m_titleOf[size_t(i)] = *found;
    }
    m_matches.assign(size_t(m_foldedTitles.size()), 0);

    m_byStart.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i) m_byStart[size_t(i)] = int(i);
    std::stable_sort(m_byStart.begin(), m_byStart.end(),
                     [&](int a, int b) { return startMs[size_t(a)] < startMs[size_t(b)]; });
    // From the store's order, so equal starts keep it here too.
    m_byStartDescending.resize(size_t(count));
    for (qsizetype i = 0; i < count; ++i) m_byStartDescending[size_t(i)] = int(i);
    std::stable_sort(m_byStartDescending.begin(), m_byStartDescending.end(),
                     [&](int a, int b) { return startMs[size_t(b)] < startMs[size_t(a)]; });
}

int PaletteIndex::nextEvent(const Person& person, const QDateTime& now) {
    const qint64 at = now.toMSecsSinceEpoch();
    const auto it = std::lower_bound(person.starts.begin(), person.starts.end(), std::pair<qint64, int>(at, -1));
    return it == person.starts.end() ? -1 : it->second;
}

const std::vector<char>& PaletteIndex::titleMatches(const QString& needle) {
    const QString folded = needle.toCaseFolded();
    std::vector<int> matched;
    if (m_hasLastNeedle && folded.contains(m_lastNeedle)) {
        // Typing on: only what matched the shorter needle can match the longer one.
        for (int title : m_lastMatched) m_matches[size_t(title)] = 0;
        for (int title : m_lastMatched)
            if (m_foldedTitles[title].contains(folded)) matched.push_back(title);
    } else {
        std::fill(m_matches.begin(), m_matches.end(), char(0));
        const qsizetype n = m_foldedTitles.size();
        for (qsizetype t = 0; t < n; ++t)
            if (m_foldedTitles[t].contains(folded)) matched.push_back(int(t));
    }
    for (int title : matched) m_matches[size_t(title)] = 1;
    m_lastNeedle = folded;
    m_lastMatched = std::move(matched);
    m_hasLastNeedle = true;
    return m_matches;
}

void PaletteIndex::refreshTasks(const CommandPalette::Snapshot& snapshot) {
    if (m_hasTasks && snapshot.tasksVersion == m_tasksVersion) return;
    m_hasTasks = true;
    m_tasksVersion = snapshot.tasksVersion;
    m_tasks.clear();
    m_tasks.reserve(size_t(snapshot.tasks.size()));
    for (qsizetype i = 0; i < snapshot.tasks.size(); ++i) {
        const TaskItem& task = snapshot.tasks[i];
        if (task.deletedAt) continue;
        m_tasks.push_back({int(i), task.title.toCaseFolded(), task.notes.toCaseFolded(), task.isCompleted});
    }
}

}  // namespace pw
