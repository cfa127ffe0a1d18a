/*
 * Builds the texts of an invitation's card and of the bell. Nothing here keeps state apart from
 * the answer list, which is built on the first call and handed out by reference after that.
 * InvitesBellModel passes its two counts through bellCount for the total, and takes its badge and
 * help text from badgeText and bellHelp.
 */
#include "Views/Main/InviteCard/InviteRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"

using namespace Qt::StringLiterals;

namespace invites {

const QList<Answer>& answers() {
    static const QList<Answer> list{{u"Yes"_s, u"checkmark"_s, u"accepted"_s, true},
                                    {u"Maybe"_s, u"questionmark"_s, u"tentative"_s, false},
                                    {u"No"_s, u"xmark"_s, u"declined"_s, false}};
    return list;
}

QString when(const CalendarEvent& event, const QDateTime& now, const Calendar& calendar) {
    const QDate day = calendar.day(event.start);
    const QDate today = calendar.day(now);
    // Days are compared as calendar dates, not as elapsed time: at 23:50 on 5 March an event at
    // 00:10 on 6 March is "Tomorrow".
    const QString word = day == today              ? u"Today"_s
                         : day == today.addDays(1) ? u"Tomorrow"_s
                                                   : Fmt::fullDay().string(event.start);
    if (event.isAllDay) return word;
    return word + u" · "_s + Fmt::range(event.start, event.end);
}

std::optional<QString> organizerLine(const CalendarEvent& event) {
    if (!event.organizer || event.organizer->isSelf) return std::nullopt;
    QString line = event.organizer->displayName();
    if (event.recurringSeriesId()) line += u" · repeats"_s;
    return line;
}

QString answerHelp(const Answer& answer) { return u"Reply "_s + answer.label.toLower(); }

int bellCount(qsizetype invitations, int unreadOthers) { return int(invitations) + unreadOthers; }

std::optional<QString> badgeText(int count) {
    // 0 gives no badge, 99 gives "99" and 100 gives "99+".
    if (count < 1) return std::nullopt;
    return count < 100 ? QString::number(count) : u"99+"_s;
}

QString bellHelp(qsizetype invitations, int unreadOthers) {
    QStringList parts;
    if (invitations > 0)
        parts << QString::number(invitations) + u" invitation"_s + (invitations == 1 ? QString() : u"s"_s) +
                     u" awaiting your reply"_s;
    if (unreadOthers >= 1)
        parts << QString::number(unreadOthers) + u" new notification"_s + (unreadOthers == 1 ? QString() : u"s"_s);
    // With only one kind waiting no separator appears, as join puts it between parts only.
    return parts.isEmpty() ? u"Notifications"_s : parts.join(u" · "_s);
}

bool bellSwings(int before, int after, bool reduceMotion) { return after > before && !reduceMotion; }

}  // namespace invites
