#pragma once

#include "Models/AppSettings.h"
#include "Models/GitHubConnection.h"
#include "Models/GoogleAccount.h"
#include "Models/LinearConnection.h"
#include "Models/SlackConnection.h"
#include "Models/SyncStatus.h"
#include "Models/TaskItem.h"
#include "Models/UserSession.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What the engine needs of the central store. The store implements it; every
// member is called on the main thread.
class SyncEngineStore {
public:
    virtual ~SyncEngineStore() = default;

    // The signed-in user; absent while nobody is signed in.
    virtual std::optional<UserSession> session() const = 0;
    virtual SyncStatus syncStatus() const = 0;
    // Writing a value equal to the current one changes nothing.
    virtual void setSyncStatus(const SyncStatus& status) = 0;
    // The last successful exchange with the sync server.
    virtual std::optional<QDateTime> lastSyncAt() const = 0;
    virtual void setLastSyncAt(const std::optional<QDateTime>& at) = 0;
    // Ends the session: stops the engine and the event stream, clears the
    // session and shows `reason`.
    virtual void handleSessionExpired(const QString& reason) = 0;
    // Re-arms the refresh timer with the settings' interval.
    virtual void rescheduleRefreshTimer() = 0;

    // The nine synchronised collections. Each setter persists the collection
    // and calls noteChange() with its name, as after any write.
    virtual QList<GoogleAccount> accounts() const = 0;
    virtual void setAccounts(const QList<GoogleAccount>& accounts) = 0;
    virtual QList<TaskItem> tasks() const = 0;
    virtual void setTasks(const QList<TaskItem>& tasks) = 0;
    virtual QList<LinearConnection> linearConnections() const = 0;
    virtual void setLinearConnections(const QList<LinearConnection>& connections) = 0;
    virtual QList<SlackConnection> slackConnections() const = 0;
    virtual void setSlackConnections(const QList<SlackConnection>& connections) = 0;
    virtual QList<GitHubConnection> githubConnections() const = 0;
    virtual void setGithubConnections(const QList<GitHubConnection>& connections) = 0;
    virtual QSet<QString> dismissedLinearIssues() const = 0;
    virtual void setDismissedLinearIssues(const QSet<QString>& ids) = 0;
    virtual QSet<QString> dismissedSlackMessages() const = 0;
    virtual void setDismissedSlackMessages(const QSet<QString>& ids) = 0;
    virtual QSet<QString> dismissedGitHubItems() const = 0;
    virtual void setDismissedGitHubItems(const QSet<QString>& ids) = 0;
    virtual AppSettings settings() const = 0;
    virtual void setSettings(const AppSettings& settings) = 0;
};
