#pragma once

// The Linear, Slack and GitHub settings pages' models: the page (its cards'
// connections, the connect row and its wait, the error line, Slack's pasted
// token) and one model per card (what the card shows of its connection, the
// lists it fetches, and the store operations its controls call). Nothing here
// writes a connection itself.

#include "Views/Main/Sidebar/SidebarCalendarsModel.h"
#include "Views/Settings/Integrations/IntegrationRules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// The shapes of a page's connect row, for QML: `face.shape === ConnectRowShape.AddButton`.
class ConnectRowShape : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ConnectRowShape holds the shapes of the connect row only")

public:
    // Unknown before the page knows its provider; then "Connect Linear" (first),
    // "Add another workspace" (waiting), or the add button.
    enum Shape { Unknown, First, Waiting, AddButton };
    Q_ENUM(Shape)
};

// The connect row of a provider page.
struct ToolConnectRow {
    Q_GADGET
    QML_VALUE_TYPE(toolConnectRow)
    Q_PROPERTY(ConnectRowShape::Shape shape MEMBER shape CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool waiting MEMBER waiting CONSTANT)

public:
    ConnectRowShape::Shape shape = ConnectRowShape::Unknown;
    QString title;
    QString detail;
    bool waiting = false;

    bool operator==(const ToolConnectRow&) const = default;
};

// A chip of a scope section: a team or a column.
struct ToolScopeChip {
    Q_GADGET
    QML_VALUE_TYPE(toolScopeChip)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString tip MEMBER tip CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    QString id;
    QString title;
    QString tip;
    bool on = false;

    bool operator==(const ToolScopeChip&) const = default;
};

// One scope section of a Linear card (its teams or its columns).
struct ToolScopeSection {
    Q_GADGET
    QML_VALUE_TYPE(toolScopeSection)
    // toolScopeChip each.
    Q_PROPERTY(QVariantList chips MEMBER chips CONSTANT)
    Q_PROPERTY(bool hasCount MEMBER hasCount CONSTANT)
    Q_PROPERTY(QString countText MEMBER countText CONSTANT)
    Q_PROPERTY(int selected MEMBER selected CONSTANT)
    Q_PROPERTY(bool noneSelected MEMBER noneSelected CONSTANT)
    Q_PROPERTY(bool loading MEMBER loading CONSTANT)
    Q_PROPERTY(QString emptyText MEMBER emptyText CONSTANT)
    Q_PROPERTY(bool allOn MEMBER allOn CONSTANT)
    Q_PROPERTY(bool noneOn MEMBER noneOn CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)

public:
    QVariantList chips;
    bool hasCount = false;
    QString countText;
    int selected = 0;
    bool noneSelected = false;
    bool loading = false;
    QString emptyText;
    bool allOn = false;
    bool noneOn = false;
    bool attention = false;

    bool operator==(const ToolScopeSection&) const = default;
};

// How far a Linear workspace's setup has come.
struct LinearSetupProgress {
    Q_GADGET
    QML_VALUE_TYPE(linearSetupProgress)
    Q_PROPERTY(bool teamsDone MEMBER teamsDone CONSTANT)
    Q_PROPERTY(bool columnsUnlocked MEMBER columnsUnlocked CONSTANT)
    Q_PROPERTY(bool columnsDone MEMBER columnsDone CONSTANT)
    Q_PROPERTY(bool completionUnlocked MEMBER completionUnlocked CONSTANT)

public:
    bool teamsDone = false;
    bool columnsUnlocked = false;
    bool columnsDone = false;
    bool completionUnlocked = false;

    bool operator==(const LinearSetupProgress&) const = default;
};

// A GitHub account's four switches.
struct GitHubFilters {
    Q_GADGET
    QML_VALUE_TYPE(gitHubFilters)
    Q_PROPERTY(bool assigned MEMBER assigned CONSTANT)
    Q_PROPERTY(bool reviewRequests MEMBER reviewRequests CONSTANT)
    Q_PROPERTY(bool authored MEMBER authored CONSTANT)
    Q_PROPERTY(bool mentions MEMBER mentions CONSTANT)

public:
    bool assigned = false;
    bool reviewRequests = false;
    bool authored = false;
    bool mentions = false;

    bool operator==(const GitHubFilters&) const = default;
};

// A row of a GitHub card's repository list.
struct GitHubRepoRow {
    Q_GADGET
    QML_VALUE_TYPE(gitHubRepoRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool locked MEMBER locked CONSTANT)
    Q_PROPERTY(bool subscribed MEMBER subscribed CONSTANT)

public:
    QString name;
    QString detail;
    bool locked = false;
    bool subscribed = false;

    bool operator==(const GitHubRepoRow&) const = default;
};

// Shared by the models below: the store, the signals that redraw, one refresh.
class ToolModelBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit ToolModelBase(QObject* parent = nullptr);
    ~ToolModelBase() override;
    AppStore* store() const;
    void setStore(AppStore* store);

