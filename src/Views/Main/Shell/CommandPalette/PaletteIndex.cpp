#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QHash>

#include <algorithm>
#include <string_view>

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

    m_byStart.resize(count);
    for (size_t i = 0; i < count; ++i) m_byStart[i] = int(i);
    std::stable_sort(m_byStart.begin(), m_byStart.end(),
                     [&](int a, int b) { return startMs[size_t(a)] < startMs[size_t(b)]; });
    // The same order reversed, with each run of equal starts turned back into the store's order.
    m_byStartDescending.assign(m_byStart.rbegin(), m_byStart.rend());
    for (auto run = m_byStartDescending.begin(); run != m_byStartDescending.end();) {
        const qint64 start = startMs[size_t(*run)];
        auto next = run + 1;
        while (next != m_byStartDescending.end() && startMs[size_t(*next)] == start) ++next;
        std::reverse(run, next);
        run = next;
    }

    // People: one entry per lower-cased address, in order of first appearance.
    // Most addresses come back as the same text, so they are looked up as
    // written first and lowered only when new.
    m_people.clear();
    QHash<QString, int> personOf;
    QHash<QString, int> personOfWritten;
    personOf.reserve(4096);
    personOfWritten.reserve(4096);
    // Each event's guests as people: those of event i are at [guestsFrom[i], guestsFrom[i + 1]).
    std::vector<int> guestsFrom(count + 1, 0);
    std::vector<int> guests;
    guests.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        guestsFrom[i] = int(guests.size());
        const CalendarEvent& event = events[qsizetype(i)];
        if (event.status == "cancelled"_L1 || event.attendees.isEmpty()) continue;
        for (const Attendee& attendee : event.attendees) {
            if (attendee.isSelf || attendee.isResource) continue;
            auto found = personOfWritten.constFind(attendee.email);
            if (found == personOfWritten.cend()) {
                const QString key = attendee.email.toLower();
                auto lowered = personOf.constFind(key);
                if (lowered == personOf.cend()) {
                    lowered = personOf.insert(key, int(m_people.size()));
                    Person person;
                    person.attendee = attendee;
                    person.emailLower = key;
                    m_people.push_back(std::move(person));
                }
                found = personOfWritten.insert(attendee.email, *lowered);
            }
            Person& person = m_people[size_t(*found)];
            ++person.count;
            guests.push_back(*found);
            if ((!person.attendee.name || person.attendee.name->isEmpty()) && attendee.name &&
                !attendee.name->isEmpty())
                person.attendee = attendee;
        }
    }
    guestsFrom[count] = int(guests.size());
    // Each person's meetings in one stretch, filled in order of start (then store order).
    int at = 0;
    for (Person& person : m_people) {
        person.first = person.last = at;
        at += person.count;
    }
    m_meetings.assign(guests.size(), {});
    for (int event : m_byStart) {
        for (int g = guestsFrom[size_t(event)]; g < guestsFrom[size_t(event) + 1]; ++g) {
            Person& person = m_people[size_t(guests[size_t(g)])];
            m_meetings[size_t(person.last++)] = {startMs[size_t(event)], event};
        }
    }
    for (Person& person : m_people) {
        person.displayName = person.attendee.displayName();
        person.nameLower = person.displayName.toLower();
        person.words = person.nameLower.split(u' ', Qt::SkipEmptyParts);
        person.nameLetters = letterMask(person.nameLower);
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
    m_titleLetters.assign(m_titles.size(), 0);
    m_titleKeys.assign(m_titles.size(), QString());
    m_titleStates.assign(m_titles.size(), kUnknown);
    m_titleNeedle.reset();
}

int PaletteIndex::nextEvent(const Person& person, const QDateTime& now) const {
    const qint64 at = now.toMSecsSinceEpoch();
    const auto begin = m_meetings.begin() + person.first;
    const auto end = m_meetings.begin() + person.last;
    const auto it = std::lower_bound(begin, end, std::pair<qint64, int>(at, -1));
    return it == end ? -1 : it->second;
}

void PaletteIndex::Needle::update(const QString& needle, std::vector<char>& states) {
    constexpr size_t kKept = 8;
    const QString next = needle.toCaseFolded();
    if (set && next == folded) return;
    if (set) {
        std::erase_if(earlier, [&](const auto& kept) { return kept.first == folded; });
        earlier.insert(earlier.begin(), {folded, states});
        if (earlier.size() > kKept) earlier.pop_back();
    }
    // The same needle's answers, or else the longest earlier needle the new one holds.
    const std::pair<QString, std::vector<char>>* base = nullptr;
    for (const auto& kept : earlier) {
        if (kept.first == next) {
            base = &kept;
            break;
        }
        if (next.contains(kept.first) && (!base || kept.first.size() > base->first.size())) base = &kept;
    }
    if (base && base->first == next) {
        states = base->second;
    } else if (base) {
        states = base->second;
        // What did not hold the shorter needle cannot hold the longer one.
        for (char& state : states)
            if (state == kYes) state = kUnknown;
    } else {
        std::fill(states.begin(), states.end(), char(kUnknown));
    }
    folded = next;
    letters = letterMask(folded);
    set = true;
}

quint64 PaletteIndex::letterMask(const QString& text) {
    // Letters and digits each have a bit of their own (a code unit's low six
    // bits would pair "q" with "1"); anything else shares the bits above them.
    const auto bit = [](char16_t c) -> int {
        if (c >= u'a' && c <= u'z') return c - u'a';
        if (c >= u'0' && c <= u'9') return 26 + (c - u'0');
        return 36 + c % 27;
    };
    quint64 mask = quint64(1) << 63;
    for (const QChar c : text) mask |= quint64(1) << bit(c.unicode());
    return mask;
}

bool PaletteIndex::Needle::in(const QString& text, quint64 textLetters) const {
    if ((textLetters & letters) != letters) return false;
    const auto view = [](const QString& s) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()));
    };
    return view(text).find(view(folded)) != std::u16string_view::npos;
}

void PaletteIndex::setTitleNeedle(const QString& needle) { m_titleNeedle.update(needle, m_titleStates); }

bool PaletteIndex::titleMatches(int event) {
    const size_t title = size_t(m_titleOf[size_t(event)]);
    char& state = m_titleStates[title];
    if (state == kUnknown) {
        quint64& letters = m_titleLetters[title];
        if (!letters) {
            m_foldedTitles[title] = m_titles[title].toCaseFolded();
            letters = letterMask(m_foldedTitles[title]);
        }
        state = m_titleNeedle.in(m_foldedTitles[title], letters) ? kYes : kNo;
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
    m_taskNeedle.reset();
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
        state = m_taskNeedle.in(title, ~quint64(0)) || m_taskNeedle.in(notes, ~quint64(0)) ? kYes : kNo;
    }
    return state == kYes;
}

}  // namespace pw
