// The session fields and the end of a session the server no longer accepts.

#include "Store/AppStore.h"

void AppStore::setSession(const std::optional<UserSession>& session) {
    const bool wasSignedIn = m_session.has_value();
    const bool differs = session != m_session;
    m_session = session;
    // Digests post only while somebody is signed in, so they follow the presence, not the user.
    if (wasSignedIn != m_session.has_value() && m_links.digests) m_links.digests->refresh();
    if (differs) emit sessionChanged();
    if (wasSignedIn != m_session.has_value()) emit isSignedInChanged();
}

void AppStore::setIsAuthenticating(bool authenticating) {
    assignTracked(m_isAuthenticating, authenticating, &AppStore::isAuthenticatingChanged);
}

void AppStore::setAuthError(std::optional<QString> error) {
    assignTracked(m_authError, std::move(error), &AppStore::authErrorChanged);
}

void AppStore::setSyncStatus(const SyncStatus& status) {
    assignTracked(m_syncStatus, status, &AppStore::syncStatusChanged);
}

void AppStore::setLastSyncAt(const std::optional<QDateTime>& at) {
    assignTracked(m_lastSyncAt, at, &AppStore::lastSyncAtChanged);
}

void AppStore::setShowFeedback(bool show) { assignTracked(m_showFeedback, show, &AppStore::showFeedbackChanged); }

void AppStore::setConfirmReplayTour(bool confirm) {
    assignTracked(m_confirmReplayTour, confirm, &AppStore::confirmReplayTourChanged);
}

void AppStore::handleSessionExpired(const QString& reason) {
    sync().stop();
    stream().stop();
    setSession(std::nullopt);
    setEvents({});
    if (m_links.assistant) m_links.assistant->reset();
    updateDockBadge();
    setAuthError(reason);
}