signals:
    void storeChanged();
    void changed();

protected:
    virtual void refresh() = 0;
    void watch(AppStore& store);

    QPointer<AppStore> m_store;

private:
    QList<QMetaObject::Connection> m_connections;
};

// One provider page: "linear", "slack" or "github".
class ToolPageModel : public ToolModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tool READ tool WRITE setTool NOTIFY changed)
    // The connections' ids, in the store's order: one card each.
    Q_PROPERTY(QStringList ids READ ids NOTIFY changed)
    Q_PROPERTY(bool isFirst READ isFirst NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(ToolConnectRow connectRow READ connectRow NOTIFY changed)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    // Slack's pasted token: "Checking the token…", "Connected." or empty.
    Q_PROPERTY(QString tokenStatus READ tokenStatus NOTIFY changed)

public:
    explicit ToolPageModel(QObject* parent = nullptr);

    QString tool() const { return m_tool; }
    void setTool(const QString& tool);
    QStringList ids() const;
    bool isFirst() const { return ids().isEmpty(); }
    bool waiting() const;
    ToolConnectRow connectRow() const;
    bool isSigningIn() const;
    QString lastError() const;
    QString tokenStatus() const { return m_tokenStatus; }

    Q_INVOKABLE void connect();
    Q_INVOKABLE void cancelConnect();
    // "Connect" of the token fallback may be pressed.
    Q_INVOKABLE bool tokenUsable(const QString& token) const;
    // Checks and adds a pasted Slack token; `done` (true when it was taken) follows.
    Q_INVOKABLE void connectWithToken(const QString& token);

signals:
    void tokenChecked(bool connected);

protected:
    void refresh() override { emit changed(); }

private:
    QString m_tool;
    QString m_tokenStatus;
};

// What every connection card shows of its connection, by its id.
class ConnectionCardModel : public ToolModelBase {
    Q_OBJECT
    Q_PROPERTY(QString connectionID READ connectionID WRITE setConnectionID NOTIFY changed)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    // The head's chip, menu and attention row (integrationRules::head).
    Q_PROPERTY(integrationRules::HeadFace head READ head NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY changed)
    Q_PROPERTY(QString hiddenTitle READ hiddenTitle NOTIFY changed)

public:
    using ToolModelBase::ToolModelBase;

    QString connectionID() const { return m_id; }
    void setConnectionID(const QString& id);
    virtual bool exists() const = 0;
    virtual QString name() const = 0;
    virtual QString subtitle() const = 0;
    virtual integrationRules::HeadFace head() const = 0;
    virtual bool enabled() const = 0;
    virtual int hiddenCount() const = 0;
    virtual QString hiddenTitle() const = 0;

protected:
    QString m_id;
};

// One Linear workspace's card.
class LinearCardModel : public ConnectionCardModel {
    Q_OBJECT
    QML_ELEMENT
    // The setup shows in place of the settings.
    Q_PROPERTY(bool nudged READ nudged NOTIFY changed)
    // The celebration plays over the card.
    Q_PROPERTY(bool justFinished READ justFinished NOTIFY changed)
    Q_PROPERTY(bool onlyMine READ onlyMine NOTIFY changed)
    // "nothing", "done" or "canceled".
    Q_PROPERTY(QString onComplete READ onComplete NOTIFY changed)
    // The two scope sections.
    Q_PROPERTY(ToolScopeSection teams READ teams NOTIFY changed)
    Q_PROPERTY(ToolScopeSection columns READ columns NOTIFY changed)
    // The setup steps.
    Q_PROPERTY(LinearSetupProgress steps READ steps NOTIFY changed)

public:
    explicit LinearCardModel(QObject* parent = nullptr);

    bool exists() const override { return m_connection.has_value(); }
    QString name() const override;
    QString subtitle() const override;
    integrationRules::HeadFace head() const override;
    bool enabled() const override { return !m_connection || m_connection->isEnabled; }
    int hiddenCount() const override;
    QString hiddenTitle() const override;
    bool nudged() const;
    bool justFinished() const;
    bool onlyMine() const { return m_connection && m_connection->onlyAssignedToMe; }
    QString onComplete() const;
    ToolScopeSection teams() const;
    ToolScopeSection columns() const;
    LinearSetupProgress steps() const;

    // The teams and the workflow states: from the cache when fresh, else fetched.
    Q_INVOKABLE void load();
    Q_INVOKABLE void toggleTeam(const QString& id);
    Q_INVOKABLE void selectAllTeams();
    Q_INVOKABLE void selectNoTeams();
    Q_INVOKABLE void toggleColumn(const QString& name);
    Q_INVOKABLE void selectAllColumns();
    Q_INVOKABLE void selectNoColumns();
    Q_INVOKABLE void setOnlyMine(bool onlyMine);
    Q_INVOKABLE void setCompleteAction(const QString& action);
    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void restore();
    Q_INVOKABLE void remove();
    Q_INVOKABLE void finishSetup();
    Q_INVOKABLE void celebrationDone();
    // The celebration came on screen: 1.8 s later the flag clears, whether or not the card is still there.
    Q_INVOKABLE void celebrationShown();
    // 26 confetti pieces (integrationRules::Piece).
    Q_INVOKABLE QVariantList celebrationPieces() const;

