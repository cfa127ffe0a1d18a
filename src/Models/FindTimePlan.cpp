/*
 * Reads a find-time answer into a plan by handing each nested part to its own decode(), and turns
 * the plan's days, times and addresses into values to show. Strict keys go through required(),
 * forgiving ones through lenient() or tolerant(). The default working hours are the only changing
 * state here: useWorkHours() writes them under a lock and Request::decode() copies them, so a plan
 * read before a change keeps the old hours.
 */
#include "Models/FindTimePlan.h"
#include "Support/Characters.h"

#include "Models/AppSettings.h"
#include "Support/Calendar.h"
#include "Support/WireKeys.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The default working hours of find-time requests: written on the main thread,
// read wherever a plan is read.
struct WorkHours {
    // Hold this for any read or write of the two texts below.
    QMutex lock;
    QString start = u"09:00"_s;
    QString end = u"18:00"_s;
};

WorkHours& workHours() {
    static WorkHours hours;
    return hours;
}

// The pair is copied before the locker lets go, so both texts come from the same write.
std::pair<QString, QString> currentWorkHours() {
    WorkHours& h = workHours();
    QMutexLocker locker(&h.lock);
    return {h.start, h.end};
}

// A whole decimal number as a strict integer reading takes it: an optional
// sign and ASCII digits, nothing else.
std::optional<qint64> integer(QStringView s) {
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    // An empty text or a lone sign has no digits left here and is no number.
    if (i == s.size()) return std::nullopt;
    qint64 n = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = int(c - u'0');
        // Checked before multiplying, so the next line cannot overflow: 9223372036854775807 is
        // still read, the same number ending in 8 is refused. The lowest qint64 is refused too, as
        // its digits are gathered as a positive number first.
        if (n > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        n = n * 10 + digit;
    }
    return negative ? -n : n;
}

// Empty pieces and pieces that are no number are dropped silently, so callers must look at the
// count: "2025-x-07" split at "-" gives two numbers.
QList<qint64> integers(const QString& text, QChar separator) {
    QList<qint64> out;
    for (const QString& piece : text.split(separator, Qt::SkipEmptyParts))
        if (const auto n = integer(piece)) out.push_back(*n);
    return out;
}

// Without this check a year of 4294967297 would be cut down to 1 by the int conversion in
// dayDate().
bool fitsInt(qint64 n) { return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max(); }

// Replaces an absent result by the fallback. Where absence itself matters, the decoders call
// tolerant() directly and keep the optional.
template <class T>
T lenient(json::ObjectReader& r, QLatin1StringView key, T fallback) {
    return r.tolerant<T>(key).value_or(std::move(fallback));
}

}  // namespace

// ---- Request --------------------------------------------------------------------

QString FindTimePlan::Request::localWorkStart() { return currentWorkHours().first; }

// Takes its own snapshot, so calling this after localWorkStart() may straddle a change; code that
// needs a matching pair uses currentWorkHours() once.
QString FindTimePlan::Request::localWorkEnd() { return currentWorkHours().second; }

void FindTimePlan::Request::useWorkHours(const AppSettings& settings) {
    // Negative times are raised to 0 and the end is cut to 1440 before the two are compared: -60
    // to 600 becomes 00:00 to 10:00, while 1500 to 2000 becomes 1500 against 1440 and is not
    // usable.
    const qint64 s = std::max<qint64>(settings.workStartMinutes, 0);
    const qint64 e = std::clamp<qint64>(settings.workEndMinutes, 0, 1440);
    const bool usable = s < e;
    // Pads both parts to two digits: 545 gives "09:05".
    const auto text = [](qint64 m) {
        return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    };
    QString start = text(usable ? s : 540);
    QString end = text(usable ? e : 1080);
    WorkHours& h = workHours();
    // The texts are ready before the lock is taken, so it is held only for the two moves.
    QMutexLocker locker(&h.lock);
    h.start = std::move(start);
    h.end = std::move(end);
}

