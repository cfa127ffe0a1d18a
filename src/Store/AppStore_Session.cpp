// The session fields and the end of a session the server no longer accepts.

#include "Store/AppStore.h"

#include "Services/Server/SyncStream.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/Ports/Assistant.h"
#include "Store/Ports/Digests.h"
#include "Support/NotifyingField.h"

void AppStore::setSession(const std::optional<UserSession>& session) {
    // Taken before the assignment, since the comparisons below need the old state beside the new
    // one.
    const bool wasSignedIn = m_session.has_value();
    const auto user = [](const std::optional<UserSession>& s) { return s ? std::optional(s->sub) : std::nullopt; };
    // The epoch counts changes of user, not of profile: signing in, signing out or a different sub
    // raises it, while adoptSessionProfile, which keeps the sub, does not. It is raised before the
    // assignment, so a handler of sessionChanged already reads the new number.
    if (user(m_session) != user(session)) ++m_sessionEpoch;
    notifying::assign(*this, m_session, session, &AppStore::sessionChanged, [&](const auto&) {
        // Digests post only while somebody is signed in, so they follow the presence, not the user.
        if (wasSignedIn != m_session.has_value() && m_ports.digests) m_ports.digests->refresh();
    });
    if (wasSignedIn != m_session.has_value()) emit isSignedInChanged();
}

void AppStore::setIsAuthenticating(bool authenticating) {
    notifying::assign(*this, m_isAuthenticating, authenticating, &AppStore::isAuthenticatingChanged);
}

void AppStore::setAuthError(std::optional<QString> error) {
    notifying::assign(*this, m_authError, std::move(error), &AppStore::authErrorChanged);
}

void AppStore::setIsRestoringSession(bool restoring) {
    notifying::assign(*this, m_isRestoringSession, restoring, &AppStore::isRestoringSessionChanged);
}

void AppStore::setKeyringNotice(std::optional<QString> notice) {
    notifying::assign(*this, m_keyringNotice, std::move(notice), &AppStore::keyringNoticeChanged);
}

void AppStore::setSyncStatus(const SyncStatus& status) {
    notifying::assign(*this, m_syncStatus, status, &AppStore::syncStatusChanged);
}

void AppStore::setLastSyncAt(const std::optional<QDateTime>& at) {
    notifying::assign(*this, m_lastSyncAt, at, &AppStore::lastSyncAtChanged);
}

// Reached from a refresh round or a feed pull whose failure ends the session; both return straight
// after it, so neither publishes the feed into the emptied store. Sync and stream are stopped
// while the session is still set, and the reason is set last, once the signed-out state is in
// place.
void AppStore::handleSessionExpired(const QString& reason) {
    sync().stop();
    stream().stop();
    setSession(std::nullopt);
    setEvents({});
    if (m_ports.assistant) m_ports.assistant->signedOut();
    updateDockBadge();
    setAuthError(reason);
}
