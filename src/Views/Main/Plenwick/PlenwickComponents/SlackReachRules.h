#pragma once

// The texts and choices of a Slack reply's send-time control: when the reply
// goes out, what each distant recipient's clock reads then, the menu's items
// and the line of a reply already handled. Zones are the recipients' own (by
// IANA id) and the user's; every function reads only its arguments.

#include "Models/PlenwickAction.h"
#include "Models/PlenwickWire.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace slackreach {

// Where the user is: the zone and locale of every text, and the moment.
struct Here {
    QDateTime now;
    QTimeZone zone;
    QLocale locale;
};

// "Today 3:00 PM", "Tomorrow 9:00 AM", "Fri 9:00 AM" (less than six days
// ahead, or any past day), "Mon, Dec 21 9:00 AM".
QString slackWhen(const QDateTime& date, const Here& here);
// The instant's wall clock in `zone` ("3:00 AM"), with that zone's weekday when
// its calendar day is not the user's ("11:30 PM Mon").
QString slackTheirTime(const QDateTime& date, const QTimeZone& zone, const Here& here);
// 09:00 of the next calendar day in `zone`: the first of a repeated 9:00, the
// next existing time when a clock change skips it.
QDateTime slackTomorrowNine(const QTimeZone& zone, const QDateTime& now);

// The recipients whose zone is known and whose UTC offset at `reference`
// differs from the user's, in their order.
QList<PlenwickAction::SlackRecipient> away(const QList<PlenwickAction::SlackRecipient>& recipients,
                                           const QDateTime& reference, const QTimeZone& mine);

// The menu's items, in order; a divider stands before "Custom…".
struct MenuItem {
    enum class What { now, inAnHour, tomorrowHere, tomorrowThere, custom };
    What what = What::now;
    QString label;
    // The zone of a "tomorrow there" item.
    std::optional<QTimeZone> zone;
};
QList<MenuItem> menuItems(const QList<PlenwickAction::SlackRecipient>& away, const Here& here);
// The time an item stores when chosen at `here.now`; none for "Now" (and for "Custom…").
std::optional<QDateTime> chosenTime(const MenuItem& item, const Here& here);

// The closed menu's face: its symbol, its text and whether the text is set medium.
struct Label {
    QString symbol;  // "clock" or "paperplane"
    QString text;
    bool scheduled = false;
};
// Scheduled only for a time more than 15 s ahead.
Label menuLabel(const std::optional<QDateTime>& sendAt, const Here& here);

// The line of a handled reply from its result ("sentNow", "scheduledFor"); none without either.
std::optional<QString> doneText(const std::optional<PlenwickJSON>& result, const Here& here);
// The result's "scheduledFor" as a date.
std::optional<QDateTime> scheduledFor(const std::optional<PlenwickJSON>& result);
// The send time of an action while nothing records the user's edits: the
// result's time once the reply ran, else the payload's "sendAt".
std::optional<QDateTime> ownSendAt(const PlenwickAction& action);

// A recipient's line in three runs, the middle one medium: "Maya will get this
// at " "3:00 AM" " their time", or with no send time "It's " "9:12 PM" " for Maya right now".
struct RecipientLine {
    QString before;
    QString time;
    QString after;
};
RecipientLine recipientLine(const PlenwickAction::SlackRecipient& recipient, const std::optional<QDateTime>& sendAt,
                            const Here& here);

// The custom picker's range, from the moment its content is built: one minute
// to 120 days ahead; and a picked time brought inside it.
struct Range {
    QDateTime earliest;
    QDateTime latest;
};
Range customRange(const QDateTime& builtAt);
QDateTime clampToRange(const QDateTime& picked, const Range& range);

}  // namespace slackreach
