/*
 * Prepares events, people, titles and tasks for searching, then answers needle tests from cached
 * results. A refresh rebuilds its tables only when the snapshot's version moved, and it has to run
 * before the lookups, since event and task indices refer to the snapshot last read. Setting a
 * needle carries over what earlier needles already settled, and the match calls fill in the
 * remaining answers one at a time, folding text when it is first needed. Those answers sit in one
 * state byte per distinct title or per task, so rebuilding the tables also resets the needles.
 */
#include "Views/Main/Shell/CommandPalette/PaletteIndex.h"

#include <QHash>

#include <algorithm>
#include <string_view>

using namespace Qt::StringLiterals;

namespace pw {

void PaletteIndex::refreshEvents(const CommandPalette::Snapshot& snapshot) {
    // The flag forces the first build whatever version the snapshot carries.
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
    // For events 0, 1, 2 starting at 10, 10, 20, the reversed list is 2, 1, 0; turning the run 1,
    // 0 back gives 2, 0, 1.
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
        // Set before the skip below, so a cancelled or guestless event gets an empty range rather
        // than a stale one.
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
                    // The index is the size before the push, which is the slot the new person
                    // takes.
                    lowered = personOf.insert(key, int(m_people.size()));
                    Person person;
                    person.attendee = attendee;
                    person.emailLower = key;
                    m_people.push_back(std::move(person));
                }
                found = personOfWritten.insert(attendee.email, *lowered);
            }
            // Looked up by index after any push_back, which may have moved the whole vector.
            Person& person = m_people[size_t(*found)];
            // Raised together with each guests entry, so the counts add up to guests.size() and
            // the stretches laid out below fit m_meetings exactly.
            ++person.count;
            guests.push_back(*found);
            // A nameless record gives way to the first named one for the same address; emailLower
            // stays right because both lower to the same key.
            if ((!person.attendee.name || person.attendee.name->isEmpty()) && attendee.name &&
                !attendee.name->isEmpty())
                person.attendee = attendee;
        }
    }
    guestsFrom[count] = int(guests.size());
    // Each person's meetings in one stretch, filled in order of start (then store order).
    int at = 0;
    for (Person& person : m_people) {
        // Counts of 2 and 3 put the stretches at 0 and 2. `last` starts as the write position and
        // has reached the stretch's end once the loop below is done.
        person.first = person.last = at;
        at += person.count;
    }
    m_meetings.assign(guests.size(), {});
    // Walking events by start leaves each stretch sorted by start and then index, which
    // nextEvent's binary search depends on.
    for (int event : m_byStart) {
        for (int g = guestsFrom[size_t(event)]; g < guestsFrom[size_t(event) + 1]; ++g) {
            Person& person = m_people[size_t(guests[size_t(g)])];
            m_meetings[size_t(person.last++)] = {startMs[size_t(event)], event};
        }
    }
    const auto opensShort = [](QStringView text) { return openingBit(text, 1) | openingBit(text, 2); };
    m_personMasks.resize(m_people.size());
    for (size_t p = 0; p < m_people.size(); ++p) {
        Person& person = m_people[p];
        person.displayName = person.attendee.displayName();
        person.nameLower = person.displayName.toLower();
        person.words = person.nameLower.split(u' ', Qt::SkipEmptyParts);
        person.nameLetters = letterMask(person.nameLower);
        quint64 openings = openingBit(person.nameLower) | openingBit(person.emailLower);
        for (const QString& word : std::as_const(person.words)) openings |= openingBit(word);
        // The rank is a placeholder here; it needs every person's count and name and is filled in
        // after the sort.
        m_personMasks[p] = {opensShort(person.nameLower) | opensShort(person.emailLower), openings,
                            trigramMask(person.nameLower), 0};
    }
    // More shared meetings first, then the name as shown in plain string order, then first appearance.
    std::vector<int> ranked(m_people.size());
    for (size_t p = 0; p < ranked.size(); ++p) ranked[p] = int(p);
    std::stable_sort(ranked.begin(), ranked.end(), [this](int a, int b) {
        const Person& pa = m_people[size_t(a)];
        const Person& pb = m_people[size_t(b)];
        if (pa.count != pb.count) return pa.count > pb.count;
        return pa.displayName < pb.displayName;
    });
    // Turns the sorted list around: with ranked = 2, 0, 1, person 2 gets rank 0, person 0 rank 1
    // and person 1 rank 2.
    for (size_t r = 0; r < ranked.size(); ++r) m_personMasks[size_t(ranked[r])].rank = int(r);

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
    // Empty tables mark every title as not yet folded, lowered or tested. Needle answers are
    // indexed by title id, so they are dropped with the old ids.
    m_foldedTitles.assign(m_titles.size(), QString());
    m_titleLetters.assign(m_titles.size(), 0);
    m_titleKeys.assign(m_titles.size(), QString());
    m_titleStates.assign(m_titles.size(), kUnknown);
    m_titleNeedle.reset();
    m_walksNow.reset();
}

