/*
 * Keeps the Calendars page's rows in step with the store and passes the page's actions back to it.
 * rebuild() is the centre: it reads accounts, calendars and settings, fills one calendar list per
 * account and then the account list, with calendarsRules supplying most of the texts. The actions
 * don't edit rows; they call the store, whose signals lead back to rebuild(). Connect progress,
 * sign-in state and errors are read straight from the store, so their signals emit changed without
 * a rebuild. Accounts are identified by email throughout.
 */
#include "Views/Settings/Pages/CalendarsSettingsModel.h"

#include "Models/CalendarProvider.h"
#include "Store/AppStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/Kit/Palettes.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace calendarsRules {

QString groupLabel(const GoogleAccount& account) {
    return account.email + u" · "_s + (account.provider == CalendarProvider::microsoft ? u"Outlook"_s : u"Google"_s) +
           (account.isEnabled ? QString() : u" · paused"_s);
}

QString countText(bool enabled, int shown, int total) {
    return enabled ? u"%1 of %2 on"_s.arg(shown).arg(total) : u"Paused"_s;
}

// Names what setAllShown() will do: with 3 of 5 shown it says Show All, with 5 of 5 Hide All. An
// account without calendars gets an empty text, as there is nothing to toggle.
QString visibilityItem(int shown, int total) {
    if (total == 0) return QString();
    return shown == total ? u"Hide All"_s : u"Show All"_s;
}

QString pauseItem(bool enabled) { return enabled ? u"Pause Account"_s : u"Resume Account"_s; }

QString providerName(CalendarProvider provider) {
    return provider == CalendarProvider::microsoft ? u"Outlook"_s : u"Google Calendar"_s;
}

// Anything but "microsoft", an empty string included, counts as Google, so a further provider
// needs its own test here.
CalendarProvider calendarProvider(const GCalendar& calendar) {
    return calendar.calendarProvider == u"microsoft"_s ? CalendarProvider::microsoft : CalendarProvider::google;
}

QString manageItem(CalendarProvider provider) { return u"Manage in "_s + providerName(provider) + u"…"_s; }

QString calendarLinkItem(const GCalendar& calendar) {
    return (calendar.isPrimary ? u"Open in "_s : u"Unsubscribe in "_s) + providerName(calendarProvider(calendar)) +
           u"…"_s;
}

QString roleText(const GCalendar& calendar) {
    // Primary is tested first, since a primary calendar with the owner role would otherwise end in
    // an empty text. Roles other than owner and writer, even ones not known here, fall through to
    // "Shared with you".
    if (calendar.isPrimary) return u"Primary"_s;
    if (calendar.accessRole == u"owner"_s || calendar.accessRole == u"writer"_s) return QString();
    return u"Shared with you"_s;
}

std::optional<ReconnectRow> reconnectRow(bool needsReauth, bool needsPhotoPermission) {
    // An account with both problems gets the sign-in row; the photo row can appear only once
    // needsReauth is cleared.
    if (needsReauth)
        return ReconnectRow{u"Reconnect to keep these calendars"_s,
                            u"Its sign-in stopped working, so its events are missing from your week."_s, true};
    if (needsPhotoPermission)
        return ReconnectRow{u"Reconnect to show guest photos"_s,
                            u"It needs one more permission so the people at your meetings show their photos."_s, false};
    return std::nullopt;
}

QString addTitle(bool hasAccounts) { return hasAccounts ? u"Add another account"_s : u"Add an account"_s; }

QString addDetail(const std::optional<ConnectFlow>& flow) {
    if (flow == ConnectFlow::google) return u"Waiting for Google in your browser…"_s;
    if (flow == ConnectFlow::microsoft) return u"Waiting for Microsoft in your browser…"_s;
    return u"Google or Outlook"_s;
}

QString removeTitle(const std::optional<GoogleAccount>& account) {
    return u"Remove "_s + (account ? account->email : u"this account"_s) + u"?"_s;
}

QString removeMessage(const std::optional<GoogleAccount>& account) {
    return u"Its calendars and events go from Plenwick. Anything you scheduled stays in "_s +
           (account ? providerName(account->provider) : u"its calendar"_s) + u"."_s;
}

}  // namespace calendarsRules

CalendarsSettingsModel::CalendarsSettingsModel(QObject* parent) : QObject(parent), m_accounts(this) {}

