/*
 * Builds the wording and time choices around a Slack reply's send time out of plain values: an
 * instant, the zone and locale to show it in, and the current moment. Nearly all the texts go
 * through one shared clock format, and days are compared as calendar days of a given zone, not as
 * spans of 24 hours. A menu item stores no time of its own; the time is worked out when the item
 * is chosen, from the moment passed in then. Times read back from a result or payload are
 * optional, and an unreadable one counts as absent.
 */
#include "Views/Main/Plenwick/PlenwickComponents/SlackReachRules.h"

#include "Models/PlenwickPayload.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace slackreach {

namespace {

using Recipient = PlenwickAction::SlackRecipient;

const Fmt::DateFormatter& clockFormat() {
    static const Fmt::DateFormatter f(u"h:mm a");
    return f;
}

Calendar calendarIn(const QTimeZone& zone) { return Calendar(zone, Qt::Monday); }

// How far ahead a time must lie to count as scheduled rather than due.
constexpr qint64 kScheduledLeadMs = 15'000;

}  // namespace

QString slackWhen(const QDateTime& date, const Here& here) {
    const Calendar calendar = calendarIn(here.zone);
    const QDate day = calendar.day(date);
    const QDate today = calendar.day(here.now);
    QString when;
    if (day == today) {
        when = u"Today"_s;
    } else if (day == today.addDays(1)) {
        when = u"Tomorrow"_s;
    } else {
        static const Fmt::DateFormatter weekday(u"EEE");
        static const Fmt::DateFormatter dated(u"EEE, MMM d");
        // 518,400 s is six days. On Monday at 10:00, Sunday 9:00 is 514,800 s ahead and reads "Sun
        // 9:00 AM", while Sunday 10:00 reaches the limit and gets the date too. A past time gives
        // a negative count and so takes the short form.
        const bool soon = here.now.secsTo(date) < 518'400;
        when = (soon ? weekday : dated).string(date, here.locale, here.zone);
    }
    return when + u' ' + clockFormat().string(date, here.locale, here.zone);
}

QString slackTheirTime(const QDateTime& date, const QTimeZone& zone, const Here& here) {
    const QString time = clockFormat().string(date, here.locale, zone);
    // Both days come from the same instant, so they differ only when midnight lies between the two
    // wall clocks.
    if (calendarIn(zone).day(date) == calendarIn(here.zone).day(date)) return time;
    static const Fmt::DateFormatter weekday(u"EEE");
    return time + u' ' + weekday.string(date, here.locale, zone);
}

QDateTime slackTomorrowNine(const QTimeZone& zone, const QDateTime& now) {
    const Calendar calendar = calendarIn(zone);
    // Tomorrow is counted in `zone`. Monday 20:00 in New York (UTC-5) is already Tuesday 10:00 in
    // Tokyo, so Tokyo's nine is Wednesday there, which is Tuesday 19:00 in New York.
    const QDate tomorrow = calendar.day(now).addDays(1);
    const QDateTime nine = calendar.date(tomorrow, QTime(9, 0));
    if (nine.isValid()) return nine;
    // Without a valid nine the day's start stands in, and `now` after that, so a caller with a
    // valid `now` gets a valid time.
    const QDateTime start = calendar.startOfDay(tomorrow);
    return start.isValid() ? start : now;
}

QList<Recipient> away(const QList<Recipient>& recipients, const QDateTime& reference, const QTimeZone& mine) {
    QList<Recipient> out;
    // Offsets are compared, not zone ids, and at `reference` because they move with the season:
    // Denver and Phoenix agree in winter but are an hour apart in summer.
    const int myOffset = mine.offsetFromUtc(reference);
    for (const Recipient& r : recipients)
        if (r.timeZone && r.timeZone->isValid() && r.timeZone->offsetFromUtc(reference) != myOffset) out.append(r);
    return out;
}

