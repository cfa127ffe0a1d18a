/*
 * Builds the sidebar's account and calendar rows from the store and follows a calendar connect
 * from waiting to failure. Store signals that affect rows lead to rebuild(), which refills the
 * account list and a calendar list per email; signals that affect only the status texts just emit
 * changed. connectingChanged() tracks the running flow and marks the point after which a failure
 * counts. Actions on accounts and calendars write to the store and leave the rows alone until its
 * signals come back.
 */
#include "Views/Main/Sidebar/SidebarCalendarsModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AsyncDetach.h"
#include "Support/Fmt.h"
#include "Support/Kit/KeyGlyphs.h"
#include "Support/Logging.h"
#include "Support/SafeLinks.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRefreshKeys = u"\u2318R"_s;

// The account is part of the key, so a calendar shared by two accounts has two keys and can be
// hidden under one while it shows under the other.
QString calendarKey(const GCalendar& calendar) { return calendar.accountEmail + u'|' + calendar.id; }

}  // namespace

SidebarCalendarsModel::SidebarCalendarsModel(QObject* parent) : QObject(parent) {}

// The states are tried in order: a running refresh hides the last refresh time, and with no such
// time the text names just the shortcut.
QString SidebarCalendarsModel::syncHelp(bool refreshing, const std::optional<QDateTime>& lastRefresh) {
    const QString keys = kit::KeyGlyphs::native(kRefreshKeys);
    if (refreshing) return u"Syncing\u2026"_s;
    if (!lastRefresh) return u"Refresh ("_s + keys + u')';
    return u"Synced "_s + Fmt::time().string(*lastRefresh) + u" \u2014 refresh ("_s + keys + u')';
}

std::optional<QString> SidebarCalendarsModel::connectFailure(const std::optional<ConnectFlow>& calendarConnect,
                                                             const std::optional<ConnectOutcome>& outcome,
                                                             const std::optional<qint64>& watchingSince) {
    // A failure waits until no calendar connect is running, and without a mark in watchingSince
    // none is shown. The next two checks pass over outcomes of other services and outcomes that
    // did not fail.
    if (calendarConnect || !outcome || !watchingSince) return std::nullopt;
    if (!calendarFlow(outcome->flow)) return std::nullopt;
    if (outcome->result.kind() != ConnectOutcome::Result::Case::failed) return std::nullopt;
    // Strictly newer than the mark: with a mark of 4, a failure numbered 5 shows, while number 4
    // was there before the connect began and stays hidden.
    if (!(*watchingSince < outcome->seq)) return std::nullopt;
    return outcome->result.text();
}

// Both the service and the address must match, so a need of another service that carries the same
// detail is passed over. The first match in list order is returned.
std::optional<ReauthNeed> SidebarCalendarsModel::need(const QList<ReauthNeed>& needs, const QString& email) {
    for (const ReauthNeed& need : needs) {
        const bool calendar =
            need.service == ReauthNeed::Service::google || need.service == ReauthNeed::Service::microsoft;
        if (calendar && need.detail == email) return need;
    }
    return std::nullopt;
}

// Reduces connects of other services to none. An empty optional equals neither value and comes out
// empty too.
std::optional<ConnectFlow> SidebarCalendarsModel::calendarFlow(const std::optional<ConnectFlow>& connecting) {
    if (connecting == ConnectFlow::google || connecting == ConnectFlow::microsoft) return connecting;
    return std::nullopt;
}

bool SidebarCalendarsModel::chipUnderEmail(double headerWidth, double emailWidth, double chipWidth) {
    // 9 in from the edge, the 16-point avatar and 8 after it; 8, the 10-point
    // chevron and 8 before the chip; 9 from the far edge.
    constexpr double around = 9 + 16 + 8 + 8 + 10 + 8 + 9;
    // The fixed parts add up to 68. With an email of 120 and a chip of 50 the total is 238: a
    // header 238 wide still holds the chip beside the email, one of 237 moves it below.
    return around + emailWidth + chipWidth > headerWidth;
}

AppStore* SidebarCalendarsModel::store() const { return m_store; }

void SidebarCalendarsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The previous store's connections are cut one by one before the switch; otherwise its signals
    // would keep triggering rebuilds from the new store's data.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    // Read directly because a connect that is already running sends no signal to a model that
    // attaches now.
    m_calendarFlow = m_store ? calendarFlow(m_store->connecting()) : std::nullopt;
    if (m_store) {
        for (auto signal : {&AppStore::accountsChanged, &AppStore::calendarsChanged, &AppStore::settingsChanged,
                            &AppStore::derivedVersionChanged, &AppStore::isSigningInChanged,
                            &AppStore::linearConnectionsChanged, &AppStore::slackConnectionsChanged,
                            &AppStore::githubConnectionsChanged, &AppStore::firefliesConnectionsChanged})
            m_connections << connect(m_store, signal, this, &SidebarCalendarsModel::rebuild);
        // These feed the status getters and not the rows, so announcing the change is enough and
        // the lists stay untouched.
        for (auto signal :
             {&AppStore::isRefreshingChanged, &AppStore::lastRefreshChanged, &AppStore::connectOutcomeChanged})
            m_connections << connect(m_store, signal, this, &SidebarCalendarsModel::changed);
        m_connections << connect(m_store, &AppStore::connectingChanged, this,
                                 &SidebarCalendarsModel::connectingChanged);
    }
    emit storeChanged();
    rebuild();
}