FindTimePlan::Request FindTimePlan::Request::decode(json::ObjectReader& r) {
    // One snapshot, so a request never mixes an old start with a new end.
    auto [defaultStart, defaultEnd] = currentWorkHours();
    Request q;
    q.text = lenient<QString>(r, wirekeys::text, {});
    q.durationMinutes = lenient<int>(r, wirekeys::durationMinutes, 30);
    q.topic = r.tolerant<QString>("topic"_L1);
    // The form of the hours is not checked here: "9am" is kept as it stands, and time() would find
    // no number in it and take 09:00.
    q.workStart = lenient<QString>(r, wirekeys::workStart, std::move(defaultStart));
    q.workEnd = lenient<QString>(r, wirekeys::workEnd, std::move(defaultEnd));
    return q;
}

// ---- Person ---------------------------------------------------------------------

FindTimePlan::Person FindTimePlan::Person::decode(json::ObjectReader& r) {
    // No key is required, so an entry with neither name nor address is still a person, whose id()
    // and displayName() are empty.
    Person p;
    p.email = lenient<QString>(r, wirekeys::email, {});
    p.name = r.tolerant<QString>(wirekeys::name);
    p.domain = r.tolerant<QString>("domain"_L1);
    p.timeZone = r.tolerant<QString>(wirekeys::timeZone);
    p.isSelf = lenient<bool>(r, wirekeys::isSelf, false);
    p.availability = lenient<QString>(r, wirekeys::availability, u"unknown"_s);
    return p;
}

// Lower case makes two spellings of an address one person; people without an address share the
// empty id.
QString FindTimePlan::Person::id() const { return email.toLower(); }

QString FindTimePlan::Person::firstName() const {
    // A name made only of spaces has no words and falls through to the guess, whereas
    // displayName() shows it as given.
    if (name) {
        const QStringList words = name->split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty()) return words.first();
    }
    return nameGuess(email);
}

QString FindTimePlan::Person::displayName() const {
    if (name && !name->isEmpty()) return *name;
    return nameGuess(email);
}

// ---- strict parts ---------------------------------------------------------------

FindTimePlan::Summary FindTimePlan::Summary::decode(json::ObjectReader& r) {
    Summary s;
    s.title = r.required<QString>(wirekeys::title);
    s.detail = r.required<QString>(wirekeys::detail);
    return s;
}

FindTimePlan::Range FindTimePlan::Range::decode(json::ObjectReader& r) {
    Range range;
    // The order of start and end is not checked, so a reader of the ranges cannot count on it.
    range.start = r.required<QDateTime>(wirekeys::start);
    range.end = r.required<QDateTime>(wirekeys::end);
    return range;
}

FindTimePlan::Busy FindTimePlan::Busy::decode(json::ObjectReader& r) {
    Busy b;
    b.email = r.required<QString>(wirekeys::email);
    b.ranges = r.required<QList<Range>>(wirekeys::ranges);
    return b;
}

// ---- Slot and Draft -------------------------------------------------------------

FindTimePlan::Slot FindTimePlan::Slot::decode(json::ObjectReader& r) {
    Slot s;
    // The start doubles as the slot's id(), so two slots that begin at the same moment share an
    // id.
    s.start = r.required<QDateTime>(wirekeys::start);
    s.end = r.required<QDateTime>(wirekeys::end);
    s.label = lenient<QString>(r, wirekeys::label, {});
    s.reason = lenient<QString>(r, wirekeys::reason, {});
    s.best = lenient<bool>(r, wirekeys::best, false);
    return s;
}

FindTimePlan::Draft FindTimePlan::Draft::decode(json::ObjectReader& r) {
    Draft d;
    // These fallbacks overwrite the member defaults in the header, so a changed default must be
    // changed in both places.
    d.title = lenient<QString>(r, wirekeys::title, u"Meeting"_s);
    d.start = r.required<QDateTime>(wirekeys::start);
    d.end = r.required<QDateTime>(wirekeys::end);
    d.addMeet = lenient<bool>(r, wirekeys::addMeet, true);
    d.accountEmail = r.tolerant<QString>(wirekeys::accountEmail);
    d.calendarId = r.tolerant<QString>(wirekeys::calendarId);
    d.calendarName = r.tolerant<QString>(wirekeys::calendarName);
    // One element that is not a text makes the whole list unreadable.
    d.guests = lenient<QList<QString>>(r, wirekeys::guests, {});
    d.description = r.tolerant<QString>("description"_L1);
    d.agendaNote = r.tolerant<QString>("agendaNote"_L1);
    d.agendaUrl = r.tolerant<QString>("agendaUrl"_L1);
    return d;
}

