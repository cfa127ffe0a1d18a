/*
 * Holds the rules behind the assistant's action cards: which calendar applies and when a pick is
 * offered, what the accept button says, which Slack text and time hold, and how the user's edits
 * get into an action's payload. The functions keep no state and return new values instead of
 * changing their arguments. An edited send time has three meanings in one optional: empty for no
 * edit, the `sendNow` marker for no schedule, any other value for that time. `sendAtEdit` writes
 * this form; `slackSendAt` and `withEdits` read it.
 */
#include "Store/Assistant/AssistantOptions.h"

#include "Models/PlenwickPayload.h"
#include "Services/Server/AssistantAPIError.h"
#include "Store/Assistant/AssistantRules.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace assistant {

namespace {

using Kind = PlenwickAction::Kind;
using Status = PlenwickAction::Status;

bool waitsForUser(const PlenwickAction& a) { return a.status == Status::pending || a.status == Status::proposed; }

// With these statuses `slackSendAt` reads the action's result instead of its payload or an edit.
bool isSettled(const PlenwickAction& a) {
    return a.status == Status::applied || a.status == Status::accepted || a.status == Status::failed;
}

std::optional<QDateTime> proposedSendAt(const PlenwickAction& action) {
    return payload::replySlackAsGiven(action.payload).sendAt;
}

QStringList accountsOf(const QList<GCalendar>& calendars) {
    QStringList out;
    for (const GCalendar& c : calendars)
        if (!out.contains(c.accountEmail)) out << c.accountEmail;
    return out;
}

}  // namespace

// A marker, not a time to send at: it is recognised by equality, so writers and readers must all
// take it from here.
QDateTime sendNow() { return QDateTime::fromSecsSinceEpoch(-62135596800LL, Qt::UTC); }

QList<GCalendar> eventCalendars(const QList<GCalendar>& writable) {
    QList<GCalendar> out = writable;
    // The partition is stable, so each group keeps its order: [a, B, c, D] with B and D primary
    // becomes [B, D, a, c].
    std::stable_partition(out.begin(), out.end(), [](const GCalendar& c) { return c.isPrimary; });
    return out;
}

// The first rule that fits wins: the user's pick, the calendar the payload names, the task block
// calendar for work time, then the first candidate. A pick or named calendar that is not among the
// candidates falls through to the next rule. The task block calendar is not looked up in
// `candidates`, so it can be returned even when that list is empty.
std::optional<GCalendar> chosenCalendar(const PlenwickAction& action, const QList<GCalendar>& candidates,
                                        const std::optional<QString>& pick,
                                        const std::optional<GCalendar>& taskBlockCalendar) {
    if (pick)
        for (const GCalendar& c : candidates)
            if (c.key() == *pick) return c;
    const PayloadCalendar asked = payloadCalendar(action);
    if (asked.accountEmail && asked.calendarId)
        for (const GCalendar& c : candidates)
            if (c.accountEmail == *asked.accountEmail && c.id == *asked.calendarId) return c;
    if (action.isWorkTime() && taskBlockCalendar) return taskBlockCalendar;
    if (candidates.isEmpty()) return std::nullopt;
    return candidates.first();
}

bool offersCalendarPick(const PlenwickAction& action, qsizetype candidateCount) {
    bool eventLike = action.kind == Kind::createEvent;
    if (action.kind == Kind::holdTime) {
        const auto read = payload::holdTime(action.payload);
        // A payload that cannot be read as a hold gives a null pointer here and counts as a plain
        // event.
        const payload::HoldTime* fields = std::get_if<payload::HoldTime>(&read);
        // Neither work time nor a task's: a plain event.
        eventLike = !fields || (!fields->workGiven && !fields->taskGiven);
    }
    return eventLike && waitsForUser(action) && candidateCount > 1;
}

// Narrower than the offer: a shared or a proposed action may show the pick but does not have to
// wait for it.
bool needsCalendarPick(const PlenwickAction& action, bool confirmed, qsizetype candidateCount) {
    return action.scope == PlenwickAction::Scope::own && action.status == Status::pending && !confirmed &&
           offersCalendarPick(action, candidateCount);
}

