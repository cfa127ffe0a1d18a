#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QHash>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace pw {

void PaletteIndex::refreshEvents(const CommandPalette::Snapshot& snapshot) {
    if (m_hasEvents && snapshot.eventsVersion == m_eventsVersion) return;
    m_hasEvents = true;
    m_eventsVersion = snapshot.eventsVersion;

    const QList<CalendarEvent>& events = snapshot.events;
    const size_t count = size_t(events.size());
    std::vector<qint64> startMs(count);
    m_endMs.resize(count);
    for (size_t i = 0; i < count; ++i) {
        startMs[i] = events[qsizetype(i)].start.toMSecsSinceEpoch();
        m_endMs[i] = events[qsizetype(i)].end.toMSecsSinceEpoch();
    }

    // People: one entry per lower-cased address, in order of first appearance;
    // their meetings gathered flat and grouped once at the end.
    m_people.clear();
    QHash<QString, int> personOf;
    personOf.reserve(qsizetype(count));
    std::vector<std::tuple<int, qint64, int>> met;
    met.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const CalendarEvent& event = events[qsizetype(i)];
        if (event.status == "cancelled"_L1 || event.attendees.isEmpty()) continue;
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
            met.emplace_back(*found, startMs[i], int(i));
            if ((!person.attendee.name || person.attendee.name->isEmpty()) && attendee.name && !attendee.name->isEmpty())
                person.attendee = attendee;
        }
    }
    // By person, then start, then store order.
    std::sort(met.begin(), met.end());
    m_meetings.clear();
    m_meetings.reserve(met.size());
    for (size_t at = 0; at < met.size(); ++at) {
        const auto& [person, start, event] = met[at];
        Person& p = m_people[size_t(person)];
        if (at == 0 || std::get<0>(met[at - 1]) != person) p.first = int(m_meetings.size());
        m_meetings.emplace_back(start, event);
        p.last = int(m_meetings.size());
    }
    for (Person& person : m_people) {
        person.displayName = person.attendee.displayName();
        person.nameLower = person.displayName.toLower();
        person.words = person.nameLower.split(u' ', Qt::SkipEmptyParts);
    }

    // Titles: each distinct title once; folded and lowered only when a search reaches it.
    m_titles.clear();
    m_titleOf.assign(count, 0);
    QHash<QString, int> titleIds;
    titleIds.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i) {
        const QString& title = events[qsizetype(i)].title;
        auto found = titleIds.constFind(title);
        if (found == titleIds.cend()) {
            found = titleIds.insert(title, int(m_titles.size()));
            m_titles.push_back(title);
        }
        m_titleOf[i] = *found;
    }
    m_foldedTitles.assign(m_titles.size(), QString());
    m_titleKeys.assign(m_titles.size(), QString());
    m_titleStates.assign(m_titles.size(), kUnknown);
    m_titleNeedle.set = false;

    m_byStart.resize(count);
    for (size_t i = 0; i < count; ++i) m_byStart[i] = int(i);
    std::stable_sort(m_byStart.begin(), m_byStart.end(),
                     [&](int a, int b) { return startMs[size_t(a)] < startMs[size_t(b)]; });
    // From the store's order, so equal starts keep it here too.
    m_byStartDescending.resize(count);
    for (size_t i = 0; i < count; ++i) m_byStartDescending[i] = int(i);
    std::stable_sort(m_byStartDescending.begin(), m_byStartDescending.end(),
                     [&](int a, int b) { return startMs[size_t(b)] < startMs[size_t(a)]; });
}

int PaletteIndex::nextEvent(const Person& person, const QDateTime& now) const {
    const qint64 at = now.toMSecsSinceEpoch();
    const auto begin = m_meetings.begin() + person.first;
    const auto end = m_meetings.begin() + person.last;
    const auto it = std::lower_bound(begin, end, std::pair<qint64, int>(at, -1));
    return it == end ? -1 : it->second;
}

void PaletteIndex::Needle::update(const QString& needle, std::vector<char>& states) {
    const QString next = needle.toCaseFolded();
    if (set && next == folded) return;
    if (set && next.contains(folded)) {
        // What did not hold the shorter needle cannot hold the longer one.
        for (char& state : states)
            if (state == kYes) state = kUnknown;
    } else {
        std::fill(states.begin(), states.end(), char(kUnknown));
    }
    folded = next;
    matcher.setPattern(folded);
    set = true;
}

void PaletteIndex::setTitleNeedle(const QString& needle) { m_titleNeedle.update(needle, m_titleStates); }

bool PaletteIndex::titleMatches(int event) {
    const size_t title = size_t(m_titleOf[size_t(event)]);
    char& state = m_titleStates[title];
    if (state == kUnknown) {
        QString& folded = m_foldedTitles[title];
        if (folded.isNull()) folded = m_titles[title].toCaseFolded();
        state = m_titleNeedle.matcher.indexIn(folded) >= 0 ? kYes : kNo;
    }
    return state == kYes;
}

const QString& PaletteIndex::titleKey(int event) {
    const size_t title = size_t(m_titleOf[size_t(event)]);
    QString& key = m_titleKeys[title];
    if (key.isNull()) key = m_titles[title].toLower();
    return key;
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
        m_tasks.push_back({int(i), task.title, task.notes, task.isCompleted});
    }
    m_foldedTasks.assign(m_tasks.size(), {});
    m_tasksFolded.assign(m_tasks.size(), 0);
    m_taskStates.assign(m_tasks.size(), kUnknown);
    m_taskNeedle.set = false;
}

void PaletteIndex::setTaskNeedle(const QString& needle) { m_taskNeedle.update(needle, m_taskStates); }

bool PaletteIndex::taskMatches(size_t task) {
    char& state = m_taskStates[task];
    if (state == kUnknown) {
        auto& [title, notes] = m_foldedTasks[task];
        if (!m_tasksFolded[task]) {
            title = m_tasks[task].title.toCaseFolded();
            notes = m_tasks[task].notes.toCaseFolded();
            m_tasksFolded[task] = 1;
        }
        state = m_taskNeedle.matcher.indexIn(title) >= 0 || m_taskNeedle.matcher.indexIn(notes) >= 0 ? kYes : kNo;
    }
    return state == kYes;
}

}  // namespace pw
