#pragma once

// The Slack merge: the messages a user marked with a workspace's emoji become
// tasks, follow their text, come back from the trash when marked again, and, on
// a complete listing, the open tasks whose mark was withdrawn go. It works over
// a task list it reads afresh at every message (the list may change while it
// waits for a name) and a source of names; it reads no store of its own.

#include "Models/SlackConnection.h"
#include "Models/TaskItem.h"
#include "Services/Slack/SlackAPI.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

class SlackNames;

namespace slackmerge {

// "<connection id>|<channel id>|<ts>": how a message and its task are matched.
QString messageKey(const QString& connectionId, const QString& channelId, const QString& ts);
// The key of a Slack task of this connection; nothing for any other task.
std::optional<QString> taskKey(const TaskItem& task, const QString& connectionId);

// A one-line title from Slack-formatted text: the first line with something on
// it, links and mentions reduced to what they show, escapes undone, at most 90
// characters; "Slack message" when nothing is left.
QString slackTitle(const QString& text);

// The messages on which the connection's user reacted with its emoji (names
// compared exactly). A reaction without its users counts by name alone.
QList<SlackAPI::SavedMessage> marked(const QList<SlackAPI::SavedMessage>& messages, const SlackConnection& connection);

// Names and links for new tasks. A name that cannot be learned is empty.
class NameSource {
public:
    virtual ~NameSource() = default;
    // "#name", "direct message" or the id.
    virtual QCoro::Task<QString> channel(QString channelId) = 0;
    virtual QCoro::Task<QString> user(QString userId) = 0;
    // The message's own link, else one made or asked for; nothing when none can be had.
    virtual QCoro::Task<std::optional<QUrl>> link(QString channelId, QString ts, std::optional<QUrl> own) = 0;
};

// What the merge works on. Each change is written at once, so a new task shows
// while later messages are still being resolved.
class Host {
public:
    virtual ~Host() = default;
    virtual QList<TaskItem> tasks() const = 0;
    virtual void setTasks(const QList<TaskItem>& tasks) = 0;
    virtual QSet<QString> dismissed() const = 0;
    virtual void setDismissed(const QSet<QString>& keys) = 0;
    virtual QDateTime now() const = 0;
    virtual qint64 defaultDuration() const = 0;
    // False once the connection is gone or its user signed out: the merge stops
    // where it is and changes nothing more.
    virtual bool stillWanted() const = 0;
};

// Merges the marked messages (in order) into the host's tasks; returns the
// tasks it made. `complete`: the list holds every marked message, so what is
// missing from it is no longer marked. Never throws.
QCoro::Task<QList<TaskItem>> merge(Host& host, NameSource& names, QList<SlackAPI::SavedMessage> messages,
                                   QString connectionId, bool complete);

// The program's name source: the names and links learned within one merge, the
// shared cache (a week per name), then Slack. A lookup that fails leaves the
// name empty for the rest of the merge and is not cached.
class SlackLookups final : public NameSource {
public:
    SlackLookups(SlackAPI api, SlackNames& cache, QString workspace);

    QCoro::Task<QString> channel(QString channelId) override;
    QCoro::Task<QString> user(QString userId) override;
    QCoro::Task<std::optional<QUrl>> link(QString channelId, QString ts, std::optional<QUrl> own) override;

private:
    SlackAPI m_api;
    SlackNames& m_cache;
    QString m_workspace;
    QHash<QString, QString> m_channels;
    QHash<QString, QString> m_users;
};

}  // namespace slackmerge
