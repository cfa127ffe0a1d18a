/*
 * Counts the day's meetings and the blocks still held, then joins up to three clauses into one
 * English sentence. sentence sorts the events and tasks into a meeting count and a list of block
 * lengths in minutes; word, length and article turn those numbers into words. The number of
 * clauses decides the punctuation. Input carries everything the result depends on, the current
 * time included.
 */
#include "Views/Main/Today/TodayLede.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString TodayLede::word(int count) {
    static const QStringList words{u"zero"_s,  u"one"_s,   u"two"_s,  u"three"_s, u"four"_s,   u"five"_s,  u"six"_s,
                                   u"seven"_s, u"eight"_s, u"nine"_s, u"ten"_s,   u"eleven"_s, u"twelve"_s};
    if (count >= 0 && count < words.size()) return words[count];
    return QString::number(count);
}

QString TodayLede::length(qint64 minutes) {
    if (minutes == 30) return u"half-hour"_s;
    // Whole hours are spelled by word, so 120 gives "two-hour" and 780 gives "13-hour"; 90 is no
    // multiple of 60 and gives "90-minute".
    if (minutes % 60 == 0) return word(int(minutes / 60)) + u"-hour"_s;
    return QString::number(minutes) + u"-minute"_s;
}

QString TodayLede::article(const QString& adjective) {
    if (adjective.isEmpty()) return u"a"_s;
    // "one" is said with a w.
    if (adjective.startsWith(u"one"_s)) return u"a"_s;
    if (u"aeiou"_s.contains(adjective.front())) return u"an"_s;
    // These numbers are spoken with a leading vowel: "an 80-minute", "an 11-minute". The hyphen in
    // the tests for 11 and 18 keeps "110-minute" at "a".
    if (adjective.startsWith(u'8') || adjective.startsWith(u"11-"_s) || adjective.startsWith(u"18-"_s)) return u"an"_s;
    return u"a"_s;
}

QString TodayLede::sentence(const Input& in) {
    int meetings = 0;
    QList<qint64> blocks;
    for (const CalendarEvent& e : in.events) {
        if (e.myResponse == u"declined"_s || e.status == u"cancelled"_s) continue;
        if (!in.heldEventKeys.contains(e.id)) {
            ++meetings;
        } else if (e.end > in.now && e.end >= e.start) {  // a zero-length hold still counts
            // Whole minutes, rounded down: a hold of 25 minutes 30 seconds gives 25.
            blocks << e.start.secsTo(e.end) / 60;
        }
    }
    for (const TaskItem& t : in.tasks) {
        if (!in.heldTaskIDs.contains(t.id) || t.isCompleted || !t.scheduledStart || t.durationMinutes < 0) continue;
        if (t.scheduledStart->addSecs(t.durationMinutes * 60) > in.now) blocks << t.durationMinutes;
    }

    QString first;
    if (meetings == 0) first = u"No meetings"_s;
    else if (meetings == 1) first = u"One meeting"_s;
    else {
        first = word(meetings);
        first[0] = first[0].toUpper();
        first += u" meetings"_s;
    }
    QStringList clauses{first};
    if (blocks.size() == 1) {
        const QString adjective = length(blocks.first());
        clauses << article(adjective) + u' ' + adjective + u" focus block Plenwick is holding for you"_s;
    } else if (blocks.size() > 1) {
        clauses << word(int(blocks.size())) + u" focus blocks Plenwick is holding for you"_s;
    }
    if (in.waiting >= 1)
        clauses << word(in.waiting) + u" thing"_s + (in.waiting == 1 ? u""_s : u"s"_s) +
                       u" waiting on your OK in Plenwick"_s;

    // The meetings clause is in the list even for zero meetings, so a single clause means that no
    // block is held and nothing waits.
    switch (clauses.size()) {
    case 1:
        if (meetings == 0) return u"No meetings today, and nothing waiting on you."_s;
        return first + u" today, and nothing waiting on you."_s;
    case 2: return clauses[0] + u" and "_s + clauses[1] + u'.';
    default: return clauses[0] + u", "_s + clauses[1] + u", and "_s + clauses[2] + u'.';
    }
}
