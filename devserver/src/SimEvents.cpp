/*
 * Reads events stored as JSON, expands repeating ones into single occurrences, and writes the
 * results in three output shapes. Times pass through span(), which turns the stored start and end
 * into UTC instants plus plain dates for all-day events; the window test, the expansion and two of
 * the output shapes rest on it. For a series, ruleOf() reads the repeat rule, expand() walks it
 * from the first day and hands spans to a callback, and occurrenceOf() turns a span back into an
 * event. The id built from an occurrence's original start ties it to a stored exception. The
 * functions keep no state between calls beyond constant lookup tables and patterns.
 */
#include "SimEvents.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace devserver::sim {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

constexpr int kMaxOccurrences = 1000;
// Counted from the series' first day and checked for any rule, also one with COUNT or UNTIL. Day
// 800 itself is still made.
constexpr int kOpenEndedDays = 800;

// The part of a repeat rule that expand() understands. With neither count nor until set, just the
// two limits above and the visitor end the series.
struct Rule {
    QString freq;
    int interval = 1;
    std::optional<int> count;
    std::optional<QDateTime> until;
    QList<int> byDay;  // 1 = Monday … 7 = Sunday
};

// Returns the first RRULE line with a frequency expand() can walk. Other recurrence lines, and
// keys not named below, are passed over without an error.
std::optional<Rule> ruleOf(const QJsonObject& event) {
    const QJsonArray list = event.value(s("recurrence")).toArray();
    for (const QJsonValue& v : list) {
        QString text = v.toString();
        if (!text.startsWith(s("RRULE:"))) continue;
        Rule rule;
        for (const QString& part : text.mid(6).split(u';', Qt::SkipEmptyParts)) {
            const QString key = part.section(u'=', 0, 0).toUpper();
            const QString value = part.section(u'=', 1);
            // INTERVAL is held at 1 or more because a step of 0 would make expand() produce the
            // same day again and again. COUNT may be 0, which makes a series without occurrences;
            // text that is not a number also reads as 0.
            if (key == s("FREQ")) rule.freq = value.toUpper();
            else if (key == s("INTERVAL")) rule.interval = std::max(1, value.toInt());
            else if (key == s("COUNT")) rule.count = std::max(0, value.toInt());
            else if (key == s("UNTIL")) {
                // The quoted Z is matched as a plain letter, so the parsed value carries local
                // time. Setting the zone afterwards keeps the digits and makes them mean UTC. A
                // bare date lasts to the end of that day: UNTIL=20240310 becomes
                // 2024-03-10T23:59:59Z.
                QDateTime until = QDateTime::fromString(value, s("yyyyMMdd'T'HHmmss'Z'"));
                if (until.isValid()) until.setTimeZone(QTimeZone::utc());
                else if (const QDate d = QDate::fromString(value, s("yyyyMMdd")); d.isValid())
                    until = QDateTime(d, QTime(23, 59, 59), QTimeZone::utc());
                if (until.isValid()) rule.until = until;
            } else if (key == s("BYDAY")) {
                static const QStringList names{s("MO"), s("TU"), s("WE"), s("TH"), s("FR"), s("SA"), s("SU")};
                for (const QString& d : value.split(u',', Qt::SkipEmptyParts)) {
                    // Taking the last two letters drops a leading number, so 1MO counts as MO.
                    // Names outside the list are ignored.
                    const qsizetype i = names.indexOf(d.right(2).toUpper());
                    if (i >= 0) rule.byDay.append(int(i) + 1);
                }
                // expand() makes a week's days in list order and returns at the first one past a
                // limit, so the days have to run from Monday to Sunday.
                std::sort(rule.byDay.begin(), rule.byDay.end());
            }
        }
        // A rule with another frequency, such as MONTHLY, is treated as absent, and occurrences()
        // then shows the event once, as it stands.
        if (rule.freq == s("DAILY") || rule.freq == s("WEEKLY")) return rule;
    }
    return std::nullopt;
}

