#include "Store/Notify/NotificationContent.h"

#include "Support/Characters.h"
#include "Support/Fmt.h"
#include "Support/SafeLinks.h"

using namespace Qt::StringLiterals;

namespace notify {

namespace {

const QString kInviteThread = u"invite"_s;
const QString kStartThread = u"eventStart"_s;
const QString kReauthThread = u"reauth"_s;
const QString kDigestThread = u"digest"_s;

constexpr qint64 kJoinWindowSeconds = 900;
constexpr qsizetype kSlackTextLimit = 160;
constexpr qsizetype kSummaryLineLimit = 60;
constexpr int kSummaryLines = 3;

QString sourceName(NotifierSource source) { return json::rawValue(source); }

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Line feeds become spaces and the ends are trimmed; past `limit` characters the
// text is cut to one fewer, its trailing blanks dropped, and "…" added.
QString flattened(const QString& text, qsizetype limit) {
    QString flat = text;
    flat.replace(u'\n', u' ');
    flat = flat.trimmed();
    if (Characters::count(flat) <= limit) return flat;
    QString cut = Characters::first(flat, limit - 1);
    while (!cut.isEmpty() && (cut.back() == u' ' || cut.back() == u'\t')) cut.chop(1);
    return cut + u'…';
}

QString newTaskThread(NotifierSource source, const QString& workspace) {
    return id::kNewTaskCategory + sourceName(source) + u'.' + workspace;
}

const Action& markRead() {
    static const Action action{id::kMarkRead, u"Mark as Read"_s};
    return action;
}

QList<Action> replies() {
    return {{id::kAccept, u"Accept"_s},
            {id::kMaybe, u"Maybe"_s},
            {id::kDecline, u"Decline"_s, false, true},
            markRead()};
}

}  // namespace

QList<Action> actions(const QString& category) {
    const Action join{id::kJoin, u"Join"_s};
    const Action late{id::kLate, u"Running 5 min late"_s, true};
    if (category == id::kNewTaskCategory + u"linear"_s)
        return {{id::kOpenExternal, u"Open in Linear"_s, true}, markRead()};
    if (category == id::kNewTaskCategory + u"slack"_s)
        return {{id::kOpenExternal, u"Open in Slack"_s, true}, markRead()};
    if (category == id::kNewTaskCategory + u"github"_s)
        return {{id::kOpenExternal, u"Open on GitHub"_s, true}, markRead()};
    if (category == id::kReauthCategory) return {{id::kReconnect, u"Reconnect"_s, true}};
    if (category == id::kDigestCategory) return {markRead()};
    if (category == id::kInviteCategory) return replies();
    if (category == id::kInviteJoinCategory) return QList<Action>{{id::kJoin, u"Join"_s, true}} + replies();
    if (category == id::kStartCategory) return {join, late};
    if (category == id::kStartJoinOnlyCategory) return {join};
    if (category == id::kStartLateOnlyCategory) return {late};
    return {};
}

bool isForeground(const QString& category, const QString& actionKey) {
    if (actionKey == id::kDefault) return true;
    for (const Action& action : actions(category))
        if (action.key == actionKey) return action.foreground;
    return false;
}

// ---- invitations ----------------------------------------------------------------------------------------

QString inviteRequestID(const QString& eventID) { return u"invite."_s + eventID; }
QString inviteReminderRequestID(const QString& eventID) { return u"invite.remind."_s + eventID; }

Content invite(const CalendarEvent& event, bool reminder, const QDateTime& now) {
    Content c;
    c.title = reminder ? u"Still waiting on your reply"_s : u"Invitation: "_s + event.title;
    const QString range = Fmt::range(event.start, event.end);
    const QString day = Fmt::fullDay().string(event.start);
    const QString when = event.isAllDay ? day : day + u" · "_s + range;
    QString lead;
    if (reminder) {
        c.subtitle = event.title;
        lead = u"Starts in an hour, "_s + range + u'.';
    } else {
        c.subtitle = when;
    }
    QString from;
    if (event.organizer && !event.organizer->isSelf) from = u"From "_s + event.organizer->displayName() + u'.';
    c.body = lead.isEmpty() || from.isEmpty() ? lead + from : lead + u' ' + from;
    if (c.body.isEmpty()) c.body = u"Accept, decline or say maybe from here."_s;
    const bool soon = now.secsTo(event.start) < kJoinWindowSeconds;
    c.category = !reminder && soon && event.meetingURL ? id::kInviteJoinCategory : id::kInviteCategory;
    c.thread = kInviteThread;
    c.userInfo.insert(key::kEventID, event.id);
    return c;
}

Content invitesSummary(int count, const CalendarEvent& first) {
    Content c;
    c.title = QString::number(count) + u" invitations need a reply"_s;
    c.body = u"Starting with "_s + first.title + u", "_s + Fmt::messageStamp().string(first.start) +
             u". Click to see them."_s;
    c.thread = kInviteThread;
    c.userInfo.insert(key::kEventID, first.id);
    return c;
}

// ---- meeting starts -------------------------------------------------------------------------------------

QString startRequestID(const ports::NotificationPosts::EventStartAlert& alert) {
    return u"start."_s + alert.eventID + u'.' + QString::number(alert.fireAt.toSecsSinceEpoch());
}

Content eventStart(const ports::NotificationPosts::EventStartAlert& alert) {
    Content c;
    c.title = alert.title;
    c.body = alert.body;
    c.thread = kStartThread;
    c.userInfo.insert(key::kStartEventID, alert.eventID);
    if (alert.canJoin && alert.canRunLate) c.category = id::kStartCategory;
    else if (alert.canJoin) c.category = id::kStartJoinOnlyCategory;
    else if (alert.canRunLate) c.category = id::kStartLateOnlyCategory;
    return c;
}

// ---- new tasks and reconnects --------------------------------------------------------------------------

QString kindNoun(NotifierSource source) {
    switch (source) {
    case NotifierSource::linear: return u"Linear issue"_s;
    case NotifierSource::slack: return u"Slack message"_s;
    case NotifierSource::github: return u"GitHub item"_s;
    case NotifierSource::fireflies: break;
    }
    return u"action item"_s;
}

Content newTaskBanner(const TaskItem& task, NotifierSource source, const QString& workspace) {
    Content c;
    c.category = id::kNewTaskCategory + sourceName(source);
    c.thread = newTaskThread(source, workspace);
    c.userInfo.insert(key::kTaskID, uuidText(task.id));
    std::optional<QUrl> link;
    switch (source) {
    case NotifierSource::linear:
        if (const LinearRef* ref = task.source.linearRef()) {
            c.title = u"New in Linear · "_s + ref->identifier;
            link = ref->url;
        } else {
            c.title = u"New Linear issue"_s;
        }
        c.subtitle = workspace;
        c.body = task.title;
        break;
    case NotifierSource::slack: {
        c.title = u"New from Slack"_s;
        QStringList parts;
        if (const SlackRef* ref = task.source.slackRef()) {
            if (!ref->channelName.isEmpty()) parts << u"#"_s + ref->channelName;
            if (!ref->authorName.isEmpty()) parts << ref->authorName;
            link = ref->permalink;
        }
        c.subtitle = parts.isEmpty() ? workspace : parts.join(u" · "_s);
        c.body = flattened(task.notes.isEmpty() ? task.title : task.notes, kSlackTextLimit);
        break;
    }
    case NotifierSource::github:
        if (const GitHubRef* ref = task.source.githubRef()) {
            c.title = u"New on GitHub · "_s + GitHubRef::identifier(ref->repo, ref->number);
            c.subtitle = ref->reasonText() + u" · "_s + workspace;
            link = ref->url;
        } else {
            c.title = u"New GitHub item"_s;
            c.subtitle = workspace;
        }
        c.body = task.title;
        break;
    case NotifierSource::fireflies:
        if (task.fireflies) {
            c.title = u"From "_s + task.fireflies->transcriptTitle;
            c.subtitle = task.fireflies->owner ? u"Action item · "_s + *task.fireflies->owner : u"Action item"_s;
            link = task.fireflies->transcriptUrl;
        } else {
            c.title = u"New action item"_s;
            c.subtitle = u"Action item"_s;
        }
        c.body = task.title;
        break;
    }
    if (link) c.userInfo.insert(key::kURL, link->toString(QUrl::FullyEncoded));
    return c;
}

Content newTasksSummary(const QList<TaskItem>& tasks, NotifierSource source, const QString& workspace) {
    Content c;
    c.thread = newTaskThread(source, workspace);
    c.title = QString::number(tasks.size()) + u" new "_s + kindNoun(source) + u's';
    c.subtitle = workspace;
    QStringList lines;
    for (qsizetype i = 0; i < tasks.size() && i < kSummaryLines; ++i)
        lines << flattened(tasks[i].title, kSummaryLineLimit);
    if (tasks.size() > kSummaryLines) lines << u"…and "_s + QString::number(tasks.size() - kSummaryLines) + u" more"_s;
    c.body = lines.join(u'\n');
    if (!tasks.isEmpty()) c.userInfo.insert(key::kTaskID, uuidText(tasks.first().id));
    return c;
}

QString reauthRequestID(const QString& id) { return u"reauth."_s + id; }

Content reauth(const QString& id, const QString& title, const QString& detail) {
    Content c;
    c.title = title + u" needs reconnecting"_s;
    c.subtitle = detail;
    c.body = u"Plenwick can't sync until you sign in again. Click to reconnect."_s;
    c.category = id::kReauthCategory;
    c.thread = kReauthThread;
    c.userInfo.insert(key::kReauthID, id);
    return c;
}

// ---- digests -----------------------------------------------------------------------------------------------

QString liveDigestRequestID(const QString& identifier) { return identifier + u".live"_s; }

Content digest(const QString& title, const QString& body) {
    Content c;
    c.title = title;
    c.body = body;
    c.category = id::kDigestCategory;
    c.thread = kDigestThread;
    c.userInfo.insert(key::kOpenToday, u"true"_s);
    return c;
}

// ---- routing --------------------------------------------------------------------------------------------------

Route route(const QString& actionKey, const QString& requestID, const QHash<QString, QString>& userInfo,
            bool canOpenDigest) {
    Route r;
    const auto value = [&](const QString& k) -> std::optional<QString> {
        const auto it = userInfo.constFind(k);
        return it == userInfo.cend() ? std::nullopt : std::optional(*it);
    };
    std::optional<QUuid> taskID;
    if (const auto text = value(key::kTaskID)) {
        const QUuid parsed = QUuid::fromString(*text);
        if (!parsed.isNull()) taskID = parsed;
    }
    // Only web links leave the program, whatever the item's source wrote.
    QUrl link;
    if (const auto text = value(key::kURL)) {
        if (const QUrl parsed(*text, QUrl::StrictMode); SafeLinks::isWebLink(parsed)) link = parsed;
    }
    const bool digest = userInfo.contains(key::kOpenToday);

    if (actionKey == id::kMarkRead) {
        r.kind = Route::Kind::markRead;
        r.taskID = taskID;
        r.eventID = value(key::kEventID);
        if (digest) r.digestID = requestID;
        return r;
    }
    if (const auto reauthID = value(key::kReauthID)) {
        r.kind = Route::Kind::reconnect;
        r.target = *reauthID;
        return r;
    }
    if (digest) {
        r.kind = canOpenDigest ? Route::Kind::openDigest : Route::Kind::openToday;
        if (canOpenDigest) r.target = requestID;
        return r;
    }
    if (const auto eventID = value(key::kStartEventID)) {
        r.target = *eventID;
        r.kind = actionKey == id::kJoin   ? Route::Kind::joinEvent
                 : actionKey == id::kLate ? Route::Kind::runningLate
                                          : Route::Kind::openEvent;
        return r;
    }
    if (const auto eventID = value(key::kEventID)) {
        r.target = *eventID;
        r.kind = Route::Kind::respond;
        if (actionKey == id::kJoin) r.kind = Route::Kind::joinEvent;
        else if (actionKey == id::kAccept) r.response = u"accepted"_s;
        else if (actionKey == id::kMaybe) r.response = u"tentative"_s;
        else if (actionKey == id::kDecline) r.response = u"declined"_s;
        else r.kind = Route::Kind::openEvent;
        return r;
    }
    if (actionKey == id::kOpenExternal && !link.isEmpty()) {
        r.kind = Route::Kind::openLink;
        r.link = link;
        return r;
    }
    if (taskID) {
        r.kind = Route::Kind::openTask;
        r.taskID = taskID;
    }
    return r;
}

}  // namespace notify
