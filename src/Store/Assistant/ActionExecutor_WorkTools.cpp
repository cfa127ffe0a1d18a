// The Slack, Linear and GitHub kinds. Each reads the connection it needs
// before its first await and changes nothing in the store itself.

#include "Store/Assistant/ActionExecutorSteps.h"

#include "Models/PlenwickPayload.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Slack/SlackAPI.h"
#include "Store/AppStore.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/StorePorts.h"
#include "Store/Providers/LinearClient.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Support/ProviderRoots.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

using Steps = ActionExecutor::Steps;

// A message due this soon is posted at once.
constexpr qint64 kScheduleAfterMs = 15'000;

// "yyyy-MM-ddTHH:mm:ss" and the local offset ("+01:00", "Z" for none).
QString localInternetDate(const QDateTime& t) {
    const QDateTime local = t.toTimeZone(QTimeZone::systemTimeZone());
    const int offset = local.offsetFromUtc();
    QString text = local.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s);
    if (offset == 0) return text + u'Z';
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? u'-' : u'+') +
           u"%1:%2"_s.arg(minutes / 60, 2, 10, QChar(u'0')).arg(minutes % 60, 2, 10, QChar(u'0'));
}

}  // namespace

QUrl Steps::slackBase(const ActionExecutor& self) {
    return self.m_clients.slackBaseURL.isEmpty() ? SlackAPI::defaultBaseURL() : self.m_clients.slackBaseURL;
}

QUrl Steps::linearEndpoint(const ActionExecutor& self) {
    return self.m_clients.linearEndpoint.isEmpty() ? LinearAPI::defaultEndpoint() : self.m_clients.linearEndpoint;
}

QCoro::Task<ActionExecutor::Outcome> Steps::replySlack(ActionExecutor self, PlenwickAction action) {
    const auto read = payload::replySlack(action.payload);
    const payload::ReplySlack* fields = std::get_if<payload::ReplySlack>(&read);
    if (!fields || fields->text.isEmpty()) throw PlenwickExecutionError::badPayload(u"the message text"_s);
    const QString& message = fields->text;
    const std::optional<QString>& channel = fields->channel;
    const std::optional<QString>& userId = fields->userId;
    const QStringList& userIds = fields->userIds;
    if (!channel && !userId && userIds.size() < 2) throw PlenwickExecutionError::badPayload(u"a channel or a person"_s);
    const std::optional<QString>& teamId = fields->teamId;
    std::optional<SlackConnection> connection;
    for (const SlackConnection& c : store(self).slackConnections()) {
        if (c.isEnabled && (!teamId || c.teamId == *teamId)) {
            connection = c;
            break;
        }
    }
    if (!connection) throw PlenwickExecutionError::notFound(u"a connected Slack workspace"_s);
    const std::optional<QDateTime>& sendAt = fields->sendAt;

    const SlackAPI api = co_await SlackAPI::forConnection(*connection, self.m_clients.slackAuth, slackBase(self));
    QString target;
    std::optional<QString> threadTs;
    if (channel) {
        target = *channel;
        threadTs = fields->threadTs;
    } else if (userId) {
        target = co_await api.openDM(*userId);
    } else {
        target = co_await api.openGroupDM(userIds);
    }

    if (sendAt && now(self).msecsTo(*sendAt) > kScheduleAfterMs) {
        const SlackAPI::Scheduled scheduled = co_await api.scheduleMessage(target, message, *sendAt, threadTs);
        co_return Outcome{PlenwickInverse::DeleteScheduledSlack{connection->teamId, scheduled.channel,
                                                                scheduled.scheduledMessageId, connection->id},
                          std::nullopt, QMap<QString, QString>{{u"scheduledFor"_s, localInternetDate(*sendAt)}}};
    }
    co_await api.postMessage(target, message, threadTs);
    if (!sendAt) co_return Outcome{};
    co_return Outcome{PlenwickInverse::None{}, std::nullopt, QMap<QString, QString>{{u"sentNow"_s, u"true"_s}}};
}

QCoro::Task<ActionExecutor::Outcome> Steps::updateLinearIssue(ActionExecutor self, PlenwickAction action) {
    const auto read = payload::updateLinearIssue(action.payload);
    const payload::UpdateLinearIssue* fields = std::get_if<payload::UpdateLinearIssue>(&read);
    if (!fields) throw PlenwickExecutionError::badPayload(u"an issue"_s);
    const QString& issueId = fields->issueId;
    AppStore& app = store(self);
    std::optional<TaskItem> task;
    std::optional<LinearRef> ref;
    const QList<TaskItem> allTasks = app.tasks();
    for (const TaskItem& t : allTasks) {
        const LinearRef* linear = t.source.linearRef();
        if (linear && linear->issueId == issueId) {
            task = t;
            ref = *linear;
            break;
        }
    }
    if (!ref) throw PlenwickExecutionError::notFound(u"that Linear issue among your tasks"_s);
    const std::optional<QString>& state = fields->state;
    if (!state) throw PlenwickExecutionError::unsupported(u"changing priority, estimate or due date in Linear"_s);

    const LinearAPI api =
        co_await linearAPI(app.linearConnections(), *ref, self.m_clients.linearAuth, linearEndpoint(self));
    const std::optional<QString> before = ref->stateName.isEmpty() ? std::nullopt : std::optional(ref->stateName);
    co_await api.setIssue(issueId, ref->teamId, *state);
    co_return Outcome{PlenwickInverse::ReopenLinear{issueId, task->id, before}, std::nullopt, std::nullopt};
}