// Each value is the `block` flag of one way to accept: false accepts only, true also blocks time.
// Text other than the two known words gives both, the plain one first.
QList<bool> workAcceptModes(const QString& acceptOptions) {
    if (acceptOptions == u"accept"_s) return {false};
    if (acceptOptions == u"block"_s) return {true};
    return {false, true};
}

bool offersBlockCalendarPick(const PlenwickAction& action, const QList<bool>& modes, qsizetype candidateCount) {
    return action.isWorkTime() && action.status == Status::proposed && modes.contains(true) && candidateCount > 1;
}

QString blockLabel(const QList<GCalendar>& candidates, const std::optional<GCalendar>& chosen) {
    const QString plain = u"Accept & block"_s;
    const QStringList accounts = accountsOf(candidates);
    // The account is named only when the candidates span more than one. With one account at each
    // of two domains the label ends in the domain; with two at the same domain it ends in the
    // whole email, as the domain would not tell them apart.
    if (accounts.size() <= 1 || !chosen) return plain;
    const QString& email = chosen->accountEmail;
    const qsizetype at = email.lastIndexOf(u'@');
    if (at < 0) return plain;
    const QString domain = email.mid(at + 1);
    // The `@` is part of the test, so a longer domain that merely ends in this one is not counted.
    const qsizetype sharing =
        std::count_if(accounts.cbegin(), accounts.cend(), [&](const QString& a) { return a.endsWith(u'@' + domain); });
    return plain + u" · "_s + (sharing <= 1 ? domain : email);
}

QString slackText(const PlenwickAction& action, const std::optional<QString>& edit) {
    // An edit wins even when it is empty, so the field shows what was typed. `withEdits` differs:
    // a blank draft leaves the payload's text.
    if (edit) return *edit;
    return payload::replySlackAsGiven(action.payload).text;
}

std::optional<QDateTime> slackSendAt(const PlenwickAction& action, const std::optional<QDateTime>& edit) {
    // Once settled, edits and the proposed time no longer count, and without a result there is no
    // time to show.
    if (isSettled(action)) {
        if (!action.result) return std::nullopt;
        return pjson::date(pjson::member(*action.result, u"scheduledFor"));
    }
    if (edit) {
        // The marker turns into no time here, which a caller cannot tell from a payload that never
        // had one.
        if (*edit == sendNow()) return std::nullopt;
        return edit;
    }
    return proposedSendAt(action);
}

// With 9:00 proposed, choosing 9:00 gives no edit, 10:00 gives 10:00, and clearing the date gives
// the marker, because an empty result already means no edit.
std::optional<QDateTime> sendAtEdit(const PlenwickAction& action, const std::optional<QDateTime>& date) {
    if (proposedSendAt(action) == date) return std::nullopt;
    return date ? *date : sendNow();
}

namespace {

// A hold's or a new event's fields with the picked calendar set.
template <class Fields>
PlenwickJSON onCalendar(const PlenwickJSON& payload, Fields fields, const std::optional<GCalendar>& calendar) {
    // Without a calendar the fields keep the account and calendar they were read with.
    if (calendar) {
        fields.accountEmail = calendar->accountEmail;
        fields.calendarId = calendar->id;
    }
    return payload::written(payload, fields);
}

}  // namespace

