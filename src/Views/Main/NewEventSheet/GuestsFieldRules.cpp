/*
 * Works out what the guests field lists, adds, asks and says, from values passed in and without
 * keeping state. Typed text goes through localMatches, then merged, and visible picks between that
 * result and the colleagues; commit turns the chosen row or the text into a person. Free/busy
 * answers are reduced by counts, from which summary chooses its wording. Lookups in the answers
 * use the lower-cased address, while requests carry the addresses as written.
 */
#include "Views/Main/NewEventSheet/GuestsFieldRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace guestfield {

namespace {

QSet<QString> guestIds(const QList<GuestPick>& guests) {
    QSet<QString> ids;
    for (const GuestPick& g : guests) ids.insert(g.id());
    return ids;
}

QString plural(qsizetype n, const QString& noun) {
    return QString::number(n) + u' ' + noun + (n == 1 ? QString() : u"s"_s);
}

}  // namespace

// Text of blanks only moves `from` to the end, where the second loop stops at once, so the result
// is empty. Line breaks are kept.
QString trimmed(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text.at(from))) ++from;
    while (to > from && blank(text.at(to - 1))) --to;
    return text.mid(from, to - from);
}

bool isGuest(const QList<GuestPick>& guests, const QString& email) {
    const QString id = email.toLower();
    return std::any_of(guests.cbegin(), guests.cend(), [&](const GuestPick& g) { return g.id() == id; });
}

QList<GuestPick> visible(const QString& query, const QList<GuestPick>& suggestions, const QList<GuestPick>& colleagues,
                         const QList<GuestPick>& guests, bool showAllColleagues) {
    // Blank text counts as no text. The cut belongs here because merged puts no limit on the rows
    // it returns; showAllColleagues has no effect on search results.
    if (!trimmed(query).isEmpty()) return suggestions.size() > kRowLimit ? suggestions.mid(0, kRowLimit) : suggestions;
    const QSet<QString> taken = guestIds(guests);
    QList<GuestPick> rows;
    for (const GuestPick& c : colleagues)
        if (!taken.contains(c.id())) rows << c;
    if (!showAllColleagues && rows.size() > kRowLimit) rows = rows.mid(0, kRowLimit);
    return rows;
}

// Counts before any folding, so the number can exceed the rows that visible returns.
qsizetype colleaguesLeft(const QList<GuestPick>& colleagues, const QList<GuestPick>& guests) {
    const QSet<QString> taken = guestIds(guests);
    return std::count_if(colleagues.cbegin(), colleagues.cend(),
                         [&](const GuestPick& c) { return !taken.contains(c.id()); });
}

QString showAllLabel(qsizetype left, bool showAll) {
    // With six or fewer left there is nothing to fold: the button goes, the list stays as it is.
    if (left <= kRowLimit) return QString();
    return showAll ? u"Show fewer"_s : u"Show all "_s + QString::number(left);
}

QList<GuestPick> localMatches(const QString& q, const QList<GuestPick>& known, const QList<GuestPick>& guests) {
    const QSet<QString> taken = guestIds(guests);
    QList<GuestPick> local;
    for (const GuestPick& p : known) {
        if (taken.contains(p.id())) continue;
        if (p.email.contains(q, Qt::CaseInsensitive) || p.name.value_or(QString()).contains(q, Qt::CaseInsensitive))
            local << p;
    }
    if (local.size() > kRowLimit) local = local.mid(0, kRowLimit);
    // Only text shaped like an address earns a row of its own; "ann@" matches known people but
    // adds nothing. The new row has neither name nor photo.
    const bool address = q.contains(u'@') && q.contains(u'.');
    const bool listed = std::any_of(local.cbegin(), local.cend(),
                                    [&](const GuestPick& p) { return p.email.compare(q, Qt::CaseInsensitive) == 0; });
    if (address && !listed) local << GuestPick{q, std::nullopt, std::nullopt};
    return local;
}

QList<GuestPick> merged(const QList<GuestPick>& local, const QList<GuestPick>& remote, const QList<GuestPick>& guests) {
    const QSet<QString> taken = guestIds(guests);
    // Ids of both sources go in here, so a person the remote search returns twice is listed once.
    // Where both know an address the local entry wins, and the local rows keep their order ahead
    // of the remote ones.
    QSet<QString> seen;
    QList<GuestPick> out;
    for (const GuestPick& p : local) {
        seen.insert(p.id());
        if (!p.email.isEmpty()) out << p;
    }
    for (const GuestPick& p : remote) {
        const QString id = p.id();
        if (taken.contains(id) || seen.contains(id)) continue;
        out << p;
        seen.insert(id);
    }
    return out;
}

std::optional<GuestPick> commit(int highlighted, const QList<GuestPick>& visible, const QString& query) {
    // An index outside the rows, as with an empty list, falls through to the typed text instead of
    // failing.
    if (highlighted >= 0 && highlighted < visible.size()) return visible.at(highlighted);
    if (query.contains(u'@')) return GuestPick{trimmed(query), std::nullopt, std::nullopt};
    return std::nullopt;
}

int movedHighlight(int highlighted, int delta, qsizetype rows) {
    // Only the sign of delta counts: each call moves one row. With 6 rows, Down from 5 gives
    // min(5, 6) = 5; with no rows, Down leaves the index alone, since rows - 1 would be -1.
    if (delta > 0) return rows == 0 ? highlighted : int(std::min<qsizetype>(rows - 1, highlighted + 1));
    return std::max(highlighted - 1, 0);
}

