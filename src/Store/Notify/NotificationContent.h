#pragma once

// What each of the program's system notifications says and offers, and where a
// click or a button on one leads: pure functions of their inputs.

#include "Models/CalendarEvent.h"
#include "Models/NotifierSource.h"
#include "Models/TaskItem.h"
#include "Store/Ports/NotificationPosts.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace notify {

// Categories, actions and the click, by their identifiers.
namespace id {
inline const QString kPrefix = QStringLiteral("app.plenwick.mac.");
inline const QString kNewTaskCategory = kPrefix + QStringLiteral("newTask.");
inline const QString kReauthCategory = kPrefix + QStringLiteral("reauth");
inline const QString kDigestCategory = kPrefix + QStringLiteral("dailyDigest");
inline const QString kInviteCategory = kPrefix + QStringLiteral("invite");
inline const QString kInviteJoinCategory = kPrefix + QStringLiteral("invite.join");
inline const QString kStartCategory = kPrefix + QStringLiteral("eventStart");
inline const QString kStartJoinOnlyCategory = kPrefix + QStringLiteral("eventStart.joinOnly");
inline const QString kStartLateOnlyCategory = kPrefix + QStringLiteral("eventStart.lateOnly");

inline const QString kMarkRead = kPrefix + QStringLiteral("markRead");
inline const QString kOpenExternal = kPrefix + QStringLiteral("openExternal");
inline const QString kReconnect = kPrefix + QStringLiteral("reconnect");
inline const QString kAccept = kPrefix + QStringLiteral("invite.accept");
inline const QString kMaybe = kPrefix + QStringLiteral("invite.maybe");
inline const QString kDecline = kPrefix + QStringLiteral("invite.decline");
inline const QString kJoin = kPrefix + QStringLiteral("eventStart.join");
inline const QString kLate = kPrefix + QStringLiteral("eventStart.late");
// The click on the notification itself.
inline const QString kDefault = QStringLiteral("default");
}  // namespace id

// The user-info keys.
namespace key {
inline const QString kTaskID = QStringLiteral("taskID");
inline const QString kURL = QStringLiteral("url");
inline const QString kEventID = QStringLiteral("eventID");
inline const QString kStartEventID = QStringLiteral("startEventID");
inline const QString kReauthID = QStringLiteral("reauthID");
inline const QString kOpenToday = QStringLiteral("openToday");
}  // namespace key

// One notification's content.
struct Content {
    QString title;
    QString subtitle;
    QString body;
    // Empty: no buttons, only the click.
    QString category;
    QString thread;
    QHash<QString, QString> userInfo;
    // The desktop's default sound.
    bool sound = true;

    bool operator==(const Content&) const = default;
};

// One button of a category.
struct Action {
    QString key;
    QString title;
    // Brings the program forward before the action is carried out.
    bool foreground = false;
    // Drawn as destructive where the desktop can (no freedesktop service can).
    bool destructive = false;

    bool operator==(const Action&) const = default;
};

// The buttons of a category, in order; none for an unknown one.
QList<Action> actions(const QString& category);
// Whether answering with `actionKey` brings the program forward; the click always does.
bool isForeground(const QString& category, const QString& actionKey);

// ---- invitations ------------------------------------------------------------------------------------

// "invite." + id, and "invite.remind." + id for its reminder.
QString inviteRequestID(const QString& eventID);
QString inviteReminderRequestID(const QString& eventID);
// An invitation, or the reminder of one an hour before it starts; `now` decides the Join button.
Content invite(const CalendarEvent& event, bool reminder, const QDateTime& now);
// One notification for `count` invitations, starting with `first`.
Content invitesSummary(int count, const CalendarEvent& first);

// ---- meeting starts -----------------------------------------------------------------------------------

// "start." + event id + "." + the fire time in whole seconds since 1970.
QString startRequestID(const ports::NotificationPosts::EventStartAlert& alert);
Content eventStart(const ports::NotificationPosts::EventStartAlert& alert);

// ---- new tasks and reconnects ------------------------------------------------------------------------

// Up to four tasks get a banner each; from five on, one summary.
inline constexpr int kFirstSummaryCount = 5;
Content newTaskBanner(const TaskItem& task, NotifierSource source, const QString& workspace);
Content newTasksSummary(const QList<TaskItem>& tasks, NotifierSource source, const QString& workspace);
// "Linear issue", "Slack message", "GitHub item", "action item".
QString kindNoun(NotifierSource source);
// "reauth." + id.
QString reauthRequestID(const QString& id);
Content reauth(const QString& id, const QString& title, const QString& detail);

// ---- digests -----------------------------------------------------------------------------------------------

QString liveDigestRequestID(const QString& identifier);
Content digest(const QString& title, const QString& body);

// ---- where a click or a button leads ---------------------------------------------------------------------

struct Route {
    enum class Kind {
        nothing,
        markRead,
        reconnect,
        openDigest,
        openToday,
        joinEvent,
        runningLate,
        openEvent,
        respond,
        openLink,
        openTask,
    };
    Kind kind = Kind::nothing;
    // The event, connection or request the route names.
    QString target;
    // For respond: "accepted", "tentative" or "declined".
    QString response;
    std::optional<QUuid> taskID;
    std::optional<QString> eventID;
    std::optional<QString> digestID;
    // For openLink: a web link (http or https) only.
    QUrl link;

    bool operator==(const Route&) const = default;
};

// Where answering the notification posted as `requestID` with `actionKey` leads.
// `canOpenDigest`: a digest's click opens its day report (else the Today page).
Route route(const QString& actionKey, const QString& requestID, const QHash<QString, QString>& userInfo,
            bool canOpenDigest);

}  // namespace notify
