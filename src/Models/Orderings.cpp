/*
 * Compares and sorts events, calendars, tasks, Fireflies items, people and strings, and filters
 * sets of string ids. Ids go through comparePlain, which stays on a fast unit-by-unit path until a
 * character could be changed by NFC and then compares the normalized texts; names go through the
 * collator in NameOrder. The sort functions hand a "sorts before" test to a stable sort, so each
 * test must return false for a tie. The set filters build a new set and leave their input as it
 * was.
 */
#include "Models/Orderings.h"

#include <optional>

namespace Orderings {

namespace {

// Below U+0300 there are no combining marks and no character that NFC changes
// or composes with what precedes it.
constexpr char16_t kFirstComposing = 0x300;

// UTF-16 code units reordered so that comparing them compares code points:
// surrogates (the code points above U+FFFF) move above U+E000...U+FFFF.
char16_t codePointRank(char16_t unit) {
    // The two ranges swap places: 0xE000...0xFFFF drops to 0xD800...0xF7FF and the surrogates rise
    // to 0xF800...0xFFFF. U+FFFD becomes 0xF7FD, below the lead surrogate 0xD83D of U+1F600, which
    // becomes 0xF83D.
    if (unit >= 0xE000) return char16_t(unit - 0x800);
    if (unit >= 0xD800) return char16_t(unit + 0x2000);
    return unit;
}

// The first differing unit decides, and a text that is a prefix of the other sorts first. Ranking
// is needed only at that unit, since equal units have equal ranks.
int compareCodePoints(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y) return codePointRank(x) < codePointRank(y) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int compareNormalized(QStringView a, QStringView b) {
    // Identical texts skip the cost of normalizing two copies.
    if (a == b) return 0;
    return compareCodePoints(a.toString().normalized(QString::NormalizationForm_C),
                             b.toString().normalized(QString::NormalizationForm_C));
}

// Earlier present value first; present before absent; otherwise undecided.
template <class T>
std::optional<bool> presentEarlierFirst(const std::optional<T>& a, const std::optional<T>& b) {
    // An empty result means a tie, which tells the caller to go on to its next criterion; false
    // means b sorts first.
    if (a && b) {
        if (*a == *b) return std::nullopt;
        return *a < *b;
    }
    if (a) return true;
    if (b) return false;
    return std::nullopt;
}

// Newest first; absent counts as the most distant past.
bool newestFirst(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b) {
    if (a && b) return *a > *b;
    // Two absent dates give false both ways round, so they tie and keep their input order.
    return a.has_value() && !b.has_value();
}

}  // namespace

int comparePlain(QStringView a, QStringView b) {
    // Compare unit by unit while the texts are plainly in NFC; hand anything
    // that composition could change to the full comparison.
    const auto composes = [](QStringView s, qsizetype i) { return i < s.size() && s[i].unicode() >= kFirstComposing; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // Starts again with both whole texts, because a combining mark here can merge with a
        // character already passed.
        if (x >= kFirstComposing || y >= kFirstComposing) return compareNormalized(a, b);
        if (x != y) {
            // The unit after the difference can still change it: "e" followed by U+0301 against
            // "f" looks smaller (0x65 < 0x66), but it composes to U+00E9, which sorts after "f".
            if (composes(a, i + 1) || composes(b, i + 1)) return compareNormalized(a, b);
            // Both units are below U+0300 here, so there are no surrogates and raw unit order is
            // code point order.
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) return 0;
    // The longer text may go on with a mark that merges with the last shared character, so length
    // alone does not decide yet.
    if (composes(a, n) || composes(b, n)) return compareNormalized(a, b);
    return a.size() < b.size() ? -1 : 1;
}

NameOrder::NameOrder(const QLocale& locale) : m_collator(locale) { m_collator.setCaseSensitivity(Qt::CaseInsensitive); }

void sortEventsByKey(QList<CalendarEvent>& events) { std::stable_sort(events.begin(), events.end(), eventKeyLess); }

void sortEventsByStart(QList<CalendarEvent>& events) { std::stable_sort(events.begin(), events.end(), eventStartLess); }

bool calendarLess(const GCalendar& a, const GCalendar& b, const NameOrder& names) {
    // When the flags differ, a sorts first exactly when a is the primary one; names matter only
    // within the same group.
    if (a.isPrimary != b.isPrimary) return a.isPrimary;
    return names.less(a.summary, b.summary);
}

void sortCalendars(QList<GCalendar>& calendars, const NameOrder& names) {
    std::stable_sort(calendars.begin(), calendars.end(),
                     [&](const GCalendar& a, const GCalendar& b) { return calendarLess(a, b, names); });
}

// Each criterion is consulted only when the one before it ties. Tasks at 9:00 and 17:00 of one day
// tie on the day, so their deadlines decide; a task with no scheduled start follows every
// scheduled one, even if it has an early deadline.
bool openTaskLess(const TaskItem& a, const TaskItem& b, const Calendar& calendar) {
    const auto day = [&](const TaskItem& t) -> std::optional<QDate> {
        if (!t.scheduledStart) return std::nullopt;
        return calendar.day(*t.scheduledStart);
    };
    if (const auto byDay = presentEarlierFirst(day(a), day(b))) return *byDay;
    if (const auto byDeadline = presentEarlierFirst(a.deadline(), b.deadline())) return *byDeadline;
    return a.sortOrder < b.sortOrder;
}

bool completionLess(const TaskItem& a, const TaskItem& b) { return newestFirst(a.completedAt, b.completedAt); }

bool trashLess(const TaskItem& a, const TaskItem& b) { return newestFirst(a.deletedAt, b.deletedAt); }

void sortOpenTasks(QList<TaskItem>& tasks, const Calendar& calendar) {
    std::stable_sort(tasks.begin(), tasks.end(),
                     [&](const TaskItem& a, const TaskItem& b) { return openTaskLess(a, b, calendar); });
}

void sortCompletedTasks(QList<TaskItem>& tasks) { std::stable_sort(tasks.begin(), tasks.end(), completionLess); }

void sortTrashedTasks(QList<TaskItem>& tasks) { std::stable_sort(tasks.begin(), tasks.end(), trashLess); }

void sortFirefliesItems(QList<FirefliesItem>& items) {
    std::stable_sort(items.begin(), items.end(), firefliesItemLess);
}

bool colleagueLess(const GuestPick& a, const GuestPick& b, const QHash<QString, int>& counts, const NameOrder& names) {
    // The keys of counts must already be lower-cased, or the lookup misses and the person ranks as
    // having 0 shared events.
    const int countA = counts.value(a.email.toLower(), 0);
    const int countB = counts.value(b.email.toLower(), 0);
    if (countA != countB) return countA > countB;
    return names.less(a.displayName(), b.displayName());
}

void sortColleagues(QList<GuestPick>& people, const QHash<QString, int>& counts, const NameOrder& names) {
    std::stable_sort(people.begin(), people.end(),
                     [&](const GuestPick& a, const GuestPick& b) { return colleagueLess(a, b, counts, names); });
}

// A QSet has no dependable iteration order, so the sort is what gives the list its order.
QStringList sortedPlain(const QSet<QString>& strings) {
    QStringList list(strings.cbegin(), strings.cend());
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return plainLess(a, b); });
    return list;
}