QList<GuestPick> without(const QList<GuestPick>& guests, const QString& email) {
    const QString id = email.toLower();
    QList<GuestPick> out;
    for (const GuestPick& g : guests)
        if (g.id() != id) out << g;
    return out;
}

QString placeholder(qsizetype guests) { return guests == 0 ? u"Add guests"_s : u"Add more\u2026"_s; }

// ---- availability --------------------------------------------------------------------------------

QStringList freeBusyAddresses(const QList<GuestPick>& guests, const QList<GuestPick>& rows) {
    QStringList out;
    const auto add = [&](const QList<GuestPick>& people) {
        for (const GuestPick& p : people)
            if (!out.contains(p.email)) out << p.email;
    };
    add(guests);
    add(rows);
    // Guests were added first, so the cut drops rows before guests: 20 guests and 10 other rows
    // leave all the guests and five rows.
    if (out.size() > kFreeBusyLimit) out = out.mid(0, kFreeBusyLimit);
    return out;
}

Counts counts(const QList<GuestPick>& guests, const Availabilities& availability) {
    Counts c;
    for (const GuestPick& g : guests) {
        // A guest without an entry is treated like one whose state is unknown; a free guest raises
        // neither number. One busy, one free and one unanswered guest give busy 1 and open 1.
        const auto state = availability.constFind(g.id());
        if (state != availability.cend() && *state == Availability::busy) ++c.busy;
        else if (state == availability.cend() || *state == Availability::unknown) ++c.open;
    }
    return c;
}

Summary summary(const QList<GuestPick>& guests, const Availabilities& availability, const QDateTime& start,
                qint64 durationMinutes) {
    const Counts c = counts(guests, availability);
    Summary s;
    s.guestCount = plural(guests.size(), u"guest"_s);
    // Busy outranks open, because one known conflict matters even while other answers are pending.
    // With busy 1 and open 1 the texts are "1 busy at this time" and "· 1 unknown". The last
    // branch needs both at zero, which also holds for an empty guest list.
    if (c.busy >= 1) {
        s.tone = SummaryTone::busy;
        s.text = QString::number(c.busy) + u" busy at this time"_s;
        if (c.open >= 1) s.unknownText = u"\u00B7 "_s + QString::number(c.open) + u" unknown"_s;
    } else if (c.open >= 1) {
        s.tone = SummaryTone::checking;
        s.text = u"Checking availability\u2026"_s;
    } else {
        s.tone = SummaryTone::everyone;
        s.text = u"Everyone's available "_s + Fmt::range(start, start.addSecs(durationMinutes * 60));
    }
    return s;
}

// ---- suggested times -----------------------------------------------------------------------------

QString slotQuery(const QString& account, const QList<GuestPick>& guests, qint64 durationMinutes,
                  const QDateTime& dayStart) {
    QStringList addresses;
    for (const GuestPick& g : guests) addresses << g.email;
    // Sorting makes the key independent of the order in which guests were added, so the same
    // people in another order do not count as a new search.
    std::sort(addresses.begin(), addresses.end());
    // A line break cannot be part of an address or an account: it keeps the parts apart.
    return account + u'\n' + addresses.join(u'\n') + u"\n\n"_s + QString::number(durationMinutes) + u'\n' +
           QString::number(dayStart.toMSecsSinceEpoch());
}

QString slotLabel(const QDateTime& slot, const QDateTime& reference, const QDateTime& now, const Calendar& calendar) {
    const QString time = Fmt::time().string(slot).toLower();
    // The draft's day is tested before today and tomorrow, so a slot tomorrow shows its bare time
    // when the draft is tomorrow too.
    if (calendar.isSameDay(slot, reference)) return time;
    const QDate day = calendar.day(slot);
    const QDate today = calendar.day(now);
    if (day == today) return u"Today "_s + time;
    if (day == today.addDays(1)) return u"Tomorrow "_s + time;
    return Fmt::weekday().string(slot) + u' ' + time;
}

QString slotHelp(const QDateTime& slot, qint64 durationMinutes) {
    return u"Move to "_s + Fmt::fullDay().string(slot) + u", "_s + Fmt::range(slot, slot.addSecs(durationMinutes * 60));
}

QString slotsTitle(bool empty, bool finding) {
    // While a search runs, an empty list keeps the positive title; the negative one waits until
    // the search has ended.
    return empty && !finding ? u"No shared free time in the next few days"_s : u"Everyone's free at"_s;
}

QString notSharedText(int count) { return count > 0 ? plural(count, u"calendar"_s) + u" not shared"_s : QString(); }

QStringList slotAddresses(const QString& account, const QList<GuestPick>& guests) {
    QStringList out{account};
    for (const GuestPick& g : guests) out << g.email;
    return out;
}

int unanswered(const calendarwriter::BusyMap& answer, const QString& account) {
    const QString own = account.toLower();
    int count = 0;
    // An entry that holds a value counts as answered even if it lists no busy time. Keys are
    // compared with the lower-cased account, so the map must be keyed in lower case for the
    // account to be left out.
    for (auto it = answer.cbegin(); it != answer.cend(); ++it)
        if (!it.value() && it.key() != own) ++count;
    return count;
}

}  // namespace guestfield