CalendarsSettingsModel::~CalendarsSettingsModel() = default;

AppStore* CalendarsSettingsModel::store() const { return m_store; }

void CalendarsSettingsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The list holds connections from two senders, the store and its Connections part, so
    // disconnecting from the store alone would leave the second one alive. as_const keeps the loop
    // from detaching a shared list.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        for (auto signal : {&AppStore::accountsChanged, &AppStore::calendarsChanged, &AppStore::settingsChanged,
                            &AppStore::derivedVersionChanged})
            m_connections << connect(m_store, signal, this, &CalendarsSettingsModel::rebuild);
        m_connections << connect(m_store->connectionsPart(), &Connections::accountsNeedingPhotoReauthChanged, this,
                                 &CalendarsSettingsModel::rebuild);
        for (auto signal : {&AppStore::connectingChanged, &AppStore::isSigningInChanged, &AppStore::lastErrorChanged})
            m_connections << connect(m_store, signal, this, &CalendarsSettingsModel::changed);
    }
    emit storeChanged();
    // Runs for a null store too: the account rows are then emptied and no calendar list is kept.
    rebuild();
}

void CalendarsSettingsModel::rebuild() {
    QList<KeyedListModel::Row> rows;
    QSet<QString> emails;
    if (m_store) {
        const QSet<QString>& disabled = m_store->settings().disabledCalendarKeys;
        const QSet<QString>& photoGaps = m_store->connectionsPart()->accountsNeedingPhotoReauth();
        for (const GoogleAccount& account : m_store->accounts()) {
            // The email is the row's key and picks the calendar list, so a repeated one is
            // skipped. account() also returns the first match, so the remove texts and the pause
            // toggle use the same entry as the row.
            if (emails.contains(account.email)) continue;
            emails.insert(account.email);
            const QList<GCalendar> list = m_store->eventsPart()->calendars(account.email);
            QList<KeyedListModel::Row> calendarRows;
            int shown = 0;
            for (const GCalendar& calendar : list) {
                // Settings hold the hidden keys, so a calendar without an entry is on: 5 calendars
                // with 2 of them disabled give "3 of 5 on".
                const bool on = !disabled.contains(calendar.key());
                shown += on ? 1 : 0;
                // The row is keyed by calendar.id within this account's list, while its data
                // carries key(), the value that setCalendar() and openCalendarPage() take.
                calendarRows.append(
                    {calendar.id,
                     QVariant::fromValue(CalendarsCalendarRow{
                         calendar.key(), calendar.summary, kit::GoogleCalendarColors::current(calendar.colorHex), on,
                         calendarsRules::roleText(calendar), calendarsRules::calendarLinkItem(calendar),
                         u"Show "_s + calendar.summary})});
            }
            // Filled before the account rows go out below, so a newly added account row finds its
            // calendars in place.
            calendars(account.email)->setRows(calendarRows);

            const auto reconnect = calendarsRules::reconnectRow(account.needsReauth, photoGaps.contains(account.email));
            const int total = int(list.size());
            CalendarsAccountRow row;
            row.email = account.email;
            row.label = calendarsRules::groupLabel(account);
            row.count = calendarsRules::countText(account.isEnabled, shown, total);
            row.enabled = account.isEnabled;
            row.total = total;
            row.visibilityItem = calendarsRules::visibilityItem(shown, total);
            row.pauseItem = calendarsRules::pauseItem(account.isEnabled);
            row.manageItem = calendarsRules::manageItem(account.provider);
            row.moreHelp = u"More for "_s + account.email;
            row.hasReconnect = reconnect.has_value();
            if (reconnect) row.reconnect = {reconnect->title, reconnect->detail, reconnect->primary};
            rows.append({account.email, QVariant::fromValue(row)});
        }
    }
    m_accounts.setRows(rows);
    // The lists of accounts that left go with them.
    m_calendars.keepOnly(emails);
    // The row models don't cover values such as addTitle(), which depends on whether the store has
    // accounts.
    emit changed();
}

SidebarRows* CalendarsSettingsModel::calendars(const QString& email) { return m_calendars.list(email); }

QString CalendarsSettingsModel::waitingFor() const {
    const auto flow = m_store ? SidebarCalendarsModel::calendarFlow(m_store->connecting()) : std::nullopt;
    if (flow == ConnectFlow::google) return u"google"_s;
    if (flow == ConnectFlow::microsoft) return u"microsoft"_s;
    return QString();
}