// An occurrence must not carry the series' rule: occurrences() would expand it again if given one,
// and graphEvent() would call it a seriesMaster.
QJsonObject withoutSeriesKeys(QJsonObject o) {
    o.remove(s("recurrence"));
    return o;
}

bool isMeetingHost(const QString& host) {
    static const QStringList domains{s("meet.google.com"), s("zoom.us"),   s("teams.microsoft.com"),
                                     s("teams.live.com"),  s("webex.com"), s("whereby.com")};
    for (const QString& d : domains)
        if (host == d || host.endsWith(u'.' + d)) return true;
    return false;
}

// Copies the address and, where present, the display name, so other stored keys do not leak into
// the output. The self flag is added for the account's own address and otherwise left out.
QJsonObject person(const QJsonObject& p, const QString& account) {
    QJsonObject out{{s("email"), p.value(s("email"))}};
    if (p.contains(s("displayName"))) out.insert(s("displayName"), p.value(s("displayName")));
    if (p.value(s("email")).toString().compare(account, Qt::CaseInsensitive) == 0) out.insert(s("self"), true);
    return out;
}

}  // namespace

QString isoZ(const QDateTime& t) { return t.toUTC().toString(s("yyyy-MM-dd'T'HH:mm:ss'Z'")); }

// Returns a null QDateTime when the text does not fit the form or names an impossible date or
// time, such as 30 February. A fraction is accepted but dropped, and a text without a zone is read
// as UTC.
QDateTime parseRfc3339(const QString& text) {
    static const QRegularExpression form(
        s(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-]\d{2}:\d{2})?$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid()) return {};
    const QString zone = m.captured(8);
    int offset = 0;
    if (!zone.isEmpty() && zone != s("Z")) {
        // The zone has the fixed form +hh:mm, so hours sit at index 1 and minutes at index 4. For
        // 10:00:00+02:00 the offset is 7200 seconds, and subtracting it below gives 08:00:00Z.
        offset = (zone.mid(1, 2).toInt() * 60 + zone.mid(4, 2).toInt()) * 60;
        if (zone.startsWith(u'-')) offset = -offset;
    }
    return QDateTime(d, t, QTimeZone::utc()).addSecs(-offset);
}

QJsonObject timed(const QDateTime& t) { return {{s("dateTime"), isoZ(t)}}; }

QJsonObject day(QDate d) { return {{s("date"), d.toString(s("yyyy-MM-dd"))}}; }

namespace {

// A wall time in `zone`. One the clocks skip is read with the offset before
// the gap, as calendars do (00:30 on a day that begins at 01:00 is 01:30).
QDateTime atWall(QDate day, QTime time, const QTimeZone& zone) {
    const QDateTime direct(day, time, zone);
    if (direct.isValid()) return direct.toUTC();
    const QDateTime naive(day, time, QTimeZone::utc());
    // The wall time is first taken as if it were UTC, then shifted by the offset in force a day
    // earlier. If clocks go from UTC+2 to UTC+3 at 02:00, the skipped 02:30 becomes 00:30Z, which
    // is 03:30 on the new clock.
    return naive.addSecs(-zone.offsetFromUtc(naive.addDays(-1)));
}

}  // namespace

QTimeZone zoneOf(const QJsonObject& event) {
    const QTimeZone zone(event.value(s("timeZone")).toString().toUtf8());
    return zone.isValid() ? zone : QTimeZone::utc();
}

