#pragma once

#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Store/Providers/ConnectOutcome.h"
#include "Views/Main/Sidebar/SidebarCalendarsModel.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// The Calendars page's rules, without Qt Quick.
namespace calendarsRules {

// "ana@example.com · Google", with " · paused" for a paused account.
QString groupLabel(const GoogleAccount& account);
// "3 of 5 on"; "Paused" for a paused account.
QString countText(bool enabled, int shown, int total);
// "Hide All" when every calendar is shown, "Show All" otherwise; empty for an account without calendars.
QString visibilityItem(int shown, int total);
QString pauseItem(bool enabled);
// "Google Calendar" or "Outlook".
QString providerName(CalendarProvider provider);
// The calendar's own provider: Outlook only when it says "microsoft".
CalendarProvider calendarProvider(const GCalendar& calendar);
// "Manage in Google Calendar…".
QString manageItem(CalendarProvider provider);
// "Open in …" for a primary calendar, "Unsubscribe in …" for the others.
QString calendarLinkItem(const GCalendar& calendar);
// "Primary", nothing for one the user owns or writes to, else "Shared with you".
QString roleText(const GCalendar& calendar);

struct ReconnectRow {
    QString title;
    QString detail;
    // The strong button for a lapsed sign-in; a plain one for the missing photo permission.
    bool primary = false;
};
// A lapsed sign-in outranks the missing photo permission; none when neither.
std::optional<ReconnectRow> reconnectRow(bool needsReauth, bool needsPhotoPermission);

QString addTitle(bool hasAccounts);
// "Waiting for Google in your browser…" while a calendar connect runs, else "Google or Outlook".
QString addDetail(const std::optional<ConnectFlow>& calendarFlow);

// The removal dialog's texts; without an account (as it closes) they name none.
QString removeTitle(const std::optional<GoogleAccount>& account);
QString removeMessage(const std::optional<GoogleAccount>& account);

}  // namespace calendarsRules

// A calendar of an account's list: its key, name, colour, whether it shows,
// its role, the menu's link item and the switch's accessible name.
struct CalendarsCalendarRow {
    Q_GADGET
    QML_VALUE_TYPE(calendarsCalendarRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(QString colour MEMBER colour CONSTANT)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(QString role MEMBER role CONSTANT)
    Q_PROPERTY(QString linkItem MEMBER linkItem CONSTANT)
    Q_PROPERTY(QString switchName MEMBER switchName CONSTANT)

public:
    QString key;
    QString summary;
    QString colour;
    bool shown = false;
    QString role;
    QString linkItem;
    QString switchName;

    bool operator==(const CalendarsCalendarRow&) const = default;
};

// The reconnect row under an account.
struct CalendarsReconnect {
    Q_GADGET
    QML_VALUE_TYPE(calendarsReconnect)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool primary MEMBER primary CONSTANT)

public:
    QString title;
    QString detail;
    bool primary = false;

    bool operator==(const CalendarsReconnect&) const = default;
};

// An account's group on the page.
struct CalendarsAccountRow {
    Q_GADGET
    QML_VALUE_TYPE(calendarsAccountRow)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString count MEMBER count CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(QString visibilityItem MEMBER visibilityItem CONSTANT)
    Q_PROPERTY(QString pauseItem MEMBER pauseItem CONSTANT)
    Q_PROPERTY(QString manageItem MEMBER manageItem CONSTANT)
    Q_PROPERTY(QString moreHelp MEMBER moreHelp CONSTANT)
    Q_PROPERTY(bool hasReconnect MEMBER hasReconnect CONSTANT)
    Q_PROPERTY(CalendarsReconnect reconnect MEMBER reconnect CONSTANT)

public:
    QString email;
    QString label;
    QString count;
    bool enabled = false;
    int total = 0;
    QString visibilityItem;
    QString pauseItem;
    QString manageItem;
    QString moreHelp;
    // The reconnect row shows; `reconnect` holds what it says.
    bool hasReconnect = false;
    CalendarsReconnect reconnect;

    bool operator==(const CalendarsAccountRow&) const = default;
};

// What the Calendars page shows and changes: each calendar account with its
// calendars, the add row while a connect waits in the browser, and removal.
// Everything it changes, it changes through the store.
class CalendarsSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // One row per account, keyed by its e-mail, in the store's order; each item
    // a calendarsAccountRow.
    Q_PROPERTY(SidebarRows* accounts READ accounts CONSTANT)
    // "google" or "microsoft" while such a connect waits, else empty.
    Q_PROPERTY(QString waitingFor READ waitingFor NOTIFY changed)
    Q_PROPERTY(QString addTitle READ addTitle NOTIFY changed)
    Q_PROPERTY(QString addDetail READ addDetail NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY changed)

public:
    explicit CalendarsSettingsModel(QObject* parent = nullptr);
    ~CalendarsSettingsModel() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    SidebarRows* accounts() { return &m_accounts; }
    QString waitingFor() const;
    QString addTitle() const;
    QString addDetail() const;
    QString lastError() const;
    bool isSigningIn() const;

    // The calendars of one account, keyed by calendar id, in the store's order.
    // Each item a calendarsCalendarRow.
    Q_INVOKABLE SidebarRows* calendars(const QString& email);

    Q_INVOKABLE void setCalendar(const QString& calendarKey, bool shown);
    // Shows every calendar of the account unless all are shown; then hides them all.
    Q_INVOKABLE void setAllShown(const QString& email);
    Q_INVOKABLE void togglePause(const QString& email);
    Q_INVOKABLE void reconnect(const QString& email);
    Q_INVOKABLE void connectGoogle();
    Q_INVOKABLE void connectMicrosoft();
    Q_INVOKABLE void cancelConnect();
    // The provider's calendar settings for the account, or for a calendar's account, in the browser.
    Q_INVOKABLE void openManage(const QString& email);
    Q_INVOKABLE void openCalendarPage(const QString& calendarKey);
    // Starts the removal; the page does not wait for it.
    Q_INVOKABLE void remove(const QString& email);
    Q_INVOKABLE QString removeTitle(const QString& email) const;
    Q_INVOKABLE QString removeMessage(const QString& email) const;

signals:
    void storeChanged();
    void changed();

private:
    void rebuild();
    std::optional<GoogleAccount> account(const QString& email) const;
    std::optional<GCalendar> calendar(const QString& calendarKey) const;

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    SidebarRows m_accounts;
    CalendarListsByAccount m_calendars{this};
};
