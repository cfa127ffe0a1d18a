#pragma once

// The companions of the chat's connect card (PlenwickConnectCardView) and its
// pickers. The card reads the store's accounts of its service, the running
// connect flow and the assistant store's card state (only the newest card of
// a service follows it), starts and cancels flows, and turns a confirmed
// picker into a note the assistant store posts once. The calendars picker
// switches calendars in the settings at once and switches shared ones off once
// for an account the card just added (the card keeps which, so a picker made
// again never does it twice). The teams picker reads the workspace's teams and
// states through the store's fetch cache before asking Linear, and saves the
// team filter, default columns and the nudge. Main thread only.

#include "Models/LinearConnection.h"
#include "Services/Linear/LinearAPI.h"
#include "Support/KeyedListModel.h"
#include "Views/Main/Plenwick/PlenwickConnectCard/ConnectCardRules.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class Integrations;
Q_MOC_INCLUDE("Store/AppStore.h")

// What became of the card's connect flow, for QML: `cardModel.phase === ConnectPhase.Note`.
class ConnectPhase : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ConnectPhase holds the phases of the connect card only")

public:
    enum Phase { Idle, Connected, Note };
    Q_ENUM(Phase)
};

// The button in the card's header.
class ConnectHeader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ConnectHeader holds the header buttons of the connect card only")

public:
    enum Button { NoButton, Cancel, Connect, TryAgain };
    Q_ENUM(Button)
};

// An account of the card's service.
struct ConnectAccountRow {
    Q_GADGET
    QML_VALUE_TYPE(connectAccountRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool needsReconnect MEMBER needsReconnect CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    QString id;
    QString name;
    bool needsReconnect = false;
    QString help;

    bool operator==(const ConnectAccountRow&) const = default;
};

// A calendar of the calendars picker.
struct ConnectCalendarRow {
    Q_GADGET
    QML_VALUE_TYPE(connectCalendarRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool isOn MEMBER isOn CONSTANT)
    Q_PROPERTY(bool shared MEMBER shared CONSTANT)
    // The calendar's palette, or undefined without the store's events.
    Q_PROPERTY(QVariant palette MEMBER palette CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)

public:
    QString key;
    QString name;
    bool isOn = false;
    bool shared = false;
    QVariant palette;
    QString accessibleName;

    bool operator==(const ConnectCalendarRow&) const = default;
};

// The calendars picker's "Done": the names of the calendars on, then off.
struct ConnectCalendarsChoice {
    Q_GADGET
    QML_VALUE_TYPE(connectCalendarsChoice)
    Q_PROPERTY(QStringList shown MEMBER shown CONSTANT)
    Q_PROPERTY(QStringList hidden MEMBER hidden CONSTANT)

public:
    QStringList shown;
    QStringList hidden;

    bool operator==(const ConnectCalendarsChoice&) const = default;
};

// A team of the Linear teams picker.
struct ConnectTeamRow {
    Q_GADGET
    QML_VALUE_TYPE(connectTeamRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)

public:
    QString id;
    QString name;
    QString key;
    bool on = false;
    QString accessibleName;

    bool operator==(const ConnectTeamRow&) const = default;
};

class ConnectCardRows : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::setRows;
};

class PlenwickConnectCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY inputsChanged)
    // The card as the message carries it: {service, reason}.
    Q_PROPERTY(QVariant card READ card WRITE setCard NOTIFY inputsChanged)
    Q_PROPERTY(QString messageID READ messageID WRITE setMessageID NOTIFY inputsChanged)
    Q_PROPERTY(QString service READ serviceName NOTIFY inputsChanged)
    // An account's picker lists Linear teams rather than calendars.
    Q_PROPERTY(bool picksTeams READ picksTeams NOTIFY inputsChanged)
    // A connectAccountRow per account, in store order, by id.
    Q_PROPERTY(ConnectCardRows* accounts READ accountRows CONSTANT)
    Q_PROPERTY(int accountCount READ accountCount NOTIFY changed)
    Q_PROPERTY(bool isWaiting READ isWaiting NOTIFY changed)
    Q_PROPERTY(ConnectPhase::Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QString noteText READ noteText NOTIFY changed)
    Q_PROPERTY(bool noteIsError READ noteIsError NOTIFY changed)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    // The account whose picker is open; empty when none.
    Q_PROPERTY(QString openID READ openID NOTIFY changed)
    Q_PROPERTY(QString editing READ editing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(ConnectHeader::Button headerButton READ headerButton NOTIFY changed)
    Q_PROPERTY(bool anyNeedsReconnect READ anyNeedsReconnect NOTIFY changed)
    Q_PROPERTY(QString integrationId READ integrationId NOTIFY inputsChanged)
    Q_PROPERTY(QString addAnotherLabel READ addAnotherLabel NOTIFY inputsChanged)
    Q_PROPERTY(QString pickerLabel READ pickerLabel NOTIFY inputsChanged)

public:
    using Service = connectcard::Service;
    using Account = connectcard::Account;

    explicit PlenwickConnectCardModel(QObject* parent = nullptr);
    ~PlenwickConnectCardModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariant card() const { return m_cardValue; }
    void setCard(const QVariant& card);
    const QString& messageID() const { return m_messageID; }
    void setMessageID(const QString& id);
    Service service() const { return m_service; }
    QString serviceName() const;
    bool picksTeams() const { return m_service == Service::linear; }

    const QList<Account>& accountList() const { return m_accounts; }
    ConnectCardRows* accountRows() const { return m_accountRows; }
    int accountCount() const { return int(m_accounts.size()); }
    bool isWaiting() const { return m_isWaiting; }
    bool isNewest() const { return m_isNewest; }
    ConnectPhase::Phase phase() const;
    QString noteText() const;
    bool noteIsError() const;
    bool isConnected() const;
    QString openID() const;
    const QString& editing() const { return m_editing; }
    QString title() const;
    QString subtitle() const;
    ConnectHeader::Button headerButton() const;
    bool anyNeedsReconnect() const;
    QString integrationId() const;
    QString addAnotherLabel() const { return connectcard::addAnotherLabel(m_service); }
    QString pickerLabel() const { return connectcard::pickerLabel(m_service); }

    // The calendars the card's pickers have switched off by default.
    QSet<QString>& defaulted() { return m_defaulted; }

    // "Connect", "Try again" and "Add another …".
    Q_INVOKABLE void start();
    // "Cancel": cancels the running connect flow.
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void reconnect(const QString& accountId);
    // An account row's "Calendars" / "Teams" toggle.
    Q_INVOKABLE void togglePicker(const QString& accountId);
    // The account's picker runs the defaults (a new account, right after it landed).
    Q_INVOKABLE bool appliesDefaults(const QString& accountId) const;
    Q_INVOKABLE void calendarsConfirmed(const QString& accountId, const QStringList& shown, const QStringList& hidden);
    Q_INVOKABLE void teamsSaved(const QString& connectionId, const QStringList& names);

signals:
    void inputsChanged();
    void changed();

private:
    struct Phase {
        ConnectPhase::Phase kind = ConnectPhase::Idle;
        QString id;
        bool isNew = false;
        QString note;
        bool isError = false;
        bool operator==(const Phase&) const = default;
    };
    void watch();
    void refresh();
    void arm();
    connectcard::After after(const QString& accountId) const;
    void settle();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_watches;
    QVariant m_cardValue;
    Service m_service = Service::google;
    std::optional<QString> m_reason;
    QString m_messageID;
    QString m_editing;
    QSet<QString> m_defaulted;
    // Derived, refreshed on every change of what they read.
    QList<Account> m_accounts;
    bool m_isWaiting = false;
    bool m_isNewest = false;
    Phase m_phase;
    ConnectCardRows* m_accountRows;
};

class ConnectCalendarsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY inputsChanged)
    // The card whose defaults it shares; without one the picker keeps its own.
    Q_PROPERTY(PlenwickConnectCardModel* card READ card WRITE setCard NOTIFY inputsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY inputsChanged)
    Q_PROPERTY(bool appliesDefaults READ appliesDefaults WRITE setAppliesDefaults NOTIFY inputsChanged)
    // A connectCalendarRow per calendar, in picker order.
    Q_PROPERTY(ConnectCardRows* rows READ rows CONSTANT)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(int onCount READ onCount NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)