// A "date" key in the start decides that the event is all-day, and the end is then read in the
// same form. A start and end of mixed forms therefore give nothing.
std::optional<Span> span(const QJsonObject& event) {
    const QJsonObject start = event.value(s("start")).toObject();
    const QJsonObject end = event.value(s("end")).toObject();
    Span out;
    if (start.contains(s("date"))) {
        out.allDay = true;
        out.startDay = QDate::fromString(start.value(s("date")).toString(), s("yyyy-MM-dd"));
        out.endDay = QDate::fromString(end.value(s("date")).toString(), s("yyyy-MM-dd"));
        if (!out.startDay.isValid() || !out.endDay.isValid()) return std::nullopt;
        // An all-day event runs from midnight to midnight in its own zone, so its instants seldom
        // fall on midnight UTC. In a zone at UTC+2, 10 May starts at 22:00Z on 9 May. Code that
        // needs the date must use startDay and endDay, not the instants.
        const QTimeZone zone = zoneOf(event);
        out.start = atWall(out.startDay, QTime(0, 0), zone);
        out.end = atWall(out.endDay, QTime(0, 0), zone);
        return out;
    }
    out.start = parseRfc3339(start.value(s("dateTime")).toString());
    out.end = parseRfc3339(end.value(s("dateTime")).toString());
    if (!out.start.isValid() || !out.end.isValid()) return std::nullopt;
    return out;
}

// Must be given the start the rule made, not a moved one; otherwise an exception is no longer
// found under its id. The all-day form uses the plain date, so the zone's offset cannot shift it.
QString occurrenceId(const QString& seriesId, const Span& original) {
    if (original.allDay) return seriesId + u'_' + original.startDay.toString(s("yyyyMMdd"));
    return seriesId + u'_' + original.start.toUTC().toString(s("yyyyMMdd'T'HHmmss'Z'"));
}

namespace {

// Every occurrence the rule makes, in order, until `stop` says so.
template <class Visit>
void expand(const QJsonObject& series, const Rule& rule, const Span& first, Visit&& visit) {
    const QTimeZone zone = zoneOf(series);
    // The repeat keeps its wall time, not its UTC time. A 09:00 meeting in a zone at UTC+1 in
    // winter and UTC+2 in summer is made at 08:00Z and later at 07:00Z.
    const QDateTime localStart = first.start.toTimeZone(zone);
    const QDate d0 = first.allDay ? first.startDay : localStart.date();
    const QTime t0 = localStart.time();
    // Timed events keep their length in seconds, all-day ones their number of days. A one-day
    // event thus still ends at midnight on a day of 23 or 25 hours. For timed events the day count
    // is not used.
    const qint64 seconds = first.start.secsTo(first.end);
    const qint64 days = first.startDay.daysTo(first.endDay);
    QList<int> weekdays = rule.byDay;
    if (weekdays.isEmpty()) weekdays = {d0.dayOfWeek()};
    // Weekly steps count from the Monday of the first week, not from the start day. With
    // INTERVAL=2 and a start on Wednesday, a Monday in BYDAY therefore falls 12 days after the
    // start, not 5.
    const QDate weekStart = d0.addDays(-(d0.dayOfWeek() - 1));
    int made = 0;
    for (int step = 0; made < kMaxOccurrences; ++step) {
        QList<QDate> candidates;
        if (rule.freq == s("DAILY")) {
            candidates = {d0.addDays(qint64(step) * rule.interval)};
        } else {
            for (int wd : weekdays) candidates.append(weekStart.addDays(qint64(step) * 7 * rule.interval + wd - 1));
        }
        for (const QDate& d : candidates) {
            // Days of the first week before the start are skipped without being counted. A series
            // from a Wednesday with BYDAY=MO,WE and COUNT=3 gives Wednesday, Monday, Wednesday.
            if (d < d0) continue;
            if (d0.daysTo(d) > kOpenEndedDays) return;
            if (rule.count && made >= *rule.count) return;
            Span o;
            o.allDay = first.allDay;
            if (first.allDay) {
                o.startDay = d;
                o.endDay = d.addDays(days);
                o.start = atWall(o.startDay, QTime(0, 0), zone);
                o.end = atWall(o.endDay, QTime(0, 0), zone);
            } else {
                o.start = atWall(d, t0, zone);
                o.end = o.start.addSecs(seconds);
            }
            // UNTIL is inclusive: an occurrence that starts exactly then is still made.
            if (rule.until && o.start > *rule.until) return;
            // Counted before the visitor judges it, so occurrences outside the caller's window,
            // cancelled or replaced by an exception use up COUNT too.
            ++made;
            if (!visit(o)) return;
        }
    }
}

// Builds an occurrence as a copy of the series with its own id and times. The original start
// equals the start here, since the rule placed it; title, attendees and the other keys come from
// the series unchanged.
QJsonObject occurrenceOf(const QJsonObject& series, const Span& o) {
    QJsonObject e = withoutSeriesKeys(series);
    const QString seriesId = series.value(s("id")).toString();
    e.insert(s("id"), occurrenceId(seriesId, o));
    e.insert(s("recurringEventId"), seriesId);
    e.insert(s("originalStartTime"), o.allDay ? day(o.startDay) : timed(o.start));
    e.insert(s("start"), o.allDay ? day(o.startDay) : timed(o.start));
    e.insert(s("end"), o.allDay ? day(o.endDay) : timed(o.end));
    return e;
}

}  // namespace