void SidebarCalendarsModel::connectingChanged() {
    const std::optional<ConnectFlow> flow = m_store ? calendarFlow(m_store->connecting()) : std::nullopt;
    // Compares the filtered flow, so the start of another service's connect does not move the
    // mark. The mark also survives the end of a flow, which is when its failure gets to show.
    if (flow != m_calendarFlow) {
        m_calendarFlow = flow;
        // A calendar connect begins: only its own failure may show.
        if (flow) {
            const std::optional<ConnectOutcome>& outcome = m_store->connectOutcome();
            // The latest outcome's number becomes the mark, so an earlier failure cannot pass for
            // this connect's. With no outcome yet the mark is 0, which an outcome numbered 1
            // passes. A set flow implies a store, so m_store is valid here.
            m_watchingSince = outcome ? outcome->seq : 0;
        }
    }
    rebuild();
}

void SidebarCalendarsModel::rebuild() {
    QList<KeyedListModel::Row> rows;
    QSet<QString> emails;
    if (m_store) {
        const QList<GoogleAccount> accounts = m_store->accounts();
        const QList<ReauthNeed> needs = m_store->reauthNeeds();
        const AppSettings settings = m_store->settings();
        const bool headers = accounts.size() >= 2;
        for (const GoogleAccount& account : accounts) {
            const std::optional<ReauthNeed> reauth = need(needs, account.email);
            const bool folded = settings.collapsedSidebarAccounts.contains(account.email);
            // A picture address that is missing or not a web link becomes an empty URL, so the
            // view is never handed another kind of link to load.
            const bool picture = account.pictureURL && SafeLinks::isWebLink(*account.pictureURL);
            SidebarAccountRow item;
            item.email = account.email;
            item.name = account.name;
            item.letter = account.name.isEmpty() ? QString() : account.name.left(1).toUpper();
            item.picture = picture ? *account.pictureURL : QUrl();
            item.isEnabled = account.isEnabled;
            item.expanded = !folded;
            // Grouping depends on the number of accounts alone, while a header also appears for a
            // single account that must sign in again. With two accounts, a folded one keeps its
            // header and loses its rows.
            item.grouped = headers;
            item.showsHeader = headers || reauth.has_value();
            // With one account its calendars always show: the fold state is for groups with headers.
            item.showsRows = account.isEnabled && !(headers && folded);
            item.needId = reauth ? reauth->id : QString();
            item.needTitle = reauth ? reauth->title : QString();
            item.reconnectHelp = reauth ? u"Sign in to "_s + reauth->title + u" again"_s : QString();
            item.visibilityAction =
                account.isEnabled ? u"Hide this account's calendars"_s : u"Show this account's calendars"_s;
            rows.append({account.email, QVariant::fromValue(item)});
            emails.insert(account.email);

            QList<KeyedListModel::Row> calendarRows;
            for (const GCalendar& calendar : m_store->eventsPart()->calendars(account.email)) {
                const QString key = calendarKey(calendar);
                // The settings list what is hidden, so a calendar they have never heard of starts
                // out shown.
                const bool shown = !settings.disabledCalendarKeys.contains(key);
                calendarRows.append({calendar.id, QVariant::fromValue(SidebarCalendarRow{
                                                      calendar.id, key, calendar.summary, shown,
                                                      QVariant::fromValue(m_store->eventsPart()->palette(key)),
                                                      (shown ? u"Hide "_s : u"Show "_s) + calendar.summary})});
            }
            // Filled for folded and disabled accounts as well: showsRows decides about visibility,
            // and the list is ready when the account unfolds.
            calendars(account.email)->setRows(calendarRows);
        }
    }
    // Set after the loop has filled the calendar lists, so a view reacting to a new account row
    // finds its calendars there. Clearing the leftover lists comes after this, when the rows that
    // used them are gone; without a store that means all of them.
    m_accounts.setRows(rows);
    // Lists of accounts that left go with them.
    m_calendars.keepOnly(emails);
    emit changed();
}

SidebarRows* SidebarCalendarsModel::calendars(const QString& email) { return m_calendars.list(email); }

