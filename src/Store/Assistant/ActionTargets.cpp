#include "Store/Assistant/ActionTargets.h"

#include "Models/PlenwickPayload.h"
#include "Models/PlenwickWire.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace assistant {

namespace {

using Kind = PlenwickAction::Kind;

QString quoted(const QString& s) { return u"\u201C"_s + s + u"\u201D"_s; }

QString when(const QDateTime& t, const TargetLookups& l) {
    return l.locale.toString(t.toTimeZone(l.zone), u"ddd HH:mm"_s);
}
QString span(const PlenwickAction::Span& s, const TargetLookups& l) {
    const QDateTime start = s.start.toTimeZone(l.zone);
    const QDateTime end = s.end.toTimeZone(l.zone);
    const QString endText = start.date() == end.date() ? l.locale.toString(end, u"HH:mm"_s) : when(end, l);
    return when(start, l) + u"\u2013"_s + endText;
}

Target unresolved(const QString& why) { return Target{why, QString(), false}; }

QString calendarName(const std::optional<GCalendar>& c) {
    if (!c) return u"no calendar"_s;
    const QString name = c->summary.isEmpty() ? c->id : c->summary;
    return isOwnCalendar(*c) ? name : name + u" (others see it)"_s;
}

// "a@x" / "a@x and b@y" / "a@x, b@y and 2 more".
QString people(const QStringList& names) {
    if (names.size() == 1) return names.first();
    if (names.size() == 2) return names.at(0) + u" and "_s + names.at(1);
    if (names.size() == 3) return names.at(0) + u", "_s + names.at(1) + u" and "_s + names.at(2);
    return names.at(0) + u", "_s + names.at(1) + u" and %1 more"_s.arg(names.size() - 2);
}

QString guestNames(const CalendarEvent& e) {
    QStringList names;
    for (const Attendee& g : e.otherGuests()) names << g.email;
    return names.isEmpty() ? QString() : people(names);
}

// The event a move, an edit, a delete or an answer names.
std::optional<CalendarEvent> eventOf(const PlenwickAction& a, const TargetLookups& l) {
    const std::optional<QString> key = payloadEventKey(a);
    if (!key || !l.own.findEvent) return std::nullopt;
    return l.own.findEvent(*key);
}

std::optional<TaskItem> taskOf(const PlenwickAction& a, const TargetLookups& l) {
    const std::optional<QUuid> id = payloadTask(a);
    if (!id || !l.own.findTask) return std::nullopt;
    return l.own.findTask(*id);
}

Target slack(const PlenwickAction& a, const TargetLookups& l) {
    const auto read = payload::replySlack(a.payload);
    const payload::ReplySlack* fields = std::get_if<payload::ReplySlack>(&read);
    if (!fields || fields->text.isEmpty()) return unresolved(u"This Slack message has no text."_s);
    const std::optional<QString>& teamId = fields->teamId;
    const SlackConnection* connection = nullptr;
    for (const SlackConnection& c : l.slack)
        if (c.isEnabled && (!teamId || c.teamId == *teamId)) {
            connection = &c;
            break;
        }
    if (!connection) {
        Target t = unresolved(u"Slack isn't connected, so Plenwick can't tell where this would go."_s);
        t.connect = u"slack"_s;
        return t;
    }
    const QString ws = connection->id;
    QString where;
    QString to;
    // Only a named channel takes a thread; a direct message never does.
    bool thread = false;
    if (const std::optional<QString>& channel = fields->channel) {
        const std::optional<QString> name = l.slackChannel ? l.slackChannel(*channel, ws) : std::nullopt;
        if (!name) return unresolved(u"Plenwick can't tell which Slack conversation this goes to."_s);
        where = u"#"_s + (name->startsWith(u'#') ? name->mid(1) : *name);
        to = u"in "_s + where;
        thread = fields->threadTs.has_value();
    } else {
        QStringList ids;
        if (const std::optional<QString>& user = fields->userId) ids << *user;
        else ids = fields->userIds;
        if (ids.isEmpty() || (ids.size() == 1 && !fields->userId))
            return unresolved(u"Plenwick can't tell who this Slack message is for."_s);
        QStringList names;
        for (const QString& id : ids) {
            const std::optional<QString> name = l.slackUser ? l.slackUser(id, ws) : std::nullopt;
            if (!name) return unresolved(u"Plenwick can't tell who this Slack message is for."_s);
            names << *name;
        }
        where = people(names);
        to = u"to "_s + where;
    }
    const QString team = connection->teamName.isEmpty() ? QString() : u" ("_s + connection->teamName + u')';
    const std::optional<QDateTime>& sendAt = fields->sendAt;
    const bool later = sendAt && l.now.msecsTo(*sendAt) > 15'000;
    if (thread) {
        if (later)
            return Target{u"Schedules for "_s + when(*sendAt, l) + u" on Slack, a reply in a thread "_s + to + team,
                          u"Schedule reply "_s + to, true};
        return Target{u"Replies on Slack in a thread "_s + to + team, u"Reply "_s + to, true};
    }
    if (later)
        return Target{u"Schedules for "_s + when(*sendAt, l) + u" on Slack, "_s + to + team, u"Schedule "_s + to, true};
    return Target{u"Sends on Slack "_s + to + team, u"Send "_s + to, true};
}

Target review(const PlenwickAction& a) {
    const auto read = payload::reviewGitHubPR(a.payload);
    const payload::ReviewGitHubPR* fields = std::get_if<payload::ReviewGitHubPR>(&read);
    if (!fields) return unresolved(u"Plenwick can't tell which pull request this is for."_s);
    const QString pr = fields->repo + u'#' + QString::number(fields->number);
    const QString& event = fields->event;
    if (event == u"approve"_s) return Target{u"Approves "_s + pr + u" on GitHub"_s, u"Approve "_s + pr, true};
    if (event == u"request_changes"_s)
        return Target{u"Requests changes on "_s + pr + u" on GitHub"_s, u"Request changes on "_s + pr, true};
    if (event == u"comment"_s) return Target{u"Comments on "_s + pr + u" on GitHub"_s, u"Comment on "_s + pr, true};
    return unresolved(u"Plenwick can't tell what this review would do."_s);
}

QString stateWords(const QString& type) {
    if (type == u"completed"_s) return u"Done"_s;
    if (type == u"canceled"_s) return u"Canceled"_s;
    if (type == u"started"_s) return u"In Progress"_s;
    if (type == u"unstarted"_s) return u"Todo"_s;
    if (type == u"backlog"_s) return u"Backlog"_s;
    return quoted(type);
}

Target linearUpdate(const PlenwickAction& a, const TargetLookups& l) {
    const auto read = payload::updateLinearIssue(a.payload);
    const payload::UpdateLinearIssue* fields = std::get_if<payload::UpdateLinearIssue>(&read);
    if (!fields || !fields->state) return unresolved(u"Plenwick can't tell which Linear issue this changes."_s);
    const QString& state = *fields->state;
    // The executor finds the issue among the tasks; so does the card.
    const std::optional<LinearRef> ref = l.own.linearIssue ? l.own.linearIssue(fields->issueId) : std::nullopt;
    if (!ref) return unresolved(u"Plenwick can't find that Linear issue among your tasks."_s);
    const QString name = ref->identifier.isEmpty() ? ref->issueId : ref->identifier;
    return Target{u"Moves "_s + name + u" to "_s + stateWords(state) + u" in Linear"_s,
                  u"Move "_s + name + u" to "_s + stateWords(state), true};
}

Target newEvent(const PlenwickAction& a, const TargetLookups& l, bool hold) {
    const std::optional<PlenwickAction::Span> s = a.span();
    if (!s) return unresolved(u"Plenwick can't tell when this would be."_s);
    const PayloadCalendar asked = payloadCalendar(a);
    // A hold goes on with nobody invited (the executor passes no guests), so
    // only a new event names any.
    QStringList guests;
    if (!hold) {
        const auto read = payload::createEvent(a.payload);
        if (const payload::CreateEvent* fields = std::get_if<payload::CreateEvent>(&read)) guests = fields->attendees;
    }
    const std::optional<GCalendar> calendar =
        l.own.createsOn ? l.own.createsOn(asked.accountEmail, asked.calendarId) : std::nullopt;
    QString line = (hold ? u"Holds "_s : u"Adds "_s) + quoted(a.blockTitle()) + u' ' + span(*s, l) + u" to "_s +
                   calendarName(calendar);
    if (guests.isEmpty()) return Target{line, hold ? u"Hold"_s : u"Add"_s, true};
    line += u" and invites "_s + people(guests);
    return Target{line, u"Add & invite "_s + people(guests), true};
}

// " and blocks it on …" when a task's time goes onto a calendar as a block.
QString taskBlock(const TaskItem& task, const TargetLookups& l) {
    const std::optional<GCalendar> calendar = l.own.taskBlockTarget ? l.own.taskBlockTarget(task) : std::nullopt;
    return calendar ? u" and blocks it on "_s + calendarName(calendar) : QString();
}

Target hold(const PlenwickAction& a, const TargetLookups& l) {
    const std::optional<PlenwickAction::Span> s = a.span();
    if (!s) return unresolved(u"Plenwick can't tell when this would be."_s);
    const auto read = payload::holdTime(a.payload);
    const payload::HoldTime* fields = std::get_if<payload::HoldTime>(&read);
    if (fields && fields->work) {
        const QString title = fields->work->title.value_or(a.blockTitle());
        QString line = u"Plans "_s + quoted(title) + u' ' + span(*s, l);
        if (fields->block == true) {
            const std::optional<QString>& account = fields->accountEmail;
            const std::optional<QString>& id = fields->calendarId;
            std::optional<GCalendar> calendar = l.own.blockCalendar;
            if (account && id && l.own.calendar) calendar = l.own.calendar(*account + u'|' + *id);
            line += u" and blocks it on "_s + calendarName(calendar);
        }
        return Target{line, u"Hold time"_s, true};
    }
    if (const std::optional<TaskItem> task = taskOf(a, l))
        return Target{u"Plans "_s + quoted(task->title) + u' ' + span(*s, l) + taskBlock(*task, l), u"Hold time"_s,
                      true};
    return newEvent(a, l, true);
}

Target eventChange(const PlenwickAction& a, const TargetLookups& l) {
    const std::optional<CalendarEvent> e = eventOf(a, l);
    if (!e) return unresolved(u"Plenwick can't find that event on your calendar."_s);
    const QString title = quoted(e->title);
    const QString guests = guestNames(*e);
    const QString told = guests.isEmpty() ? QString() : u"; "_s + guests + u" are told"_s;
    switch (a.kind) {
    case Kind::moveEvent: {
        const std::optional<PlenwickAction::Span> s = a.span();
        if (!s) return unresolved(u"Plenwick can't tell when this would be."_s);
        return Target{u"Moves "_s + title + u" from "_s + when(e->start, l) + u" to "_s + span(*s, l) + told,
                      guests.isEmpty() ? u"Move"_s : u"Move & tell guests"_s, true};
    }
    case Kind::updateEvent:
        return Target{u"Changes "_s + title + u" on "_s + when(e->start, l) + told,
                      guests.isEmpty() ? u"Change"_s : u"Change & tell guests"_s, true};
    case Kind::deleteEvent:
        if (!e->isOrganizedByMe()) {
            const QString organiser = e->organizer ? e->organizer->email : u"the organiser"_s;
            return Target{u"Declines "_s + title + u" on "_s + when(e->start, l) + u"; "_s + organiser + u" is told"_s,
                          u"Decline"_s, true};
        }
        return Target{u"Cancels "_s + title + u" on "_s + when(e->start, l) + told,
                      guests.isEmpty() ? u"Delete"_s : u"Cancel & tell guests"_s, true};
    case Kind::rsvp: {
        const auto read = payload::rsvp(a.payload);
        const payload::Rsvp* fields = std::get_if<payload::Rsvp>(&read);
        const std::optional<QString> response = fields ? fields->response : std::nullopt;
        QString answer;
        if (response == u"accepted"_s) answer = u"Yes"_s;
        else if (response == u"declined"_s) answer = u"No"_s;
        else if (response == u"tentative"_s) answer = u"Maybe"_s;
        else return unresolved(u"Plenwick can't tell how this answers the invitation."_s);
        const QString organiser = e->organizer ? e->organizer->email : u"the organiser"_s;
        return Target{u"Answers "_s + answer + u" to "_s + title + u" on "_s + when(e->start, l) + u"; "_s + organiser +
                          u" is told"_s,
                      u"Answer "_s + answer, true};
    }
    default: break;
    }
    return unresolved(u"Plenwick can't do this here."_s);
}

Target taskChange(const PlenwickAction& a, const TargetLookups& l) {
    if (a.kind == Kind::createTask) {
        const auto read = payload::createTask(a.payload);
        const payload::CreateTask* fields = std::get_if<payload::CreateTask>(&read);
        if (!fields) return unresolved(u"This task has no title."_s);
        return Target{u"Adds the task "_s + quoted(fields->title), a.acceptLabel(), true};
    }
    const std::optional<TaskItem> task = taskOf(a, l);
    // Only the user's own list is touched: carrying it out finds nothing and says so.
    if (!task) return Target{u"Plenwick can't find that task."_s, a.acceptLabel(), true};
    const QString title = quoted(task->title);
    switch (a.kind) {
    case Kind::completeTask: {
        QString line = u"Completes "_s + title;
        if (l.own.completionReachesTool && l.own.completionReachesTool(*task))
            if (const LinearRef* ref = task->source.linearRef())
                line +=
                    u" and moves "_s + (ref->identifier.isEmpty() ? ref->issueId : ref->identifier) + u" in Linear"_s;
        return Target{line, u"Complete"_s, true};
    }
    case Kind::deleteTask: return Target{u"Moves "_s + title + u" to the trash"_s, a.acceptLabel(), true};
    case Kind::updateTask: return Target{u"Changes the task "_s + title, a.acceptLabel(), true};
    case Kind::scheduleTask: {
        const auto read = payload::scheduleTask(a.payload);
        const payload::ScheduleTask* fields = std::get_if<payload::ScheduleTask>(&read);
        const std::optional<QDateTime> start = fields ? fields->start : std::nullopt;
        if (!start) return unresolved(u"Plenwick can't tell when this would be."_s);
        return Target{u"Plans "_s + title + u" for "_s + when(*start, l) + taskBlock(*task, l), a.acceptLabel(), true};
    }
    default: break;
    }
    return unresolved(u"Plenwick can't do this here."_s);
}

}  // namespace

