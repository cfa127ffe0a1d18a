#pragma once

// The calendars list of the open icon rail as rows and texts, from the store:
// one group per calendar account with its calendars, the refresh button's help
// text, and the line shown while a Google or Outlook account is being connected
// or after such a connect failed. It keeps the one piece of state of the list
// that is not the store's: the connect outcome current when the last calendar
// connect began (the watch mark), so a failure shows only for a connect begun
// while the list was on screen. Everything it changes, it changes through the
// store. Main thread only.

#include "Models/ReauthNeed.h"
#include "Store/Providers/ConnectOutcome.h"
#include "Support/KeyedListModel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// A calendar account's group in the list, keyed by its e-mail.
struct SidebarAccountRow {
    Q_GADGET
    QML_VALUE_TYPE(sidebarAccountRow)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString letter MEMBER letter CONSTANT)
    Q_PROPERTY(QUrl picture MEMBER picture CONSTANT)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled CONSTANT)
    Q_PROPERTY(bool expanded MEMBER expanded CONSTANT)
    Q_PROPERTY(bool grouped MEMBER grouped CONSTANT)
    Q_PROPERTY(bool showsHeader MEMBER showsHeader CONSTANT)
    Q_PROPERTY(bool showsRows MEMBER showsRows CONSTANT)
    Q_PROPERTY(QString needId MEMBER needId CONSTANT)
    Q_PROPERTY(QString needTitle MEMBER needTitle CONSTANT)
    Q_PROPERTY(QString reconnectHelp MEMBER reconnectHelp CONSTANT)
    Q_PROPERTY(QString visibilityAction MEMBER visibilityAction CONSTANT)

public:
    QString email;
    QString name;
    QString letter;
    // Empty unless it is a web link.
    QUrl picture;
    bool isEnabled = false;
    bool expanded = false;
    bool grouped = false;
    bool showsHeader = false;
    bool showsRows = false;
    // The reconnect request of the account, empty for none.
    QString needId;
    QString needTitle;
    QString reconnectHelp;
    QString visibilityAction;

    bool operator==(const SidebarAccountRow&) const = default;
};

// A calendar of an account, keyed by its id; `key` joins the account's e-mail and the id.
struct SidebarCalendarRow {
    Q_GADGET
    QML_VALUE_TYPE(sidebarCalendarRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(QVariant palette MEMBER palette CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    QString id;
    QString key;
    QString summary;
    bool shown = false;
    // The calendar's kit::EventPalette.
    QVariant palette;
    QString help;

    bool operator==(const SidebarCalendarRow&) const = default;
};

// A list of rows the sidebar model fills.
class SidebarRows : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::setRows;
};

// The calendar lists of the accounts, one per e-mail, owned by `owner` and made
// on first request.
class CalendarListsByAccount {
public:
    explicit CalendarListsByAccount(QObject* owner) : m_owner(owner) {}
    SidebarRows* list(const QString& email);
    // The lists of accounts not in `emails` go.
    void keepOnly(const QSet<QString>& emails);

private:
    QObject* m_owner;
    QHash<QString, SidebarRows*> m_lists;
};

class SidebarCalendarsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // One row per account, keyed by its e-mail, in the store's order. Each item:
    // email, name, letter (the avatar's), picture (a web address or empty),
    // isEnabled, expanded, grouped (two or more accounts), showsHeader, showsRows, needId and needTitle (empty
    // without a reconnect need), reconnectHelp, visibilityAction (the context
    // menu's item).
    Q_PROPERTY(SidebarRows* accounts READ accounts CONSTANT)
    // "google" or "microsoft" while such a connect runs, else empty.
    Q_PROPERTY(QString calendarConnect READ calendarConnect NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY changed)
    // The failed calendar connect's message, or empty.
    Q_PROPERTY(QString connectFailure READ connectFailure NOTIFY changed)
    // No account yet and no calendar connect running.
    Q_PROPERTY(bool showsConnectRow READ showsConnectRow NOTIFY changed)
    // An account can be connected from here (the store has the flows).
    Q_PROPERTY(bool canConnect READ canConnect NOTIFY storeChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY changed)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY changed)
    Q_PROPERTY(QString syncHelp READ syncHelp NOTIFY changed)
    // The watch mark; undefined while none.
    Q_PROPERTY(QVariant watchingSince READ qmlWatchingSince NOTIFY changed)

public:
    explicit SidebarCalendarsModel(QObject* parent = nullptr);

    // "Syncing…" during a round, "Refresh (<keys>)" before the first one ends,
    // else "Synced <h:mm a> — refresh (<keys>)".
    static QString syncHelp(bool refreshing, const std::optional<QDateTime>& lastRefresh);
    // The message of a calendar connect that failed after the watch mark was
    // taken; none while a calendar connect runs.
    static std::optional<QString> connectFailure(const std::optional<ConnectFlow>& calendarConnect,
                                                 const std::optional<ConnectOutcome>& outcome,
                                                 const std::optional<qint64>& watchingSince);
    // The reconnect need of a calendar account: a Google or Microsoft need whose
    // detail is the account's e-mail.
    static std::optional<ReauthNeed> need(const QList<ReauthNeed>& needs, const QString& email);
    // `connecting` when it is a calendar connect, else none.
    static std::optional<ConnectFlow> calendarFlow(const std::optional<ConnectFlow>& connecting);
    // Whether an account header's "Reconnect" chip goes on a line of its own
    // under the e-mail: when the avatar, the whole e-mail, the chevron and the
    // chip do not fit in the header's width (all in points).
    static bool chipUnderEmail(double headerWidth, double emailWidth, double chipWidth);
    Q_INVOKABLE bool reconnectChipBelow(double headerWidth, double emailWidth, double chipWidth) const {
        return chipUnderEmail(headerWidth, emailWidth, chipWidth);
    }

    AppStore* store() const;
    void setStore(AppStore* store);
    SidebarRows* accounts() { return &m_accounts; }
    QString calendarConnect() const;
    QString waitingText() const;
    QString connectFailure() const;
    bool showsConnectRow() const;
    bool canConnect() const;
    bool isRefreshing() const;
    bool isSigningIn() const;
    QString syncHelp() const;
    const std::optional<qint64>& watchingSince() const { return m_watchingSince; }

    // The calendars of one account, keyed by calendar id, in the store's order.
    // Each item: id, key, summary, shown, palette (an event palette), help.
    Q_INVOKABLE SidebarRows* calendars(const QString& email);

    // A refresh round, as the user asks for one.
    Q_INVOKABLE void refresh();
    // Shows a hidden calendar, hides a shown one.
    Q_INVOKABLE void toggleCalendar(const QString& calendarKey);
    // Folds or unfolds an account's group, in the synchronised settings.
    Q_INVOKABLE void toggleAccountFold(const QString& email);
    // Hides or shows all of an account's calendars.
    Q_INVOKABLE void toggleAccountEnabled(const QString& email);
    Q_INVOKABLE void connectGoogle();
    Q_INVOKABLE void connectMicrosoft();
    Q_INVOKABLE void reconnect(const QString& needID);
    Q_INVOKABLE void cancelConnect();
    // Clears the watch mark: the failure line goes.
    Q_INVOKABLE void dismissFailure();

signals:
    void storeChanged();
    void changed();

private:
    void rebuild();
    void connectingChanged();
    QVariant qmlWatchingSince() const;

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    SidebarRows m_accounts;
    CalendarListsByAccount m_calendars{this};
    std::optional<ConnectFlow> m_calendarFlow;
    std::optional<qint64> m_watchingSince;
};