QString CalendarsSettingsModel::addTitle() const {
    return calendarsRules::addTitle(m_store && !m_store->accounts().isEmpty());
}

QString CalendarsSettingsModel::addDetail() const {
    return calendarsRules::addDetail(m_store ? SidebarCalendarsModel::calendarFlow(m_store->connecting())
                                             : std::nullopt);
}

QString CalendarsSettingsModel::lastError() const {
    return m_store ? m_store->lastError().value_or(QString()) : QString();
}

bool CalendarsSettingsModel::isSigningIn() const { return m_store && m_store->isSigningIn(); }

// Returns a copy, so the result stays valid if the store's list changes during an action. It is
// empty without a store, which lets callers that got an account use m_store without testing it
// again; calendar() works the same way.
std::optional<GoogleAccount> CalendarsSettingsModel::account(const QString& email) const {
    if (!m_store) return std::nullopt;
    const QList<GoogleAccount> accounts = m_store->accounts();
    const auto it =
        std::find_if(accounts.begin(), accounts.end(), [&](const GoogleAccount& a) { return a.email == email; });
    return it == accounts.end() ? std::nullopt : std::optional(*it);
}

std::optional<GCalendar> CalendarsSettingsModel::calendar(const QString& calendarKey) const {
    if (!m_store) return std::nullopt;
    for (const GCalendar& c : m_store->calendars())
        if (c.key() == calendarKey) return c;
    return std::nullopt;
}

void CalendarsSettingsModel::setCalendar(const QString& calendarKey, bool shown) {
    if (m_store) m_store->setCalendar(calendarKey, shown);
}

void CalendarsSettingsModel::setAllShown(const QString& email) {
    if (!m_store) return;
    const QList<GCalendar> list = m_store->eventsPart()->calendars(email);
    const QSet<QString> disabled = m_store->settings().disabledCalendarKeys;
    // Decided once before the loop, because a setCalendar() call can change the disabled keys this
    // answer rests on. With 3 of 5 shown, all 5 are turned on; once all are on, the next call
    // hides them. An empty list counts as all shown, and the loop then does nothing.
    const bool allShown =
        std::none_of(list.begin(), list.end(), [&](const GCalendar& c) { return disabled.contains(c.key()); });
    for (const GCalendar& c : list) m_store->setCalendar(c.key(), !allShown);
}

void CalendarsSettingsModel::togglePause(const QString& email) {
    if (const auto a = account(email)) m_store->setAccount(email, !a->isEnabled);
}

void CalendarsSettingsModel::reconnect(const QString& email) {
    // While a sign-in is running the request is dropped, not queued. connectGoogle() and
    // connectMicrosoft() do the same.
    if (m_store && !m_store->isSigningIn()) m_store->startGoogleReconnect(email);
}

void CalendarsSettingsModel::connectGoogle() {
    if (m_store && !m_store->isSigningIn()) m_store->startGoogleConnect();
}

void CalendarsSettingsModel::connectMicrosoft() {
    if (m_store && !m_store->isSigningIn()) m_store->startMicrosoftConnect();
}

void CalendarsSettingsModel::cancelConnect() {
    if (m_store) m_store->cancelConnect();
}

void CalendarsSettingsModel::openManage(const QString& email) {
    const auto a = account(email);
    if (!a) return;
    if (const auto url = calendarSettingsURL(a->provider, a->email)) m_store->openLink(*url);
}

void CalendarsSettingsModel::openCalendarPage(const QString& calendarKey) {
    const auto c = calendar(calendarKey);
    if (!c) return;
    // Provider and email come from the calendar itself, so no account lookup is needed. Nothing
    // opens when calendarSettingsURL() gives no URL.
    if (const auto url = calendarSettingsURL(calendarsRules::calendarProvider(*c), c->accountEmail))
        m_store->openLink(*url);
}

void CalendarsSettingsModel::remove(const QString& email) {
    if (m_store) m_store->removeAccount(email);
}

QString CalendarsSettingsModel::removeTitle(const QString& email) const {
    // An email that account() can't find still gives a complete question, "Remove this account?".
    return calendarsRules::removeTitle(account(email));
}

QString CalendarsSettingsModel::removeMessage(const QString& email) const {
    return calendarsRules::removeMessage(account(email));
}
