#pragma once

// The companion of the first run's Linear setup panel (OnboardingLinearSetup)
// for one connection: the workspace's teams and workflow states, read through
// the store's settings fetch cache before the Linear client is asked; the team
// and column chips and the completion choice, each saved the moment it is
// made from the store's current copy of the connection; and the end of the
// guided setup once a team and a column are chosen. Main thread only.

#include "Models/LinearConnection.h"
#include "Services/Linear/LinearAPI.h"
#include "Views/Onboarding/Steps/OnboardingStepModels.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class Integrations;
class LinearAuth;
Q_MOC_INCLUDE("Store/AppStore.h")

class OnboardingLinearSetupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString connectionId READ connectionId WRITE setConnectionId NOTIFY storeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // A setupTeamChip per loaded team, in name order, by id.
    Q_PROPERTY(OnboardingRows* teams READ teamRows CONSTANT)
    // A setupColumnChip per column offered, in column order, by name.
    Q_PROPERTY(OnboardingRows* columns READ columnRows CONSTANT)
    Q_PROPERTY(QString teamsPlaceholder READ teamsPlaceholder NOTIFY changed)
    Q_PROPERTY(QString columnsPlaceholder READ columnsPlaceholder NOTIFY changed)
    // What choosing no team, or no column, means; empty while some are chosen.
    Q_PROPERTY(QString teamsNote READ teamsNote NOTIFY changed)
    Q_PROPERTY(QString columnsNote READ columnsNote NOTIFY changed)
    // The text of the live completion choice.
    Q_PROPERTY(QString completeText READ completeText NOTIFY changed)
    // A setupCompleteChoice per choice, in menu order.
    Q_PROPERTY(QVariantList completeChoices READ completeChoices NOTIFY changed)

public:
    // Where the panel's Linear client gets its tokens and sends its queries:
    // the shared sign-in and the configured endpoint unless told otherwise.
    struct Client {
        LinearAuth* auth = nullptr;
        QUrl endpoint;
    };
    static void useClient(Client client);
    // The client the Linear panels use now (the chat's teams picker too).
    static Client client();

    explicit OnboardingLinearSetupModel(QObject* parent = nullptr);
    ~OnboardingLinearSetupModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString connectionId() const { return m_connection.id; }
    void setConnectionId(const QString& id);
    bool loading() const { return m_loading; }
    const QList<LinearAPI::TeamInfo>& teams() const { return m_teams; }
    const QList<LinearAPI::StateInfo>& states() const { return m_states; }
    OnboardingRows* teamRows() const { return m_teamRows; }
    OnboardingRows* columnRows() const { return m_columnRows; }
    QString teamsPlaceholder() const;
    QString columnsPlaceholder() const;
    QString teamsNote() const;
    QString columnsNote() const;
    QString completeText() const;
    QVariantList completeChoices() const;
    QStringList visibleStates() const;

    // The store's copy of the connection, else the one the panel was made for.
    LinearConnection live() const;

    // The panel came on screen: the lists from the cache, fetching what it lacks.
    Q_INVOKABLE void load();
    Q_INVOKABLE void toggleTeam(const QString& id);
    Q_INVOKABLE void toggleColumn(const QString& name);
    // "nothing", "done" or "canceled".
    Q_INVOKABLE void choose(const QString& completeAction);

signals:
    void storeChanged();
    void changed();

private:
    Integrations* part() const;
    void connectionsMoved();
    void finishIfAnswered();
    void setLoading(bool loading);
    // The chips and texts follow the lists and the store's copy of the connection.
    void refresh();
    static QCoro::Task<> fetch(QPointer<OnboardingLinearSetupModel> self, QPointer<Integrations> part,
                               LinearConnection connection, bool teams, bool states, Client client);

    QPointer<AppStore> m_store;
    QMetaObject::Connection m_connectionsWatch;
    LinearConnection m_connection;
    LinearSelection m_teamFilter;
    LinearSelection m_stateFilter;
    QList<LinearAPI::TeamInfo> m_teams;
    QList<LinearAPI::StateInfo> m_states;
    bool m_loading = true;
    OnboardingRows* m_teamRows;
    OnboardingRows* m_columnRows;
};