QCoro::Task<ActionExecutor::Outcome> Steps::createLinearIssue(ActionExecutor self, PlenwickAction action) {
    const auto read = payload::createLinearIssue(action.payload);
    const payload::CreateLinearIssue* fields = std::get_if<payload::CreateLinearIssue>(&read);
    if (!fields) throw PlenwickExecutionError::badPayload(u"a team and a title"_s);
    const QString& teamId = fields->teamId;
    QList<LinearConnection> enabled;
    for (const LinearConnection& c : store(self).linearConnections())
        if (c.isEnabled) enabled << c;
    const auto first = [&](auto&& matches) -> std::optional<LinearConnection> {
        for (const LinearConnection& c : std::as_const(enabled))
            if (matches(c)) return c;
        return std::nullopt;
    };
    std::optional<LinearConnection> connection;
    if (const std::optional<QString>& wanted = fields->connectionId)
        connection = first([&](const LinearConnection& c) { return c.id == *wanted; });
    if (!connection)
        connection = first([&](const LinearConnection& c) {
            return c.teamFilter.kind == LinearSelection::Kind::only && c.teamFilter.ids.contains(teamId);
        });
    if (!connection && !enabled.isEmpty()) connection = enabled.first();
    if (!connection) throw PlenwickExecutionError::notFound(u"a Linear workspace"_s);

    LinearAPI::NewIssue issue;
    issue.teamId = teamId;
    issue.title = fields->title;
    issue.description = fields->description;
    issue.priority = fields->priority;
    issue.estimate = fields->estimate;
    issue.dueDate = fields->dueDate;
    if (fields->assignToMe) issue.assigneeId = connection->viewerId;

    const LinearAPI api =
        co_await LinearAPI::forConnection(*connection, self.m_clients.linearAuth, linearEndpoint(self));
    const LinearAPI::CreatedIssue created = co_await api.createIssue(issue);
    syncLinearSoon(self, connection->id);
    co_return Outcome{PlenwickInverse::TrashLinear{created.id, connection->id}, std::nullopt,
                      QMap<QString, QString>{{u"issueId"_s, created.id},
                                             {u"identifier"_s, created.identifier},
                                             {u"url"_s, created.url}}};
}

QCoro::Task<ActionExecutor::Outcome> Steps::reviewGitHubPR(ActionExecutor self, PlenwickAction action) {
    const auto read = payload::reviewGitHubPR(action.payload);
    const payload::ReviewGitHubPR* fields = std::get_if<payload::ReviewGitHubPR>(&read);
    if (!fields) throw PlenwickExecutionError::badPayload(u"a pull request"_s);
    const QString& repo = fields->repo;
    const qint64 number = fields->number;
    GitHubAPI::ReviewEvent event;
    if (fields->event == u"approve"_s) event = GitHubAPI::ReviewEvent::approve;
    else if (fields->event == u"request_changes"_s) event = GitHubAPI::ReviewEvent::requestChanges;
    else if (fields->event == u"comment"_s) event = GitHubAPI::ReviewEvent::comment;
    else throw PlenwickExecutionError::badPayload(u"what the review does"_s);

    QList<GitHubConnection> enabled;
    for (const GitHubConnection& c : store(self).githubConnections())
        if (c.isEnabled) enabled << c;
    std::optional<GitHubConnection> connection;
    if (const std::optional<QString>& wanted = fields->connectionId)
        for (const GitHubConnection& c : std::as_const(enabled))
            if (c.id == *wanted) {
                connection = c;
                break;
            }
    if (!connection && enabled.size() == 1) connection = enabled.first();
    if (!connection) throw PlenwickExecutionError::notFound(u"the GitHub account for that pull request"_s);

    const std::optional<QUrl> page =
        co_await GitHubAPI::submitReview(*connection, repo, number, event, fields->body, self.m_clients.github);
    syncGitHubSoon(self, connection->id);
    QUrl url;
    if (page) {
        url = *page;
    } else {
        // The review went in, so the repository's name passed the client's check.
        const QUrl web = self.m_clients.githubWeb.isEmpty() ? ProviderRoots::root(ProviderRoots::Service::githubWeb)
                                                            : self.m_clients.githubWeb;
        url = ProviderRoots::join(web, repo.toUtf8() + "/pull/" + QByteArray::number(number));
    }
    co_return Outcome{PlenwickInverse::None{}, std::nullopt,
                      QMap<QString, QString>{{u"url"_s, url.toString(QUrl::FullyEncoded)}}};
}

void Steps::syncLinearSoon(const ActionExecutor& self, const QString& connectionID) {
    if (!self.m_app) return;
    if (ports::Integrations* tools = self.m_app->ports().integrations)
        async::detach(tools->syncLinear(connectionID, true), lcStore, u"Reading Linear after the assistant's change"_s);
}

void Steps::syncGitHubSoon(const ActionExecutor& self, const QString& connectionID) {
    if (!self.m_app) return;
    if (ports::Integrations* tools = self.m_app->ports().integrations)
        async::detach(tools->syncGitHub(connectionID, true), lcStore, u"Reading GitHub after the assistant's review"_s);
}