std::vector<QJsonObject> occurrences(const QJsonObject& event, const QHash<QString, QJsonObject>& exceptions,
                                     const QDateTime& from, const QDateTime& to, bool withCancelled) {
    std::vector<QJsonObject> out;
    const std::optional<Span> first = span(event);
    if (!first) return out;
    // Both ends are strict: an event that ends exactly at `from` or starts exactly at `to` is
    // outside. An event whose times cannot be read does not overlap, so it is dropped even when
    // cancelled ones are asked for.
    const auto overlaps = [&](const QJsonObject& e) {
        const std::optional<Span> sp = span(e);
        return sp && sp->start < to && sp->end > from;
    };
    const std::optional<Rule> rule = ruleOf(event);
    if (!rule) {
        if (overlaps(event) && (withCancelled || event.value(s("status")).toString() != s("cancelled")))
            out.push_back(event);
        return out;
    }
    expand(event, *rule, *first, [&](const Span& o) {
        // Occurrences come in order of start, so a timed one at or after `to` ends the walk.
        if (o.start >= to && !o.allDay) return false;
        const QString id = occurrenceId(event.value(s("id")).toString(), o);
        const auto exception = exceptions.constFind(id);
        // The id comes from the original start, but the window test below uses the exception's own
        // times. An occurrence moved out of the window disappears, and one cancelled by its
        // exception is left out unless asked for.
        const QJsonObject e = exception != exceptions.cend() ? *exception : occurrenceOf(event, o);
        if (overlaps(e) && (withCancelled || e.value(s("status")).toString() != s("cancelled"))) out.push_back(e);
        // Timed occurrences have already stopped at `to`, so this bound matters for all-day ones.
        // They go on until one starts two days or more after `to`; the overlap test still keeps
        // those outside the window out.
        return o.start < to.addDays(2);
    });
    return out;
}

// Walks the series from its start and compares ids rather than parsing the date out of the id, so
// an id the rule does not produce gives nothing. An event without a usable rule or readable times
// gives nothing either.
std::optional<QJsonObject> occurrence(const QJsonObject& series, const QString& id) {
    const std::optional<Rule> rule = ruleOf(series);
    const std::optional<Span> first = span(series);
    if (!rule || !first) return std::nullopt;
    std::optional<QJsonObject> found;
    expand(series, *rule, *first, [&](const Span& o) {
        if (occurrenceId(series.value(s("id")).toString(), o) == id) {
            found = occurrenceOf(series, o);
            return false;
        }
        return true;
    });
    return found;
}

