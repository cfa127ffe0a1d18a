#pragma once

// A small central store for the sync engine's tests: it holds the nine
// collections, the session and the sync status, and reacts to writes as the
// real store does (each write notes the change with the engine; writing the
// settings and ending the session have their reactions). No persistence.

#include "Services/Sync/SyncEngine.h"

#include <QPointer>

class MemoryStore : public SyncEngine::Store {
public:
    // The engine whose noteChange() every write calls, as the store's hooks do.
    QPointer<SyncEngine> engine;

    std::optional<UserSession> currentSession;
    SyncStatus status;
    std::optional<QDateTime> syncedAt;

    QList<GoogleAccount> accountList;
    QList<TaskItem> taskList;
    QList<LinearConnection> linearList;
    QList<SlackConnection> slackList;
    QList<GitHubConnection> githubList;
    QSet<QString> dismissedLinear;
    QSet<QString> dismissedSlack;
    QSet<QString> dismissedGitHub;
    AppSettings settingsValue;

    // What happened, for the tests to read.
    QStringList writes;               // collection names, in order of their writes
    QList<SyncStatus> statusChanges;  // every status that differed from the one before
    QStringList expiredReasons;
    int refreshTimerReschedules = 0;

    MemoryStore() {
        UserSession s;
        s.sub = QStringLiteral("user-1");
        s.email = QStringLiteral("ana@example.com");
        currentSession = s;
    }

    std::optional<UserSession> session() const override { return currentSession; }
    SyncStatus syncStatus() const override { return status; }
    void setSyncStatus(const SyncStatus& s) override {
        if (s == status) return;
        status = s;
        statusChanges.append(s);
    }
    std::optional<QDateTime> lastSyncAt() const override { return syncedAt; }
    void setLastSyncAt(const std::optional<QDateTime>& at) override { syncedAt = at; }
    void handleSessionExpired(const QString& reason) override {
        expiredReasons.append(reason);
        if (engine) engine->stop();
        currentSession.reset();
    }
    void rescheduleRefreshTimer() override { ++refreshTimerReschedules; }

    QList<GoogleAccount> accounts() const override { return accountList; }
    void setAccounts(const QList<GoogleAccount>& v) override { write(accountList, v, "accounts"); }
    QList<TaskItem> tasks() const override { return taskList; }
    void setTasks(const QList<TaskItem>& v) override { write(taskList, v, "tasks"); }
    QList<LinearConnection> linearConnections() const override { return linearList; }
    void setLinearConnections(const QList<LinearConnection>& v) override { write(linearList, v, "linearConnections"); }
    QList<SlackConnection> slackConnections() const override { return slackList; }
    void setSlackConnections(const QList<SlackConnection>& v) override { write(slackList, v, "slackConnections"); }
    QList<GitHubConnection> githubConnections() const override { return githubList; }
    void setGithubConnections(const QList<GitHubConnection>& v) override { write(githubList, v, "githubConnections"); }
    QSet<QString> dismissedLinearIssues() const override { return dismissedLinear; }
    void setDismissedLinearIssues(const QSet<QString>& v) override {
        write(dismissedLinear, v, "dismissedLinearIssues");
    }
    QSet<QString> dismissedSlackMessages() const override { return dismissedSlack; }
    void setDismissedSlackMessages(const QSet<QString>& v) override {
        write(dismissedSlack, v, "dismissedSlackMessages");
    }
    QSet<QString> dismissedGitHubItems() const override { return dismissedGitHub; }
    void setDismissedGitHubItems(const QSet<QString>& v) override { write(dismissedGitHub, v, "dismissedGitHubItems"); }
    AppSettings settings() const override { return settingsValue; }
    void setSettings(const AppSettings& v) override { write(settingsValue, v, "settings"); }

private:
    template <class T>
    void write(T& field, const T& value, const char* name) {
        field = value;
        writes.append(QLatin1String(name));
        if (engine) engine->noteChange(QLatin1String(name));
    }
};