PaletteIndex::Walks PaletteIndex::walksFrom(qint64 now) {
    if (m_walksNow == now) return m_walks;
    // Only the leading run is skipped. With ends 5, 50, 8 in start order and `now` 10, `coming`
    // stops at 1 although the third event is over, so events beyond the position can be of either
    // kind.
    m_walks = {};
    while (m_walks.coming < m_byStart.size() && m_endMs[size_t(m_byStart[m_walks.coming])] < now) ++m_walks.coming;
    while (m_walks.past < m_byStartDescending.size() && m_endMs[size_t(m_byStartDescending[m_walks.past])] >= now)
        ++m_walks.past;
    m_walksNow = now;
    return m_walks;
}

int PaletteIndex::nextEvent(const Person& person, const QDateTime& now) const {
    const qint64 at = now.toMSecsSinceEpoch();
    const auto begin = m_meetings.begin() + person.first;
    const auto end = m_meetings.begin() + person.last;
    // Paired with -1, which sorts before any event index, so a meeting starting exactly at `now`
    // is found; one already under way is not.
    const auto it = std::lower_bound(begin, end, std::pair<qint64, int>(at, -1));
    return it == end ? -1 : it->second;
}

void PaletteIndex::Needle::update(const QString& needle, std::vector<char>& states) {
    constexpr size_t kKept = 8;
    const QString next = needle.toCaseFolded();
    if (set && next == folded) return;
    // Taken now, because `states` is moved away below.
    const size_t count = states.size();
    if (set) {
        // The answers go to the kept ones as they are, and the new needle's
        // are copied into the storage of the one no longer kept.
        std::vector<char> spare;
        // A needle returned to still has its older entry in the list. That entry goes, so the
        // fuller answers replace it and no needle is listed twice.
        std::erase_if(earlier, [&](auto& kept) {
            if (kept.first != folded) return false;
            spare = std::move(kept.second);
            return true;
        });
        earlier.insert(earlier.begin(), {folded, std::move(states)});
        if (earlier.size() > kKept) {
            spare = std::move(earlier.back().second);
            earlier.pop_back();
        }
        // The spare may be empty or hold another needle's answers; each branch below overwrites it
        // entirely.
        states = std::move(spare);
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
        // Going from "an" to "ann", a title without "an" stays kNo, while one that held it has to
        // be tested again.
        states = base->second;
        // What did not hold the shorter needle cannot hold the longer one.
        for (char& state : states)
            if (state == kYes) state = kUnknown;
    } else {
        states.assign(count, char(kUnknown));
    }
    folded = next;
    letters = letterMask(folded);
    set = true;
}

// Equal openings give equal bits, but different ones may share a bit: a missing bit rules a text
// out, a present one proves nothing.
quint64 PaletteIndex::openingBit(QStringView text, qsizetype length) {
    if (text.isEmpty()) return 0;
    quint64 opening = 0;
    // Each code unit takes 16 bits, so "ab" becomes 0x610062. Four units fill the word; a longer
    // opening would lose its first ones.
    for (const QChar c : text.first(std::min(length, text.size()))) opening = opening << 16 | c.unicode();
    // The code units' bits spread over the word and the top six taken.
    return quint64(1) << ((opening * 0x9E3779B97F4A7C15ull) >> 58);
}