SidebarRows* CalendarListsByAccount::list(const QString& email) {
    // A reference into the map, so the assignment below stores the new list. An unknown email
    // starts as a null pointer, which lets a view ask for a list before it is filled and get the
    // same object again as long as the account is kept.
    SidebarRows*& rows = m_lists[email];
    if (!rows) rows = new SidebarRows(m_owner);
    return rows;
}

void CalendarListsByAccount::keepOnly(const QSet<QString>& emails) {
    for (auto it = m_lists.begin(); it != m_lists.end();) {
        if (emails.contains(it.key())) {
            ++it;
            continue;
        }
        // Deletion waits for the event loop, since a view may still be using the list while this
        // runs. The entry goes at once, so a later request for the same email makes a fresh list;
        // erase() returns the next position, hence no increment here.
        it.value()->deleteLater();
        it = m_lists.erase(it);
    }
}

QString SidebarCalendarsModel::calendarConnect() const {
    if (m_calendarFlow == ConnectFlow::google) return u"google"_s;
    if (m_calendarFlow == ConnectFlow::microsoft) return u"microsoft"_s;
    return {};
}

// Has meaning only while a calendar connect is running: with no flow it gives the Google text.
QString SidebarCalendarsModel::waitingText() const {
    return m_calendarFlow == ConnectFlow::microsoft ? u"Waiting for Microsoft\u2026"_s : u"Waiting for Google\u2026"_s;
}

QString SidebarCalendarsModel::connectFailure() const {
    if (!m_store) return {};
    return connectFailure(m_calendarFlow, m_store->connectOutcome(), m_watchingSince).value_or(QString());
}

bool SidebarCalendarsModel::showsConnectRow() const {
    return m_store && canConnect() && m_store->accounts().isEmpty() && !m_calendarFlow;
}

bool SidebarCalendarsModel::canConnect() const { return m_store && m_store->canConnectCalendars(); }

bool SidebarCalendarsModel::isRefreshing() const { return m_store && m_store->isRefreshing(); }

bool SidebarCalendarsModel::isSigningIn() const { return m_store && m_store->isSigningIn(); }

QString SidebarCalendarsModel::syncHelp() const {
    return m_store ? syncHelp(m_store->isRefreshing(), m_store->lastRefresh()) : syncHelp(false, std::nullopt);
}

// No mark becomes an invalid QVariant, which QML sees as undefined, so a mark of 0 can be told
// from not watching at all.
QVariant SidebarCalendarsModel::qmlWatchingSince() const {
    return m_watchingSince ? QVariant(*m_watchingSince) : QVariant();
}

void SidebarCalendarsModel::refresh() {
    // A request during a running refresh is dropped, not queued behind it.
    if (!m_store || m_store->isRefreshing()) return;
    async::detach(m_store->refreshAll(true, false), lcStore, u"A refresh from the calendars list"_s);
}

void SidebarCalendarsModel::toggleCalendar(const QString& calendarKey) {
    if (!m_store) return;
    // Passes on whether the key is hidden now as the new shown state, which makes this a toggle: a
    // key in the disabled set gives true and the calendar comes back.
    m_store->setCalendar(calendarKey, m_store->settings().disabledCalendarKeys.contains(calendarKey));
}

void SidebarCalendarsModel::toggleAccountFold(const QString& email) {
    if (!m_store) return;
    AppSettings settings = m_store->settings();
    // remove() reports whether the email was in the set, so one call both unfolds a folded account
    // and detects an unfolded one, which is then inserted. This edits a copy, which takes effect
    // when the whole settings are written back.
    if (!settings.collapsedSidebarAccounts.remove(email)) settings.collapsedSidebarAccounts.insert(email);
    m_store->setSettings(settings);
}

void SidebarCalendarsModel::toggleAccountEnabled(const QString& email) {
    if (!m_store) return;
    // The account is looked up for its current state, which the toggle inverts; an email that
    // matches no account changes nothing.
    for (const GoogleAccount& account : m_store->accounts()) {
        if (account.email != email) continue;
        m_store->setAccount(email, !account.isEnabled);
        return;
    }
}

void SidebarCalendarsModel::connectGoogle() {
    if (m_store) m_store->startGoogleConnect();
}

void SidebarCalendarsModel::connectMicrosoft() {
    if (m_store) m_store->startMicrosoftConnect();
}

void SidebarCalendarsModel::reconnect(const QString& needID) {
    if (m_store) m_store->startReconnect(needID);
}

void SidebarCalendarsModel::cancelConnect() {
    if (m_store) m_store->cancelConnect();
}

void SidebarCalendarsModel::dismissFailure() {
    if (!m_watchingSince) return;
    // Dropping the mark is what hides the message, as connectFailure() shows nothing without one.
    // The outcome stays in the store, and the next calendar connect sets a new mark past it.
    m_watchingSince.reset();
    emit changed();
}