// The first match wins if an address is listed twice. The index refers to the stored attendees
// array and is valid only while that array is unchanged.
qsizetype attendeeIndex(const QJsonObject& event, const QString& email) {
    const QJsonArray list = event.value(s("attendees")).toArray();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).toObject().value(s("email")).toString().compare(email, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Someone who is not on the attendee list has not declined.
bool declined(const QJsonObject& event, const QString& email) {
    const qsizetype i = attendeeIndex(event, email);
    return i >= 0 && event.value(s("attendees")).toArray().at(i).toObject().value(s("responseStatus")).toString() ==
                         s("declined");
}

QString meetingLinkOf(const QJsonObject& event) {
    const QString own = event.value(s("meetingLink")).toString();
    // The event's own link is returned without the host check that links found in text must pass.
    if (!own.isEmpty()) return own;
    static const QRegularExpression link(s(R"(https?://[^\s<>"']+)"));
    // Location is searched before description, so a link there wins even if the description has
    // one too.
    for (const char* key : {"location", "description"}) {
        QRegularExpressionMatchIterator it = link.globalMatch(event.value(QLatin1String(key)).toString());
        while (it.hasNext()) {
            QString text = it.next().captured();
            while (!text.isEmpty() && QStringLiteral(".,;)").contains(text.back())) text.chop(1);
            const QUrl url(text, QUrl::StrictMode);
            if (url.isValid() && isMeetingHost(url.host().toLower())) return text;
        }
    }
    return {};
}

// ---- Google's face ------------------------------------------------------------------------------

QJsonObject googleItem(const QJsonObject& event, const QString& account, const QString& base) {
    const QString id = event.value(s("id")).toString();
    QJsonObject item{
        {s("kind"), s("calendar#event")},
        {s("etag"), u'"' + QString::number(event.value(s("updated")).toInteger()) + u'"'},
        {s("id"), id},
        {s("status"), event.value(s("status")).toString(s("confirmed"))},
        {s("htmlLink"),
         base + s("/_sim/google/calendar/event?eid=") + QString::fromLatin1(QUrl::toPercentEncoding(id))},
        {s("created"), isoZ(QDateTime::fromSecsSinceEpoch(event.value(s("created")).toInteger(), QTimeZone::utc()))},
        {s("updated"), isoZ(QDateTime::fromSecsSinceEpoch(event.value(s("updated")).toInteger(), QTimeZone::utc()))},
        {s("eventType"), event.value(s("eventType")).toString(s("default"))}};
    for (const char* key : {"summary", "description", "location", "colorId", "transparency", "visibility", "recurrence",
                            "recurringEventId", "reminders"})
        if (event.contains(QLatin1String(key))) item.insert(QLatin1String(key), event.value(QLatin1String(key)));
    const QString zone = event.value(s("timeZone")).toString();
    for (const char* key : {"start", "end", "originalStartTime"}) {
        if (!event.contains(QLatin1String(key))) continue;
        QJsonObject t = event.value(QLatin1String(key)).toObject();
        // The zone goes beside the stored time and does not convert it: a dateTime stays in UTC
        // with its Z. `t` is a copy, so the stored event is not touched.
        if (!zone.isEmpty()) t.insert(s("timeZone"), zone);
        item.insert(QLatin1String(key), t);
    }
    item.insert(s("organizer"), person(event.value(s("organizer")).toObject(), account));
    // Without a creator of its own, the event shows its organizer as creator.
    const QJsonObject creator =
        event.contains(s("creator")) ? event.value(s("creator")).toObject() : event.value(s("organizer")).toObject();
    item.insert(s("creator"), person(creator, account));
    if (event.contains(s("attendees"))) {
        QJsonArray list;
        for (const QJsonValue& v : event.value(s("attendees")).toArray()) {
            QJsonObject a = v.toObject();
            if (a.value(s("email")).toString().compare(account, Qt::CaseInsensitive) == 0) a.insert(s("self"), true);
            // An attendee stored without an answer is shown as not having answered yet.
            if (!a.contains(s("responseStatus"))) a.insert(s("responseStatus"), s("needsAction"));
            list.append(a);
        }
        item.insert(s("attendees"), list);
    }
    // Takes just the stored link; links in the location or description are not looked for here,
    // unlike in graphEvent() and feedEvent().
    const QString link = event.value(s("meetingLink")).toString();
    if (!link.isEmpty()) {
        if (QUrl(link).host() == s("meet.google.com")) item.insert(s("hangoutLink"), link);
        item.insert(
            s("conferenceData"),
            QJsonObject{
                {s("entryPoints"), QJsonArray{QJsonObject{{s("entryPointType"), s("video")},
                                                          {s("uri"), link},
                                                          {s("label"), QUrl(link).host() + QUrl(link).path()}}}},
                {s("conferenceSolution"),
                 QJsonObject{{s("key"), QJsonObject{{s("type"), s("hangoutsMeet")}}}, {s("name"), s("Google Meet")}}},
                {s("conferenceId"), QUrl(link).path().mid(1)}});
    }
    if (event.contains(s("private")))
        item.insert(s("extendedProperties"), QJsonObject{{s("private"), event.value(s("private"))}});
    return item;
}

// ---- Graph's face ---------------------------------------------------------------------------------

QString graphResponse(const QString& googleResponse) {
    if (googleResponse == s("accepted")) return s("accepted");
    if (googleResponse == s("tentative")) return s("tentativelyAccepted");
    if (googleResponse == s("declined")) return s("declined");
    return s("none");
}

// The seven zeros are fixed text, so parts of a second are lost. There is no Z because
// graphEvent() names the zone in a separate timeZone field.
QString graphTime(const QDateTime& t) { return t.toUTC().toString(s("yyyy-MM-dd'T'HH:mm:ss'.0000000'")); }

QJsonObject graphEvent(const QJsonObject& event, const QString& account, const QString& base) {
    const QString id = event.value(s("id")).toString();
    const std::optional<Span> sp = span(event);
    const QString link = meetingLinkOf(event);
    const QJsonObject organizer = event.value(s("organizer")).toObject();
    const bool iOrganize = organizer.value(s("email")).toString().compare(account, Qt::CaseInsensitive) == 0;
    QJsonArray attendees;
    // An organizer's own response stays "organizer" even if the account is also listed as an
    // attendee with an answer; the loop changes it just for accounts that do not organize.
    QString mine = iOrganize ? s("organizer") : s("none");
    for (const QJsonValue& v : event.value(s("attendees")).toArray()) {
        const QJsonObject a = v.toObject();
        const QString email = a.value(s("email")).toString();
        // A room or device flagged as a resource is a resource even if it is also marked optional.
        const QString type = a.value(s("resource")).toBool()   ? s("resource")
                             : a.value(s("optional")).toBool() ? s("optional")
                                                               : s("required");
        const QString response = graphResponse(a.value(s("responseStatus")).toString());
        if (email.compare(account, Qt::CaseInsensitive) == 0 && !iOrganize) mine = response;
        attendees.append(
            QJsonObject{{s("type"), type},
                        {s("status"), QJsonObject{{s("response"), response}, {s("time"), s("0001-01-01T00:00:00Z")}}},
                        {s("emailAddress"),
                         QJsonObject{{s("name"), a.value(s("displayName")).toString(email)}, {s("address"), email}}}});
    }
    // The rule is checked first, so an event with a recurrence is the master whatever else it
    // holds. Made occurrences have lost that key and get their type from recurringEventId.
    const QString type = event.contains(s("recurrence"))         ? s("seriesMaster")
                         : event.contains(s("recurringEventId")) ? s("occurrence")
                                                                 : s("singleInstance");
    // If the times cannot be read, the event is still written, with empty dateTime strings. An
    // absent meeting or series master is written as an explicit null instead of leaving the key
    // out.
    QJsonObject out{
        {s("id"), id},
        {s("createdDateTime"),
         isoZ(QDateTime::fromSecsSinceEpoch(event.value(s("created")).toInteger(), QTimeZone::utc()))},
        {s("lastModifiedDateTime"),
         isoZ(QDateTime::fromSecsSinceEpoch(event.value(s("updated")).toInteger(), QTimeZone::utc()))},
        {s("subject"), event.value(s("summary")).toString()},
        {s("bodyPreview"), event.value(s("description")).toString().left(255)},
        {s("body"),
         QJsonObject{{s("contentType"), s("text")}, {s("content"), event.value(s("description")).toString()}}},
        {s("start"), QJsonObject{{s("dateTime"), sp ? graphTime(sp->start) : QString()}, {s("timeZone"), s("UTC")}}},
        {s("end"), QJsonObject{{s("dateTime"), sp ? graphTime(sp->end) : QString()}, {s("timeZone"), s("UTC")}}},
        {s("isAllDay"), sp && sp->allDay},
        {s("isCancelled"), event.value(s("status")).toString() == s("cancelled")},
        {s("isOrganizer"), iOrganize},
        {s("location"), QJsonObject{{s("displayName"), event.value(s("location")).toString()}}},
        {s("webLink"), base + s("/_sim/graph/owa?ItemID=") + QString::fromLatin1(QUrl::toPercentEncoding(id))},
        {s("isOnlineMeeting"), !link.isEmpty()},
        {s("onlineMeetingProvider"), link.isEmpty() ? s("unknown") : s("teamsForBusiness")},
        {s("onlineMeeting"),
         link.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonObject{{s("joinUrl"), link}})},
        {s("organizer"),
         QJsonObject{{s("emailAddress"),
                      QJsonObject{{s("name"),
                                   organizer.value(s("displayName")).toString(organizer.value(s("email")).toString())},
                                  {s("address"), organizer.value(s("email"))}}}}},
        {s("attendees"), attendees},
        {s("responseStatus"), QJsonObject{{s("response"), mine}, {s("time"), s("0001-01-01T00:00:00Z")}}},
        {s("seriesMasterId"),
         event.contains(s("recurringEventId")) ? event.value(s("recurringEventId")) : QJsonValue(QJsonValue::Null)},
        {s("type"), type},
        {s("showAs"), event.value(s("transparency")).toString() == s("transparent") ? s("free") : s("busy")},
        {s("sensitivity"), event.value(s("visibility")).toString() == s("private") ? s("private") : s("normal")},
        {s("isReminderOn"), !event.value(s("reminders")).toObject().contains(s("useDefault")) ||
                                event.value(s("reminders")).toObject().value(s("useDefault")).toBool()}};
    return out;
}

// ---- the feed -----------------------------------------------------------------------------------------

QJsonObject feedEvent(const QJsonObject& event, const CalendarInfo& calendar, const QString& account,
                      const QString& provider, const QString& base) {
    static const QHash<QString, QString> eventColors{
        {s("1"), s("#7986CB")}, {s("2"), s("#33B679")},  {s("3"), s("#8E24AA")}, {s("4"), s("#E67C73")},
        {s("5"), s("#F6BF26")}, {s("6"), s("#F4511E")},  {s("7"), s("#039BE5")}, {s("8"), s("#616161")},
        {s("9"), s("#3F51B5")}, {s("10"), s("#0B8043")}, {s("11"), s("#D50000")}};
    const std::optional<Span> sp = span(event);
    const QString eventId = event.value(s("id")).toString();
    // Serves two sources: entries of the attendee list, and the event's organizer object, marked
    // by organizerEntry. An organizer without a stored answer counts as accepted, an attendee
    // without one as needsAction.
    const auto attendeeOf = [&](const QJsonObject& a, bool organizerEntry) {
        const QString email = a.value(s("email")).toString();
        QJsonObject o{{s("email"), email},
                      {s("responseStatus"), organizerEntry && !a.contains(s("responseStatus"))
                                                ? s("accepted")
                                                : a.value(s("responseStatus")).toString(s("needsAction"))},
                      {s("isSelf"), email.compare(account, Qt::CaseInsensitive) == 0},
                      {s("isOrganizer"), organizerEntry || a.value(s("organizer")).toBool()},
                      {s("isOptional"), a.value(s("optional")).toBool()},
                      {s("isResource"), a.value(s("resource")).toBool()}};
        if (a.contains(s("displayName"))) o.insert(s("name"), a.value(s("displayName")));
        return o;
    };
    QJsonArray attendees;
    // Undefined means "not found yet", so the first matching attendee wins, and a value still
    // undefined at the end leaves its key out of the output.
    QJsonValue myResponse(QJsonValue::Undefined);
    QJsonValue organizer(QJsonValue::Undefined);
    for (const QJsonValue& v : event.value(s("attendees")).toArray()) {
        const QJsonObject a = attendeeOf(v.toObject(), false);
        if (a.value(s("isSelf")).toBool() && myResponse.isUndefined()) myResponse = a.value(s("responseStatus"));
        if (a.value(s("isOrganizer")).toBool() && organizer.isUndefined()) organizer = a;
        attendees.append(a);
    }
    const QJsonObject organizerObject = event.value(s("organizer")).toObject();
    // Used when no attendee is flagged as organizer. This entry is not added to the attendee list,
    // so attendeeCount does not include it.
    if (organizer.isUndefined() && organizerObject.contains(s("email"))) organizer = attendeeOf(organizerObject, true);

    // The id joins account, calendar and event, so the same event in two calendars gets two ids.
    // All-day times are written as midnight UTC of the plain date, not as the span's instants: 10
    // May in a zone at UTC+2 is 2024-05-10T00:00:00Z here, while its span starts at 22:00Z the day
    // before.
    QJsonObject out{
        {s("id"), account + u'|' + calendar.id + u'|' + eventId},
        {s("eventId"), eventId},
        {s("accountEmail"), account},
        {s("calendarId"), calendar.id},
        {s("title"),
         event.value(s("summary")).toString().isEmpty() ? s("(No title)") : event.value(s("summary")).toString()},
        {s("start"), sp ? (sp->allDay ? isoZ(QDateTime(sp->startDay, QTime(0, 0), QTimeZone::utc())) : isoZ(sp->start))
                        : QString()},
        {s("end"),
         sp ? (sp->allDay ? isoZ(QDateTime(sp->endDay, QTime(0, 0), QTimeZone::utc())) : isoZ(sp->end)) : QString()},
        {s("isAllDay"), sp && sp->allDay},
        {s("colorHex"), calendar.colorHex},
        {s("status"), event.value(s("status")).toString(s("confirmed"))},
        {s("attendeeCount"), attendees.size()},
        {s("attendees"), attendees},
        {s("calendarProvider"), provider}};
    if (sp && sp->allDay) {
        // The end date stays exclusive: an event on 10 May alone has endDate 11 May.
        out.insert(s("startDate"), sp->startDay.toString(s("yyyy-MM-dd")));
        out.insert(s("endDate"), sp->endDay.toString(s("yyyy-MM-dd")));
    }
    if (event.contains(s("location"))) out.insert(s("location"), event.value(s("location")));
    if (event.contains(s("description"))) out.insert(s("descriptionText"), event.value(s("description")));
    out.insert(s("htmlLink"), provider == s("microsoft") ? base + s("/_sim/graph/owa?ItemID=") +
                                                               QString::fromLatin1(QUrl::toPercentEncoding(eventId))
                                                         : base + s("/_sim/google/calendar/event?eid=") +
                                                               QString::fromLatin1(QUrl::toPercentEncoding(eventId)));
    if (const QString link = meetingLinkOf(event); !link.isEmpty()) out.insert(s("meetingURL"), link);
    if (!myResponse.isUndefined()) out.insert(s("myResponse"), myResponse);
    if (!organizer.isUndefined()) out.insert(s("organizer"), organizer);
    // The creator's address falls back to the organizer's; with neither object to take it from,
    // the key is left out.
    if (organizerObject.contains(s("email")) || event.contains(s("creator")))
        out.insert(s("creatorEmail"), event.value(s("creator"))
                                          .toObject()
                                          .value(s("email"))
                                          .toString(organizerObject.value(s("email")).toString()));
    if (event.contains(s("recurringEventId"))) out.insert(s("seriesId"), event.value(s("recurringEventId")));
    // An unknown or missing colour id looks up an empty string, which adds no key. The calendar's
    // own colour stays in colorHex either way.
    if (const QString color = eventColors.value(event.value(s("colorId")).toString()); !color.isEmpty())
        out.insert(s("eventColorHex"), color);
    return out;
}

}  // namespace devserver::sim