// ---- the plan -------------------------------------------------------------------

FindTimePlan FindTimePlan::decode(json::ObjectReader& r) {
    // Every key is required, but each part decides how forgiving it is: a request object without a
    // text still reads, while a summary without a title fails the plan.
    FindTimePlan plan;
    plan.request = r.required<Request>(wirekeys::request);
    plan.people = r.required<QList<Person>>(wirekeys::people);
    plan.summary = r.required<Summary>(wirekeys::summary);
    plan.day = r.required<QString>(wirekeys::day);
    plan.busy = r.required<QList<Busy>>(wirekeys::busy);
    plan.slotList = r.required<QList<Slot>>(wirekeys::slotList);
    plan.draft = r.required<Draft>(wirekeys::draft);
    return plan;
}

// An entry that does not say isSelf counts as a guest, since the flag then reads as false.
QList<FindTimePlan::Person> FindTimePlan::guests() const {
    QList<Person> out;
    for (const Person& p : people)
        if (!p.isSelf) out.push_back(p);
    return out;
}

// Takes the part before the "@" and the first word in it. With nothing before the "@" the domain
// is used instead, so "@x.com" gives "X".
QString FindTimePlan::nameGuess(const QString& fromEmail) {
    const QStringList atPieces = fromEmail.split(u'@', Qt::SkipEmptyParts);
    const QString local = atPieces.isEmpty() ? fromEmail : atPieces.first();
    static const QRegularExpression wordBreaks(QStringLiteral("[._\\-+]"));
    const QStringList words = local.split(wordBreaks, Qt::SkipEmptyParts);
    const QString word = words.isEmpty() ? local : words.first();
    if (word.isEmpty()) return word;
    // Only the first character (as the user sees it) changes.
    const QString first = Characters::first(word);
    // The rest is cut by the length of the original character, as its upper case may be longer:
    // "ß" becomes "SS".
    return first.toUpper() + word.mid(first.size());
}

std::optional<QDateTime> FindTimePlan::dayDate(const QString& text) {
    const QList<qint64> n = integers(text, u'-');
    // Leading zeros and stray hyphens do not matter: "2025-7-1" and "-2025-07-01" name the same
    // day.
    if (n.size() != 3 || !fitsInt(n[0]) || !fitsInt(n[1]) || !fitsInt(n[2])) return std::nullopt;
    const QDate day{int(n[0]), int(n[1]), int(n[2])};
    // The calendar is taken now, so a time-zone change since the last call counts.
    const QDateTime start = Calendar::current().startOfDay(day);
    if (!start.isValid()) return std::nullopt;
    return start;
}

QDateTime FindTimePlan::time(const QString& text, const QDateTime& on) {
    const QList<qint64> n = integers(text, u':');
    // Positions are counted after unreadable pieces are dropped, so "x:30" is taken as hour 30 and
    // gives back `on`.
    const qint64 hour = n.isEmpty() ? 9 : n[0];
    const qint64 minute = n.size() < 2 ? 0 : n[1];
    const Calendar cal = Calendar::current();
    const QDate day = cal.day(on);
    // A working day may end at midnight, which useWorkHours() writes as "24:00".
    if (hour == 24 && minute == 0) {
        // This must come before the range check, which refuses hour 24. For a time on 3 March it
        // gives the midnight that begins 4 March.
        const QDateTime end = cal.startOfDay(day.addDays(1));
        return end.isValid() ? end : on;
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return on;
    const QDateTime t = cal.date(day, QTime(int(hour), int(minute)));
    return t.isValid() ? t : on;
}

std::optional<QString> FindTimePlan::firstEmail(const QString& in) {
    static const QRegularExpression address = [] {
        QRegularExpression re(QStringLiteral(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})"));
        re.optimize();
        return re;
    }();
    const QRegularExpressionMatch m = address.match(in);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(0);
}