    // For the tests: the lists as the card holds them.
    void setLists(QList<LinearAPI::TeamInfo> teams, QList<LinearAPI::StateInfo> states);

protected:
    void refresh() override;

private:
    void setTeams(const std::optional<QStringList>& ids);
    void setColumns(const std::optional<QStringList>& names);
    QCoro::Task<> fetchTeams();
    QCoro::Task<> fetchStates();

    std::optional<LinearConnection> m_connection;
    QList<LinearAPI::TeamInfo> m_teams;
    QList<LinearAPI::StateInfo> m_states;
    bool m_loadingTeams = false;
    bool m_loadingStates = false;
};

// One Slack workspace's card.
class SlackCardModel : public ConnectionCardModel {
    Q_OBJECT
    QML_ELEMENT
    // The stored emoji and the capture row's detail.
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    Q_PROPERTY(QString emojiDetail READ emojiDetail NOTIFY changed)
    // Why the last typed emoji was refused; empty otherwise.
    Q_PROPERTY(QString emojiError READ emojiError NOTIFY changed)

public:
    explicit SlackCardModel(QObject* parent = nullptr);

    bool exists() const override { return m_connection.has_value(); }
    QString name() const override;
    QString subtitle() const override;
    integrationRules::HeadFace head() const override;
    bool enabled() const override { return !m_connection || m_connection->isEnabled; }
    int hiddenCount() const override;
    QString hiddenTitle() const override;
    QString emoji() const { return m_connection ? m_connection->emoji : QString(); }
    QString emojiError() const { return m_emojiError; }
    QString emojiDetail() const;

    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void restore();
    Q_INVOKABLE void saveEmoji(const QString& typed);
    Q_INVOKABLE void remove();

protected:
    void refresh() override;

private:
    std::optional<SlackConnection> m_connection;
    QString m_emojiError;
};

// One GitHub account's card, with its repository list.
class GitHubCardModel : public ConnectionCardModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString login READ login NOTIFY changed)
    // The four switches.
    Q_PROPERTY(GitHubFilters filters READ filters NOTIFY changed)
    // Nothing is switched on and nothing subscribed.
    Q_PROPERTY(bool wantsNothing READ wantsNothing NOTIFY changed)
    Q_PROPERTY(bool anySubscribed READ anySubscribed NOTIFY changed)
    Q_PROPERTY(QString repoSummary READ repoSummary NOTIFY changed)
    Q_PROPERTY(bool loadingRepos READ loadingRepos NOTIFY changed)
    Q_PROPERTY(QString repoQuery READ repoQuery WRITE setRepoQuery NOTIFY changed)
    // The filter row shows: nine names or more.
    Q_PROPERTY(bool showsFilter READ showsFilter NOTIFY changed)
    // The list's rows, keyed by full name (gitHubRepoRow).
    Q_PROPERTY(SidebarRows* repos READ repos CONSTANT)
    Q_PROPERTY(QString reposEmptyText READ reposEmptyText NOTIFY changed)

public:
    explicit GitHubCardModel(QObject* parent = nullptr);

    bool exists() const override { return m_connection.has_value(); }
    QString name() const override;
    QString login() const { return m_connection ? m_connection->login : QString(); }
    QString subtitle() const override;
    integrationRules::HeadFace head() const override;
    bool enabled() const override { return !m_connection || m_connection->isEnabled; }
    int hiddenCount() const override;
    QString hiddenTitle() const override;
    GitHubFilters filters() const;
    bool wantsNothing() const;
    bool anySubscribed() const { return m_connection && !m_connection->subscribedRepos.isEmpty(); }
    QString repoSummary() const;
    bool loadingRepos() const { return m_loading; }
    QString repoQuery() const { return m_query; }
    void setRepoQuery(const QString& query);
    bool showsFilter() const;
    SidebarRows* repos() { return &m_repos; }
    QString reposEmptyText() const;

    Q_INVOKABLE void load();
    // "assigned", "reviewRequests", "authored" or "mentions".
    Q_INVOKABLE void setFilter(const QString& which, bool on);
    Q_INVOKABLE void setSubscribed(const QString& fullName, bool on);
    Q_INVOKABLE void unsubscribeAll();
    Q_INVOKABLE void setEnabled(bool enabled);
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void restore();
    Q_INVOKABLE void remove();

protected:
    void refresh() override;

private:
    QCoro::Task<> fetch();
    void rebuildRepos();

    std::optional<GitHubConnection> m_connection;
    QList<GitHubAPI::RepoInfo> m_available;
    bool m_loading = false;
    QString m_query;
    SidebarRows m_repos;
};
