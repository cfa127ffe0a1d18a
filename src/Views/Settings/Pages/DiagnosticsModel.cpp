/*
 * Feeds the diagnostics panel from two sources, the store and a debug log, and passes their change
 * signals on as its own. The account blocks are built afresh at each read, from the store's lists
 * and the scopes cached in `m_scopes`. `load()` fills that cache through a coroutine that
 * announces each account's answer as it arrives, so the panel fills in step by step. `m_round`
 * numbers the runs, and a run that no longer holds the current number stops.
 */
#include "Views/Settings/Pages/DiagnosticsModel.h"

#include "Store/AppStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Views/Settings/Window/SettingsRules.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

DiagnosticsModel::DiagnosticsModel(QObject* parent) : QObject(parent) { setLog(DebugLog::shared()); }

void DiagnosticsModel::setLog(DebugLog& log) {
    if (m_log) disconnect(m_log, nullptr, this, nullptr);
    m_log = &log;
    connect(m_log, &DebugLog::linesChanged, this, &DiagnosticsModel::logChanged);
    emit logChanged();
}

void DiagnosticsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::accountsChanged, this, &DiagnosticsModel::accountsChanged);
        connect(m_store, &AppStore::calendarsChanged, this, &DiagnosticsModel::accountsChanged);
    }
    emit storeChanged();
    emit accountsChanged();
}

QVariantList DiagnosticsModel::accounts() const {
    QVariantList blocks;
    if (!m_store) return blocks;
    for (const GoogleAccount& account : m_store->accounts()) {
        QVariantList calendars;
        for (const GCalendar& calendar : m_store->eventsPart()->calendars(account.email)) {
            const settingsRules::CalendarLine line = settingsRules::calendarLine(calendar);
            calendars << QVariant::fromValue(DiagnosticsCalendar{line.text, line.owned});
        }
        // An account whose scopes have not arrived yet yields an empty list here, so its block
        // shows before the lookup ends.
        blocks << QVariant::fromValue(
            DiagnosticsAccount{account.email, settingsRules::scopeLine(m_scopes.value(account.email)), calendars});
    }
    return blocks;
}

QString DiagnosticsModel::logText() const {
    return m_log ? settingsRules::logTail(m_log->lines()).join(u'\n') : QString();
}

void DiagnosticsModel::load() {
    if (!m_store) return;
    // The number goes up before the new run starts. After a second call the first run still holds
    // 1 while `m_round` is 2, so it quits at its next check.
    async::detach(loadScopes(++m_round), lcStore, u"Diagnostics scopes"_s);
}

QCoro::Task<> DiagnosticsModel::loadScopes(quint64 round) {
    const QPointer<DiagnosticsModel> self(this);
    // A copy held by the coroutine: the store may change its accounts during a wait without
    // upsetting this loop.
    const QList<GoogleAccount> accounts = m_store->accounts();
    for (const GoogleAccount& account : accounts) {
        if (!self || !self->m_store || self->m_round != round) co_return;
        const QStringList scopes = co_await self->m_store->connectionsPart()->grantedScopes(account.email);
        // The model can be destroyed while the request is pending, so members are reached through
        // `self` and only after this check.
        if (!self || self->m_round != round) co_return;
        self->m_scopes.insert(account.email, scopes);
        emit self->accountsChanged();
    }
}

void DiagnosticsModel::copyLog() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    clipboard->clear();
    clipboard->setText(m_log ? m_log->lines().join(u'\n') : QString());
}

void DiagnosticsModel::clearLog() {
    if (m_log) m_log->clear();
}
