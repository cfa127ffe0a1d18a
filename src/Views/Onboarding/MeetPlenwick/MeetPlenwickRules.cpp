/*
 * Works out the facts of one day and words the scripted assistant's lines from them. dayFacts()
 * sorts the meetings, picks the one to mention and walks forward to a free stretch; the DayFacts
 * it returns then words itself through timeText() and slotText(), using the zone and locale stored
 * in it. The current time comes in as an argument, so a caller decides which moment is described.
 * The remaining replies and card texts are fixed, apart from appliedDetail().
 */
#include "Views/Onboarding/MeetPlenwick/MeetPlenwickRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace onboarding::meet {

namespace {

// The shortest gap that counts as free, in seconds. It matches the 30 minutes that focusAnswer()
// and appliedDetail() quote, so a found stretch is long enough for both.
constexpr qint64 kStretchSecs = 1800;

}  // namespace

QStringList allPrompts() {
    return {QString::fromUtf16(kDayPrompt), QString::fromUtf16(kFocusPrompt), QString::fromUtf16(kSamPrompt)};
}

QStringList prompts(const QStringList& used) {
    QStringList out;
    for (const QString& p : allPrompts())
        if (!used.contains(p)) out << p;
    return out;
}

QString DayFacts::timeText(const QDateTime& t) const { return Fmt::time().string(t, locale, zone); }

QString DayFacts::slotText(int minutes) const {
    const QDateTime end = std::min(slotStart.addSecs(qint64(minutes) * 60), slotEnd);
    return timeText(slotStart) + u" \u2013 "_s + timeText(end);
}

QString DayFacts::focusAnswer() const {
    QString text = u"Found one \u2014 "_s + slotText(30) + u" is clear"_s;
    if (before) text += u", right after "_s + *before;
    return text + u". I\u2019ve held it."_s;
}

QString DayFacts::overview() const {
    // Stands for a day without meetings, since dayFacts() fills `first` whenever its list has an
    // entry.
    if (!first)
        return u"Nothing on your calendar today yet \u2014 once it syncs I\u2019ll walk you through it. "
               u"Your clearest stretch starts at "_s +
               timeText(slotStart) + u"."_s;
    const QString count = meetings == 1 ? u"1 meeting"_s : QString::number(meetings) + u" meetings"_s;
    return count + u", starting with "_s + first->title + u" at "_s + first->time +
           u". Your next clear stretch starts at "_s + timeText(slotStart) +
           u" \u2014 a good spot for anything that needs real focus."_s;
}

DayFacts dayFacts(QList<Meeting> meetings, const QDateTime& now, const QTimeZone& zone, const QLocale& locale) {
    const Calendar cal(zone, Qt::Monday);
    // The gap search below relies on ascending starts: once a gap before one meeting is found, no
    // later entry can begin inside it.
    std::stable_sort(meetings.begin(), meetings.end(),
                     [](const Meeting& a, const Meeting& b) { return a.start < b.start; });
    DayFacts facts;
    facts.zone = zone;
    facts.locale = locale;

    const QDate day = cal.day(now);
    const QDateTime workStart = cal.date(day, QTime(9, 0));
    const QDateTime workEnd = cal.date(day, QTime(18, 0));
    // Now to the nearest half hour, halves up, on the wall clock; never before work starts.
    const int minute = cal.minutesSinceMidnight(now);
    // Integer division does the rounding: 9:44 is minute 584, and 599 / 30 · 30 = 570, or 9:30;
    // 9:45 gives 600, or 10:00.
    const QDateTime rounded = cal.dateAtMinute((minute + 15) / 30 * 30, now);
    const QDateTime cursor = std::max(rounded, workStart);

    facts.meetings = int(meetings.size());
    if (!meetings.isEmpty()) {
        // The end is compared, so a meeting already under way still qualifies.
        auto pick = std::find_if(meetings.cbegin(), meetings.cend(), [&now](const Meeting& m) { return m.end > now; });
        const Meeting& m = pick != meetings.cend() ? *pick : meetings.first();
        facts.first = DayFacts::First{m.title.isEmpty() ? u"your first meeting"_s : m.title, facts.timeText(m.start)};
    }

    // `scan` is the earliest moment not yet known to be taken. From 9:00, with meetings 9:15–10:00
    // and 11:00–12:00, the first gap is only 15 minutes, so `scan` moves to 10:00 and the stretch
    // becomes 10:00–11:00.
    QDateTime scan = cursor;
    std::optional<QString> before;
    std::optional<std::pair<QDateTime, QDateTime>> stretch;
    for (const Meeting& m : meetings) {
        // A meeting that ends within an earlier, longer one is passed over here, which leaves
        // `before` naming the longer one.
        if (m.end <= scan || m.start >= workEnd) continue;
        if (scan.secsTo(m.start) >= kStretchSecs) {
            stretch = {scan, m.start};
            break;
        }
        scan = std::max(scan, m.end);
        // An untitled meeting clears the earlier title, which no longer borders the gap.
        before = m.title.isEmpty() ? std::nullopt : std::optional<QString>(m.title);
    }
    // The rest of the working day is the last candidate. If a meeting ran past 18:00 the
    // difference is negative and fails the test.
    if (!stretch && scan.secsTo(workEnd) >= kStretchSecs) stretch = {scan, workEnd};

    if (stretch) {
        facts.slotStart = stretch->first;
        facts.slotEnd = stretch->second;
        if (facts.slotStart != cursor) facts.before = before;
    } else {
        // Without room today the slot is the next day's 9:00–9:30, so the texts still have valid
        // times to quote.
        facts.slotStart = cal.date(day.addDays(1), QTime(9, 0));
        facts.slotEnd = facts.slotStart.addSecs(kStretchSecs);
    }
    return facts;
}

QString fallbackReply() {
    return u"This demo only knows a few tricks \u2014 try one of the suggestions. Once your day is open, ask me anything."_s;
}

QString samReply() { return u"Here\u2019s a draft. I\u2019ll post it to Slack once you approve."_s; }

QString samDraft() { return u"Thanks Sam \u2014 Thursday at 2 works for me. I\u2019ll send an invite."_s; }

QString samChannel() { return u"Reply to Sam in #design"_s; }

QString appliedTitle() { return u"Added to your calendar"_s; }

QString appliedDetail(const DayFacts& facts) {
    return u"Hold "_s + facts.slotText(30) + u" for focus \u00b7 just for you"_s;
}

}  // namespace onboarding::meet
