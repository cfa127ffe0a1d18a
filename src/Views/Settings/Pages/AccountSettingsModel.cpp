/*
 * Turns the store's session and sync state into the texts and flags the Account page binds to. The
 * functions in accountRules pick the wording, and the model's getters feed them the store's
 * current values on every read, so nothing is cached here. Four store signals are funnelled into
 * one changed signal, which makes QML read the properties again. The getters fall back to empty or
 * idle results while there is no store.
 */
#include "Views/Settings/Pages/AccountSettingsModel.h"

#include "Models/UserSession.h"
#include "Store/AppStore.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

using namespace Qt::StringLiterals;

namespace accountRules {

SyncRow syncRow(SyncStatus::Case status) {
    switch (status) {
    case SyncStatus::Case::idle: return {kit::ConnectionStatus::connected, u"Up to date"_s, true};
    case SyncStatus::Case::syncing: return {kit::ConnectionStatus::connected, u"Syncing…"_s, false};
    case SyncStatus::Case::offline: return {kit::ConnectionStatus::paused, u"Offline — will retry"_s, true};
    case SyncStatus::Case::error: return {kit::ConnectionStatus::failed, u"Sync error"_s, true};
    }
    // Reached only by a status outside the four cases; SyncRow's defaults then give a connected
    // chip with no text and sync allowed.
    return {};
}

QString lastSynced(const std::optional<QDateTime>& lastSyncAt, const QDateTime& now) {
    // An invalid date has to be caught here, since secsTo() returns 0 for it and it would read as
    // just now.
    if (!lastSyncAt || !lastSyncAt->isValid()) return u"Not synced yet on this computer"_s;
    const qint64 seconds = lastSyncAt->secsTo(now);
    if (seconds < 60) return u"Synced just now"_s;
    const qint64 minutes = seconds / 60;
    if (minutes < 60) return u"Synced %1m ago"_s.arg(minutes);
    // Integer division drops the remainder: 7500 seconds are 125 minutes and read as 2h, and two
    // days read as 48h.
    return u"Synced %1h ago"_s.arg(minutes / 60);
}

QString syncDetail(const SyncStatus& status, const std::optional<QDateTime>& lastSyncAt, const QDateTime& now) {
    return status.kind() == SyncStatus::Case::error ? status.errorText() : lastSynced(lastSyncAt, now);
}

QString sessionTitle(const UserSession& session) { return session.name.isEmpty() ? session.email : session.name; }

QString signedInWith(SignInProvider provider) {
    return provider == SignInProvider::google ? u"Signed in with Google"_s : u"Signed in with email"_s;
}

}  // namespace accountRules

AccountSettingsModel::AccountSettingsModel(QObject* parent) : QObject(parent) {}

AccountSettingsModel::~AccountSettingsModel() = default;

AppStore* AccountSettingsModel::store() const { return m_store; }

void AccountSettingsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // Without this the old store's signals would keep refreshing a page that shows another store.
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        // nowChanged belongs here because the "ago" text ages even when no sync happens.
        for (auto signal : {&AppStore::sessionChanged, &AppStore::syncStatusChanged, &AppStore::lastSyncAtChanged,
                            &AppStore::nowChanged})
            connect(m_store, signal, this, &AccountSettingsModel::changed);
    }
    emit changed();
}

bool AccountSettingsModel::hasSession() const { return m_store && m_store->session(); }

QString AccountSettingsModel::sessionTitle() const {
    return hasSession() ? accountRules::sessionTitle(*m_store->session()) : QString();
}

QString AccountSettingsModel::sessionEmail() const { return hasSession() ? m_store->session()->email : QString(); }

QString AccountSettingsModel::signedInWith() const {
    return hasSession() ? accountRules::signedInWith(m_store->session()->provider) : QString();
}

accountRules::SyncRow AccountSettingsModel::row() const {
    // No store reads as idle, so canSync() is true then and syncNow() has to test the store
    // itself.
    return accountRules::syncRow(m_store ? m_store->syncStatus().kind() : SyncStatus::Case::idle);
}

ConnectionStatuses::Status AccountSettingsModel::chipStatus() const { return ConnectionStatuses::of(row().chipStatus); }
QString AccountSettingsModel::chipText() const { return row().chipText; }

QString AccountSettingsModel::syncDetail() const {
    if (!m_store) return QString();
    return accountRules::syncDetail(m_store->syncStatus(), m_store->lastSyncAt(), m_store->now());
}

bool AccountSettingsModel::syncing() const {
    return m_store && m_store->syncStatus().kind() == SyncStatus::Case::syncing;
}

bool AccountSettingsModel::canSync() const { return row().canSync; }

void AccountSettingsModel::syncNow() {
    // canSync() is false while a sync is running, so a second press starts nothing.
    if (!m_store || !canSync()) return;
    async::detach(m_store->syncNow(), lcStore, u"Sync from settings"_s);
}

void AccountSettingsModel::signOut() {
    if (m_store) async::detach(m_store->signOut(), lcStore, u"Sign-out from settings"_s);
}
