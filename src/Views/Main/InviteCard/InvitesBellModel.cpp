/*
 * Keeps the bell's total in step with the store and asks for the notices centre when a report is
 * requested. setStore connects three signals: two lead to recount, which caches the numbers and
 * emits, the third to reportAsked, which hands over to waitForActive. The text getters read the
 * cached numbers, not the store.
 */
#include "Views/Main/InviteCard/InvitesBellModel.h"

#include "Store/AppStore.h"
#include "Store/Notices/Notices.h"
#include "Support/DebugLog.h"
#include "Views/Main/InviteCard/InviteRules.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

InvitesBellModel::InvitesBellModel(QObject* parent) : QObject(parent) {}

void InvitesBellModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store's watches go first, or its changes would still trigger recounts here.
    for (const QMetaObject::Connection& c : std::as_const(m_watches)) disconnect(c);
    m_watches.clear();
    m_store = store;
    if (store) {
        m_watches << connect(store, &AppStore::invitesNeedingReplyChanged, this, &InvitesBellModel::recount);
        m_watches << connect(store->noticesPart(), &Notices::noticesChanged, this, &InvitesBellModel::recount);
        m_watches << connect(store->noticesPart(), &Notices::reportToShowChanged, this, &InvitesBellModel::reportAsked);
    }
    emit storeChanged();
    recount();
}

void InvitesBellModel::recount() {
    const qsizetype invitations = m_store ? m_store->invitesNeedingReply().size() : 0;
    const int unread = m_store ? m_store->noticesPart()->unreadOtherNoticeCount() : 0;
    const int count = invites::bellCount(invitations, unread);
    // The parts are compared, not the total: going from 2 invitations and 1 notice to 1 and 2
    // leaves the count at 3 but alters the help text, so countChanged is emitted and rose is not.
    if (invitations == m_invitations && unread == m_unread) return;
    const int before = m_count;
    m_invitations = invitations;
    m_unread = unread;
    m_count = count;
    emit countChanged();
    if (count > before) emit rose();
}

QString InvitesBellModel::badgeText() const { return invites::badgeText(m_count).value_or(QString()); }
QString InvitesBellModel::helpText() const { return invites::bellHelp(m_invitations, m_unread); }

void InvitesBellModel::reportAsked() {
    // Only a report asked for opens the centre; its clearing does not.
    if (!m_store || !m_store->noticesPart()->reportToShow()) return;
    waitForActive(0);
}

void InvitesBellModel::waitForActive(int checks) {
    const bool active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    // Once checks reaches 30 the wait ends and the report is opened even if the application is
    // still inactive.
    if (!active && checks < kActiveChecks) {
        QTimer::singleShot(kActiveCheckMs, this, [this, checks] { waitForActive(checks + 1); });
        return;
    }
    QTimer::singleShot(kSettleMs, this, [this, checks] {
        const bool nowActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
        DebugLog::log(u"Bell: opening report after "_s + QString::number(checks * kActiveCheckMs) + u" ms, active="_s +
                      (nowActive ? u"true"_s : u"false"_s));
        emit reportWanted();
    });
}
