// What the store does when the outside world speaks: a meeting to join, a link
// to open, and a profile read again.

#include "Store/AppStore.h"

#include "Models/URLHelpers.h"
#include "Support/SafeLinks.h"

// ---- joining a meeting ------------------------------------------------------------------------

void AppStore::join(const CalendarEvent& event) {
    if (!event.meetingURL) return;
    openLink(addingAuthUser(event.meetingURL->url(), event.accountEmail));
}

bool AppStore::openLink(const QUrl& url) {
    // Links in event data come from calendars other people write: only web pages open.
    if (!SafeLinks::isWebLink(url)) return false;
    if (m_ports.openLink) return m_ports.openLink(url);
    return SafeLinks::openExternalLink(url);
}

bool AppStore::openMailLink(const QUrl& url) {
    if (!SafeLinks::isMailLink(url)) return false;
    if (m_ports.openLink) return m_ports.openLink(url);
    return SafeLinks::openMailLink(url);
}

// ---- the session's profile --------------------------------------------------------------------

void AppStore::adoptSessionProfile(const UserSession& incoming) {
    // Another user's profile never replaces the signed-in one.
    if (!m_session || m_session->sub != incoming.sub) return;
    if (*m_session == incoming) return;
    setSession(incoming);
}