public:
    explicit ConnectCalendarsModel(QObject* parent = nullptr);
    ~ConnectCalendarsModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    PlenwickConnectCardModel* card() const { return m_card; }
    void setCard(PlenwickConnectCardModel* card);
    const QString& email() const { return m_email; }
    void setEmail(const QString& email);
    bool appliesDefaults() const { return m_appliesDefaults; }
    void setAppliesDefaults(bool applies);
    ConnectCardRows* rows() const { return m_rows; }
    bool waiting() const { return m_calendars.isEmpty(); }
    int onCount() const;
    int total() const { return int(m_calendars.size()); }
    QString countText() const { return connectcard::calendarsCount(onCount(), total()); }
    const QList<GCalendar>& calendars() const { return m_calendars; }

    // The picker came on screen: the defaults run once.
    Q_INVOKABLE void show();
    Q_INVOKABLE void toggle(const QString& key);
    // "Done": the names of the calendars on, then off.
    Q_INVOKABLE ConnectCalendarsChoice choice() const;

signals:
    void inputsChanged();
    void changed();

private:
    bool isOn(const GCalendar& calendar) const;
    void calendarsMoved();
    void applyDefaults();
    void refresh();
    QSet<QString>& defaulted();

    QPointer<AppStore> m_store;
    QPointer<PlenwickConnectCardModel> m_card;
    QList<QMetaObject::Connection> m_watches;
    QString m_email;
    bool m_appliesDefaults = false;
    bool m_shown = false;
    QSet<QString> m_ownDefaulted;
    QList<GCalendar> m_calendars;
    QStringList m_keys;
    ConnectCardRows* m_rows;
};

class ConnectLinearTeamsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY inputsChanged)
    Q_PROPERTY(QString connectionId READ connectionId WRITE setConnectionId NOTIFY inputsChanged)
    // A connectTeamRow per team, in name order.
    Q_PROPERTY(ConnectCardRows* rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(int teamCount READ teamCount NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
    explicit ConnectLinearTeamsModel(QObject* parent = nullptr);
    ~ConnectLinearTeamsModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    const QString& connectionId() const { return m_connectionId; }
    void setConnectionId(const QString& id);
    ConnectCardRows* rows() const { return m_rows; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    int selectedCount() const { return int(m_selected.size()); }
    int teamCount() const { return int(m_teams.size()); }
    QString statusText() const { return connectcard::teamsStatus(selectedCount(), teamCount()); }
    bool canSave() const { return !m_selected.isEmpty() && m_connection.has_value(); }
    const QList<LinearAPI::TeamInfo>& teams() const { return m_teams; }
    const QList<LinearAPI::StateInfo>& states() const { return m_states; }
    const QSet<QString>& selected() const { return m_selected; }

    // Runs each time the picker comes on screen, and for "Try again".
    Q_INVOKABLE void load();
    Q_INVOKABLE void toggle(const QString& teamId);
    // "All" / "None".
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void save();

signals:
    void inputsChanged();
    void changed();
    // After a save: the watched team names, empty for every team.
    void saved(const QStringList& names);

private:
    Integrations* part() const;
    std::optional<LinearConnection> storeCopy() const;
    void resolve();
    void apply(QList<LinearAPI::TeamInfo> teams);
    void refresh();
    static QCoro::Task<> fetch(QPointer<ConnectLinearTeamsModel> self, QPointer<Integrations> part,
                               LinearConnection connection);

    QPointer<AppStore> m_store;
    QString m_connectionId;
    // The workspace as it was handed in.
    std::optional<LinearConnection> m_connection;
    QList<LinearAPI::TeamInfo> m_teams;
    QList<LinearAPI::StateInfo> m_states;
    QSet<QString> m_selected;
    bool m_loading = true;
    bool m_failed = false;
    ConnectCardRows* m_rows;
};