// Text under three code units gives an empty mask, so a needle that short rules nothing out.
PaletteIndex::Trigrams PaletteIndex::trigramMask(QStringView text) {
    Trigrams mask{};
    for (qsizetype i = 0; i + 3 <= text.size(); ++i) {
        const quint64 run =
            quint64(text[i].unicode()) << 32 | quint64(text[i + 1].unicode()) << 16 | text[i + 2].unicode();
        // The top seven bits give 0 to 127, split over two words: 70 is bit 6 of the second.
        const unsigned bit = unsigned((run * 0x9E3779B97F4A7C15ull) >> 57);
        mask[bit >> 6] |= quint64(1) << (bit & 63);
    }
    return mask;
}

quint64 PaletteIndex::letterMask(const QString& text) {
    // Letters and digits each have a bit of their own (a code unit's low six
    // bits would pair "q" with "1"); anything else shares the bits above them.
    const auto bit = [](char16_t c) -> int {
        if (c >= u'a' && c <= u'z') return c - u'a';
        if (c >= u'0' && c <= u'9') return 26 + (c - u'0');
        // Lands in 36 to 62, leaving bit 63 free for the marker; a space (32) gets 36 + 5 = 41.
        return 36 + c % 27;
    };
    // Both sides of a comparison carry this bit, so it never decides one. It lets a stored 0 mean
    // that the text is not folded yet.
    quint64 mask = quint64(1) << 63;
    for (const QChar c : text) mask |= quint64(1) << bit(c.unicode());
    return mask;
}

bool PaletteIndex::Needle::in(const QString& text, quint64 textLetters) const {
    // An empty needle has only the marker bit, passes here and is found in every text.
    if ((textLetters & letters) != letters) return false;
    const auto view = [](const QString& s) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(s.constData()), size_t(s.size()));
    };
    return view(text).find(view(folded)) != std::u16string_view::npos;
}

bool PaletteIndex::setTitleNeedle(const QString& needle) {
    m_titleNeedle.update(needle, m_titleStates);
    // Every folded title still open that lacks one of the needle's letters is
    // settled here in title order, so the walks by start test only those that may hold it.
    const quint64 wanted = m_titleNeedle.letters;
    bool open = false;
    for (size_t title = 0; title < m_titleStates.size(); ++title) {
        char& state = m_titleStates[title];
        const quint64 letters = m_titleLetters[title];
        // A mask of 0 is an unfolded title, which has to stay open until titleMatches reads it.
        if (state == kUnknown && letters && (letters & wanted) != wanted) state = kNo;
        open |= state != kNo;
    }
    // False only when every title is settled as kNo, or there are none.
    return open;
}

bool PaletteIndex::titleMatches(int event) {
    const size_t title = size_t(m_titleOf[size_t(event)]);
    // Events with the same title share this byte, so the first one tested answers for the rest.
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
    // Null marks a key not made yet. The returned reference holds until the next rebuild of the
    // event tables.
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
        // Skipped tasks shift the positions: with the second of three deleted, positions 0 and 1
        // carry snapshot indices 0 and 2. taskMatches takes the position, not the index.
        if (task.deletedAt) continue;
        m_tasks.push_back({int(i), task.title, task.notes, task.isCompleted});
    }
    m_foldedTasks.assign(m_tasks.size(), {});
    m_taskStates.assign(m_tasks.size(), kUnknown);
    m_taskNeedle.reset();
}

void PaletteIndex::setTaskNeedle(const QString& needle) { m_taskNeedle.update(needle, m_taskStates); }

bool PaletteIndex::taskMatches(size_t task) {
    char& state = m_taskStates[task];
    if (state == kUnknown) {
        FoldedTask& folded = m_foldedTasks[task];
        // The title's mask stands for both texts, since they are folded together and a made mask
        // is never 0, even for an empty title.
        if (!folded.titleLetters) {
            folded.title = m_tasks[task].title.toCaseFolded();
            folded.notes = m_tasks[task].notes.toCaseFolded();
            folded.titleLetters = letterMask(folded.title);
            folded.notesLetters = letterMask(folded.notes);
        }
        state = m_taskNeedle.in(folded.title, folded.titleLetters) || m_taskNeedle.in(folded.notes, folded.notesLetters)
                    ? kYes
                    : kNo;
    }
    return state == kYes;
}

}  // namespace pw