QSet<QString> notOfConnection(const QSet<QString>& ids, const QString& connectionID) {
    // The prefix ends in '|', so connection "ab" does not match an id such as "abc|1".
    const QString prefix = connectionPrefix(connectionID);
    QSet<QString> kept;
    for (const QString& id : ids)
        if (!id.startsWith(prefix)) kept.insert(id);
    return kept;
}

QSet<QString> notOfConnectionOrStillPresent(const QSet<QString>& ids, const QString& connectionID,
                                            const QSet<QString>& stillPresent) {
    const QString prefix = connectionPrefix(connectionID);
    QSet<QString> kept;
    // With ids a|1, a|2 and b|1, connection a and a|2 still present, the result is a|2 and b|1.
    for (const QString& id : ids)
        if (!id.startsWith(prefix) || stillPresent.contains(id)) kept.insert(id);
    return kept;
}

// The exact complement of notOfConnection: for one connection, each id lands in one of the two
// results.
QSet<QString> ofConnection(const QSet<QString>& ids, const QString& connectionID) {
    const QString prefix = connectionPrefix(connectionID);
    QSet<QString> kept;
    for (const QString& id : ids)
        if (id.startsWith(prefix)) kept.insert(id);
    return kept;
}

// The result is a subset of ids; a member of first or second that ids lacks is not added.
QSet<QString> inEither(const QSet<QString>& ids, const QSet<QString>& first, const QSet<QString>& second) {
    QSet<QString> kept;
    for (const QString& id : ids)
        if (first.contains(id) || second.contains(id)) kept.insert(id);
    return kept;
}

}  // namespace Orderings
