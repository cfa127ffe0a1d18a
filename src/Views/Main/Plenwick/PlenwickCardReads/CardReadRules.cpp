/*
 * Turns the state of a read, or a message's time and author, into the words the panel shows; the
 * caller passes in the current time, zone and locale, so the same arguments give the same text.
 */
#include "Views/Main/Plenwick/PlenwickCardReads/CardReadRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"

using namespace Qt::StringLiterals;

namespace cardreads {

QString buttonHelp(Read read, bool open) {
    if (read == Read::summary) return open ? u"Hide the summary"_s : u"Summarize this"_s;
    return open ? u"Hide the conversation"_s : u"Read the whole conversation"_s;
}

QString loadingText(Read read, PlenwickTriageSource source) {
    if (read == Read::summary) return u"Summarizing\u2026"_s;
    return source == PlenwickTriageSource::slack ? u"Reading the conversation\u2026"_s : u"Reading it\u2026"_s;
}

PlenwickTriageSource linkSource(PlenwickTriageSource thread, PlenwickTriageSource item) {
    return thread == PlenwickTriageSource::other ? item : thread;
}

QString messageAge(const QDateTime& at, const QDateTime& now, const QTimeZone& zone, const QLocale& locale) {
    const qint64 e = at.secsTo(now);
    // Integer division rounds down: 3599 seconds give "59m ago" and 43199 give "11h ago". A time
    // ahead of `now` makes e negative and so reads "now".
    if (e < 60) return u"now"_s;
    if (e < 3600) return QString::number(e / 60) + u"m ago"_s;
    if (e < 43200) return QString::number(e / 3600) + u"h ago"_s;
    // From 12 hours on, the calendar day in `zone` decides: at 20:00 a message from 07:00 shows
    // its clock time, but one from 23:00 the night before reads "Yesterday".
    const Calendar calendar(zone, Qt::Monday);
    const QDate day = calendar.day(at);
    const QDate today = calendar.day(now);
    if (day == today) return pk::plenwickTime(at, zone, locale);
    if (day == today.addDays(-1)) return u"Yesterday"_s;
    static const Fmt::DateFormatter dated(u"EEE, MMM d");
    return dated.string(at, locale, zone);
}

QString messageStamp(const QDateTime& at, const QTimeZone& zone, const QLocale& locale) {
    static const Fmt::DateFormatter stamp(u"MMM d, yyyy 'at' h:mm a");
    return stamp.string(at, locale, zone);
}

QString authorName(const QString& author, bool you) {
    if (you) return u"You"_s;
    return author.isEmpty() ? u"Someone"_s : author;
}

}  // namespace cardreads
