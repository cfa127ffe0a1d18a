/*
 * Decides what the chat's cards show as free functions that hold no state, so the picks, the clock
 * and the action lookups come in as arguments or callbacks. For quick replies, chosenLabel finds
 * an earlier pick and its result feeds form, which settles the layout. Slack drafts pass through
 * one trimming helper, so keeping an edit and enabling the button agree on what counts as empty.
 * Calendar functions identify a calendar by id and account together.
 */
#include "Views/Main/Plenwick/AssistantPanel/ChatRules.h"

#include "Models/PlenwickTriage.h"
#include "Support/Kit/Palettes.h"

using namespace Qt::StringLiterals;

namespace ChoicesRules {

QString chosenKey(const QString& messageID, const PlenwickChoice& choice) { return messageID + u'|' + choice.id(); }

std::optional<QString> chosenLabel(const QString& messageID, const QList<PlenwickChoice>& choices,
                                   const QHash<QString, QString>& chosen) {
    // The order of the choices decides, not the hash: for message "m1" and choices "a" and "b",
    // "m1|a" is looked up before "m1|b".
    for (const PlenwickChoice& c : choices)
        if (const auto it = chosen.constFind(chosenKey(messageID, c)); it != chosen.cend()) return *it;
    return std::nullopt;
}

Form form(const std::optional<QString>& chosen, const QList<PlenwickChoice>& choices) {
    // A pick wins over context, so an answered message stops showing rows. Otherwise a single
    // choice with context turns the whole set into a list.
    if (chosen) return Form::chosen;
    for (const PlenwickChoice& c : choices)
        if (c.hasContext()) return Form::list;
    return Form::chips;
}

QList<PlenwickChoice> remaining(const QList<PlenwickChoice>& choices,
                                const std::function<bool(const QString&)>& isSettled) {
    QList<PlenwickChoice> out;
    for (const PlenwickChoice& c : choices)
        if (!isSettled(c.id())) out << c;
    return out;
}

bool isSpent(const PlenwickChoice& choice, const std::function<std::optional<bool>(const QString&)>& actionIsProposed) {
    if (!choice.actionId) return false;
    // Three answers are possible: no value means the action is unknown and the choice stays
    // usable, true means it still waits, and just false makes the choice spent.
    const std::optional<bool> proposed = actionIsProposed(*choice.actionId);
    return proposed.has_value() && !*proposed;
}

bool emphasised(int position, const PlenwickChoice& choice) { return position == 0 && choice.actionId.has_value(); }

QString tileSource(const std::optional<QString>& source) {
    const std::optional<PlenwickTriageSource> s = source ? triageSourceFromRaw(*source) : std::nullopt;
    return rawValue(s.value_or(PlenwickTriageSource::other));
}

QString openHelp(const std::optional<QString>& source) {
    const std::optional<PlenwickTriageSource> s = source ? triageSourceFromRaw(*source) : std::nullopt;
    return openLabel(s.value_or(PlenwickTriageSource::other));
}

}  // namespace ChoicesRules

namespace SlackDraftRules {

namespace {
QString trimmedText(const QString& text) {
    qsizetype from = 0, to = text.size();
    // Only these four characters are trimmed; a no-break space, for one, counts as text.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (from < to && blank(text.at(from))) ++from;
    while (to > from && blank(text.at(to - 1))) --to;
    return text.mid(from, to - from);
}
}  // namespace

std::optional<QString> committed(const QString& typed, const QString& proposed) {
    const QString text = trimmedText(typed);
    // Compared after trimming, so typing "Hi " over the proposal "Hi" leaves no edit.
    if (text.isEmpty() || text == proposed) return std::nullopt;
    return text;
}

QString sendTitle(const std::optional<QDateTime>& sendAt, const QDateTime& now) {
    // The bound is strict: 15000 ms ahead still gives "Send", 15001 gives "Schedule". A time
    // already past gives a negative difference and so "Send".
    return sendAt && now.msecsTo(*sendAt) > 15000 ? u"Schedule"_s : u"Send"_s;
}

bool sendEnabled(bool editing, const QString& typed, bool performing) {
    if (editing && trimmedText(typed).isEmpty()) return false;
    return !performing;
}

}  // namespace SlackDraftRules

namespace CalendarPickRules {

QList<Section> sections(const QList<GCalendar>& calendars) {
    QList<Section> out;
    for (const GCalendar& c : calendars) {
        // A linear search rather than a map keeps the accounts in order of first appearance: a1,
        // b1, a2 become a with a1 and a2, then b with b1.
        auto it = std::find_if(out.begin(), out.end(), [&](const Section& s) { return s.account == c.accountEmail; });
        if (it == out.end()) out.append({c.accountEmail, {c}});
        else it->calendars.append(c);
    }
    return out;
}

bool isChosen(const GCalendar& calendar, const std::optional<GCalendar>& chosen) {
    return chosen && chosen->id == calendar.id && chosen->accountEmail == calendar.accountEmail;
}

QString colorHex(const GCalendar& calendar) { return kit::GoogleCalendarColors::current(calendar.colorHex); }

QString accessibleName(const std::optional<GCalendar>& chosen) {
    return u"Calendar: "_s + (chosen ? chosen->summary : u"none"_s);
}

bool showsAccount(const GCalendar& calendar) { return calendar.summary != calendar.accountEmail; }

}  // namespace CalendarPickRules