Target target(const PlenwickAction& a, const TargetLookups& l) {
    if (!a.payload.getIf<PlenwickJSON::Object>()) return unresolved(u"Plenwick can't read what this would do."_s);
    switch (a.kind) {
    case Kind::replySlack: return slack(a, l);
    case Kind::reviewGitHubPR: return review(a);
    case Kind::updateLinearIssue: return linearUpdate(a, l);
    case Kind::createLinearIssue: {
        const auto read = payload::createLinearIssue(a.payload);
        const payload::CreateLinearIssue* fields = std::get_if<payload::CreateLinearIssue>(&read);
        if (!fields) return unresolved(u"Plenwick can't tell which Linear team this goes to."_s);
        return Target{u"Creates "_s + quoted(fields->title) + u" in Linear"_s, u"Create"_s, true};
    }
    case Kind::createEvent: return newEvent(a, l, false);
    case Kind::holdTime: return hold(a, l);
    case Kind::moveEvent:
    case Kind::updateEvent:
    case Kind::deleteEvent:
    case Kind::rsvp: return eventChange(a, l);
    case Kind::createTask:
    case Kind::scheduleTask:
    case Kind::completeTask:
    case Kind::deleteTask:
    case Kind::updateTask: return taskChange(a, l);
    case Kind::unknown: break;
    }
    return unresolved(u"Plenwick can't do this here yet."_s);
}

QString acceptChoiceLabel(const Target& target) {
    return target.resolved ? target.button : u"Can't tell where this goes"_s;
}

QString shownKey(const PlenwickAction& action, const Target& target) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto add = [&hash](const QByteArray& part) {
        // Each part's length first, so no two lists of parts run together alike.
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    };
    add(PlenwickAction::wireText(action.kind).toUtf8());
    QByteArray payload;
    try {
        payload = action.payload.canonicalJson();
    } catch (const std::exception&) {
        // A payload that cannot be written is no payload a card could have shown.
        payload = QByteArrayLiteral("!");
    }
    add(payload);
    add(target.text.toUtf8());
    add(target.button.toUtf8());
    add(target.resolved ? "1" : "0");
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace assistant