QList<MenuItem> menuItems(const QList<Recipient>& away, const Here& here) {
    using W = MenuItem::What;
    QList<MenuItem> items{
        {W::now, u"Now"_s, std::nullopt},
        {W::inAnHour, u"In 1 hour"_s, std::nullopt},
        {W::tomorrowHere,
         u"Tomorrow "_s + clockFormat().string(slackTomorrowNine(here.zone, here.now), here.locale, here.zone),
         std::nullopt},
    };
    QList<QTimeZone> zones;
    for (const Recipient& r : away)
        if (r.timeZone && !zones.contains(*r.timeZone)) zones.append(*r.timeZone);
    // Sorting by id keeps the items in the same order however the recipients are listed.
    std::sort(zones.begin(), zones.end(), [](const QTimeZone& a, const QTimeZone& b) { return a.id() < b.id(); });
    for (const QTimeZone& zone : std::as_const(zones)) {
        QStringList names;
        // Recipients who share a zone share one item, named in recipient order. A missing zone
        // equals no zone and adds no name.
        for (const Recipient& r : away)
            if (r.timeZone == zone) names << r.firstName();
        const QDateTime nine = slackTomorrowNine(zone, here.now);
        items.append({W::tomorrowThere,
                      u"Tomorrow 9:00 AM "_s + names.join(u", "_s) + u"'s time ("_s +
                          clockFormat().string(nine, here.locale, here.zone) + u" yours)"_s,
                      zone});
    }
    items.append({W::custom, u"Custom\u2026"_s, std::nullopt});
    return items;
}

std::optional<QDateTime> chosenTime(const MenuItem& item, const Here& here) {
    using W = MenuItem::What;
    switch (item.what) {
    case W::now:
    // Both give no time, so a caller has to tell them apart by `item.what`.
    case W::custom: return std::nullopt;
    case W::inAnHour: return here.now.addSecs(3600);
    case W::tomorrowHere: return slackTomorrowNine(here.zone, here.now);
    case W::tomorrowThere: return item.zone ? std::optional(slackTomorrowNine(*item.zone, here.now)) : std::nullopt;
    }
    return std::nullopt;
}

Label menuLabel(const std::optional<QDateTime>& sendAt, const Here& here) {
    // The lead must be exceeded: 15,000 ms ahead is not yet scheduled, 15,001 ms is.
    if (sendAt && here.now.msecsTo(*sendAt) > kScheduledLeadMs)
        return {u"clock"_s, u"Sends "_s + slackWhen(*sendAt, here), true};
    return {u"paperplane"_s, sendAt ? u"Sends now \u2014 its time has passed"_s : u"Sends now"_s, false};
}

std::optional<QDateTime> scheduledFor(const std::optional<PlenwickJSON>& result) {
    if (!result) return std::nullopt;
    const std::optional<QString> text = pjson::string(pjson::member(*result, u"scheduledFor"));
    if (!text) return std::nullopt;
    const QDateTime date = PlenwickWire::date(*text);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QString> doneText(const std::optional<PlenwickJSON>& result, const Here& here) {
    if (!result) return std::nullopt;
    // Tested first, so a result that also has a "scheduledFor" still reads as sent right away.
    if (pjson::string(pjson::member(*result, u"sentNow")) == u"true"_s)
        return u"Sent right away \u2014 its time had passed"_s;
    const std::optional<QDateTime> at = scheduledFor(result);
    if (!at) return std::nullopt;
    return (*at > here.now ? u"Sends "_s : u"Sent "_s) + slackWhen(*at, here);
}

std::optional<QDateTime> ownSendAt(const PlenwickAction& action) {
    using S = PlenwickAction::Status;
    // Once the reply is handled, the payload's time is not used, even when the result has none.
    if (action.status == S::applied || action.status == S::accepted || action.status == S::failed)
        return scheduledFor(action.result);
    return payload::replySlackAsGiven(action.payload).sendAt;
}

RecipientLine recipientLine(const Recipient& recipient, const std::optional<QDateTime>& sendAt, const Here& here) {
    if (!recipient.timeZone) return {};
    if (sendAt)
        return {recipient.firstName() + u" will get this at "_s, slackTheirTime(*sendAt, *recipient.timeZone, here),
                u" their time"_s};
    return {u"It's "_s, slackTheirTime(here.now, *recipient.timeZone, here),
            u" for "_s + recipient.firstName() + u" right now"_s};
}

Range customRange(const QDateTime& builtAt) { return {builtAt.addSecs(60), builtAt.addSecs(10'368'000)}; }

QDateTime clampToRange(const QDateTime& picked, const Range& range) {
    // An invalid pick becomes the earliest time; both ends of the range are allowed.
    if (!picked.isValid() || picked < range.earliest) return range.earliest;
    return picked > range.latest ? range.latest : picked;
}

}  // namespace slackreach
