// The switches of calendar accounts and calendars, and the start of their connect
// flows, as the views reach them.

#include "Store/AppStore.h"

#include "Store/Ports/CalendarConnects.h"
#include "Store/Ports/Reconnects.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <algorithm>

// Settings hold only the keys that are switched off, so a calendar whose key was never stored
// counts as on. Setting the same state twice leaves the set as it was.
void AppStore::setCalendar(const QString& calendarKey, bool enabled) {
    AppSettings settings = m_settings;
    if (enabled) settings.disabledCalendarKeys.remove(calendarKey);
    else settings.disabledCalendarKeys.insert(calendarKey);
    setSettings(settings);
}

void AppStore::toggleCalendar(const QString& calendarKey) {
    // Being in the disabled set is passed on as the new enabled state: a key found there gives
    // true and is removed, a missing one gives false and is inserted.
    setCalendar(calendarKey, m_settings.disabledCalendarKeys.contains(calendarKey));
}

void AppStore::setAccount(const QString& email, bool enabled) {
    // The flag is changed in a copy, so m_accounts keeps its old value until setAccounts gets the
    // whole list.
    QList<GoogleAccount> accounts = m_accounts;
    const auto account =
        std::find_if(accounts.begin(), accounts.end(), [&](const GoogleAccount& a) { return a.email == email; });
    // The match is by exact letter case, unlike accountWithEmail below; an unknown e-mail ends
    // here, before setAccounts.
    if (account == accounts.end()) return;
    account->isEnabled = enabled;
    setAccounts(accounts);
}

QList<ReauthNeed> AppStore::reauthNeeds() const {
    return m_ports.reconnects ? m_ports.reconnects->reauthNeeds() : QList<ReauthNeed>();
}

// The start methods do nothing without this port and report nothing, so this is how a caller can
// tell beforehand. startReconnect depends on the reconnects port instead.
bool AppStore::canConnectCalendars() const { return m_ports.calendarConnects != nullptr; }

void AppStore::startGoogleConnect() {
    if (m_ports.calendarConnects) m_ports.calendarConnects->startGoogleConnect();
}

void AppStore::startMicrosoftConnect() {
    if (m_ports.calendarConnects) m_ports.calendarConnects->startMicrosoftConnect();
}

void AppStore::startReconnect(const QString& needID) {
    if (!m_ports.reconnects) return;
    // The needs are read afresh, so an ID that has since gone from them starts nothing.
    for (const ReauthNeed& need : m_ports.reconnects->reauthNeeds()) {
        if (need.id != needID) continue;
        m_ports.reconnects->reconnect(need);
        return;
    }
}

void AppStore::cancelConnect() {
    if (m_ports.calendarConnects) m_ports.calendarConnects->cancelConnect();
}

namespace {

// The account with exactly this e-mail, else the first with it in another letter case.
std::optional<GoogleAccount> accountWithEmail(const QList<GoogleAccount>& accounts, const QString& email) {
    // Two passes, so an exact match wins even when it stands later: with "Ann" before "ann",
    // asking for "ann" gives the second.
    for (const GoogleAccount& a : accounts)
        if (a.email == email) return a;
    for (const GoogleAccount& a : accounts)
        if (a.email.compare(email, Qt::CaseInsensitive) == 0) return a;
    return std::nullopt;
}

}  // namespace

void AppStore::startGoogleReconnect(const QString& email) {
    if (!m_ports.calendarConnects) return;
    if (const std::optional<GoogleAccount> account = accountWithEmail(m_accounts, email))
        m_ports.calendarConnects->startGoogleReconnect(*account);
}

void AppStore::removeAccount(const QString& email) {
    if (!m_ports.calendarConnects) return;
    // The removal is detached: this method can return before it has finished.
    if (const std::optional<GoogleAccount> account = accountWithEmail(m_accounts, email))
        async::detach(m_ports.calendarConnects->removeAccount(*account), lcStore,
                      QStringLiteral("Removing an account"));
}
