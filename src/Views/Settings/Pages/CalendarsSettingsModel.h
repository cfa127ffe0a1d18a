#pragma once

#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Store/ConnectOutcome.h"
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

// What the Calendars page shows and changes: each calendar account with its
// calendars, the add row while a connect waits in the browser, and removal.
// Everything it changes, it changes through the store.
class CalendarsSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // One row per account, keyed by its e-mail, in the store's order. Each item:
    // email, label, count, enabled, total, visibilityItem, pauseItem, manageItem,
    // reconnect ({title, detail, primary} or undefined), moreHelp.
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
    // Each item: key, summary, colour, shown, role, linkItem, switchName.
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
