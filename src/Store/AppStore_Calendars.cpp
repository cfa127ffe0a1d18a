// The switches of calendar accounts and calendars, and the start of their connect
// flows, as the views reach them.

#include "Store/AppStore.h"

#include "Store/Ports/CalendarConnects.h"
#include "Store/Ports/Reconnects.h"

#include <algorithm>

void AppStore::setCalendar(const QString& calendarKey, bool enabled) {
    AppSettings settings = m_settings;
    if (enabled) settings.disabledCalendarKeys.remove(calendarKey);
    else settings.disabledCalendarKeys.insert(calendarKey);
    setSettings(settings);
}

void AppStore::setAccount(const QString& email, bool enabled) {
    QList<GoogleAccount> accounts = m_accounts;
    const auto account =
        std::find_if(accounts.begin(), accounts.end(), [&](const GoogleAccount& a) { return a.email == email; });
    if (account == accounts.end()) return;
    account->isEnabled = enabled;
    setAccounts(accounts);
}

QList<ReauthNeed> AppStore::reauthNeeds() const {
    return m_ports.reconnects ? m_ports.reconnects->reauthNeeds() : QList<ReauthNeed>();
}

bool AppStore::canConnectCalendars() const { return m_ports.calendarConnects != nullptr; }

void AppStore::startGoogleConnect() {
    if (m_ports.calendarConnects) m_ports.calendarConnects->startGoogleConnect();
}

void AppStore::startMicrosoftConnect() {
    if (m_ports.calendarConnects) m_ports.calendarConnects->startMicrosoftConnect();
}

void AppStore::startReconnect(const QString& needID) {
    if (!m_ports.reconnects) return;
    for (const ReauthNeed& need : m_ports.reconnects->reauthNeeds()) {
        if (need.id != needID) continue;
        m_ports.reconnects->reconnect(need);
        return;
    }
}

void AppStore::cancelConnect() {
    if (m_connectAttempt) m_connectAttempt->cancel();
}