PlenwickAction withEdits(const PlenwickAction& action, const Edits& edits) {
    // A payload that is not an object comes back untouched, and so does a hold or an event whose
    // fields cannot be read.
    if (!action.payload.getIf<PlenwickJSON::Object>()) return action;
    PlenwickAction out = action;
    // For plain holds and events only an explicit pick is written. A calendar that is merely the
    // default in `edits.chosen` leaves the payload's own.
    const std::optional<GCalendar> picked = edits.calendarPicked ? edits.chosen : std::nullopt;
    if (action.kind == Kind::holdTime) {
        const auto read = payload::holdTime(action.payload);
        const payload::HoldTime* fields = std::get_if<payload::HoldTime>(&read);
        if (!fields) return action;
        if (action.isWorkTime()) {
            payload::HoldTime work = *fields;
            // An explicit `blockPick` decides; without one, time is blocked only if the options
            // text is `block`, so options that allow both give a plain accept.
            work.block = edits.blockPick.value_or(edits.acceptOptions == u"block"_s);
            // Unlike a plain hold, blocked work time takes the chosen calendar even if the user
            // did not pick it.
            out.payload = onCalendar(action.payload, work, *work.block ? edits.chosen : std::nullopt);
        } else {
            out.payload = onCalendar(action.payload, *fields, picked);
        }
    } else if (action.kind == Kind::createEvent) {
        const auto read = payload::createEvent(action.payload);
        const payload::CreateEvent* fields = std::get_if<payload::CreateEvent>(&read);
        if (!fields) return action;
        out.payload = onCalendar(action.payload, *fields, picked);
    } else if (action.kind == Kind::replySlack) {
        payload::ReplySlack fields = payload::replySlackAsGiven(action.payload);
        if (edits.draft) {
            const QString text = edits.draft->trimmed();
            if (!text.isEmpty()) fields.text = text;
        }
        // No edit leaves the payload's time, the marker removes it, and any other time replaces
        // it.
        if (edits.sendAt) {
            // Written in the user's own offset.
            if (*edits.sendAt == sendNow()) fields.sendAt.reset();
            else fields.sendAt = edits.sendAt->toLocalTime();
        }
        out.payload = payload::written(action.payload, fields);
    }
    return out;
}

QString failureLine(const PlenwickAction& action) {
    const QString lead =
        action.kind == Kind::replySlack ? u"Couldn't send that Slack message"_s : u"Couldn't do that"_s;
    return lead + u". "_s + (action.error ? *action.error : u"Something went wrong."_s);
}

// Kinds other than `http` are answered by kind alone. For `http` the server's code is tried first,
// then its message, then the status, so a 404 that brings a message shows that message and not the
// line for 404.
QString cardReadError(const std::exception& error) {
    const auto* e = dynamic_cast<const AssistantAPIError*>(&error);
    const QString again = u"Couldn't load this. Try again in a moment."_s;
    if (!e) return again;
    using K = AssistantAPIError::Kind;
    switch (e->kind()) {
    case K::network: return u"Couldn't reach Plenwick. Check your connection."_s;
    case K::unavailable: return u"Plenwick is off right now."_s;
    case K::unauthorized: return u"Your session has expired. Sign in again."_s;
    case K::decoding: return u"Couldn't read the answer. Try again in a moment."_s;
    case K::insecureServer: return again;
    // Says why the answer was not taken (a redirect elsewhere, an answer too large).
    case K::refused: return e->message();
    case K::http: break;
    }
    if (e->serverCode() == u"slack_reconnect"_s) return u"Reconnect Slack to read this."_s;
    if (const std::optional<QString> message = e->serverMessage()) return *message;
    switch (e->status()) {
    case 502: return u"Couldn't reach where this lives. Try again in a moment."_s;
    case 429: return u"Plenwick is busy. Try again in a moment."_s;
    case 404: return u"This isn't there any more."_s;
    default: return again;
    }
}

// Rethrows to recover the type, so `error` must not be null. A thrown value not derived from
// std::exception gets the general line below.
QString cardReadError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return cardReadError(e);
    } catch (...) {
    }
    return u"Couldn't load this. Try again in a moment."_s;
}

// Any service but GitHub is looked up among the Slack workspaces, so it is meant for these two, as
// `landed` calls it. The lists must already hold the connection, since the name comes from them.
QString connectedNote(PlenwickConnectCard::Service service, const QString& id, bool isNew,
                      const QList<SlackConnection>& slack, const QList<GitHubConnection>& github) {
    const QString verb = isNew ? u"Connected"_s : u"Reconnected"_s;
    QString name;
    if (service == PlenwickConnectCard::Service::github) {
        for (const GitHubConnection& c : github)
            if (c.id == id) {
                name = u"@"_s + c.login;
                break;
            }
        return verb + u" GitHub account "_s + name + u"."_s;
    }
    for (const SlackConnection& c : slack)
        if (c.id == id) {
            // A workspace without a team name goes by the user's name.
            name = c.teamName.isEmpty() ? c.userName : c.teamName;
            break;
        }
    return verb + u" Slack workspace "_s + name + u"."_s;
}

}  // namespace assistant
