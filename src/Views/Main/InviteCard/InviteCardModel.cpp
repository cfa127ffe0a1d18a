/*
 * Presents one invitation to QML and passes the user's answer to the events part of the store. The
 * texts come from the invites rules and are worked out at each read, so changed() is all that
 * refreshes them. Answering runs as a detached coroutine, with m_sending holding the chosen status
 * until it ends.
 */
#include "Views/Main/InviteCard/InviteCardModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Logging.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Main/EventInspector/EventCardRules.h"
#include "Views/Main/InviteCard/InviteRules.h"

using namespace Qt::StringLiterals;

InviteCardModel::InviteCardModel(QObject* parent) : QObject(parent) {}

void InviteCardModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // Drops the old store's clock first, or its ticks would still refresh this card. Before the
    // first store the handle is empty and this does nothing.
    disconnect(m_clock);
    m_store = store;
    // when() depends on the current time, so each tick has it read again.
    if (store) m_clock = connect(store, &AppStore::nowChanged, this, &InviteCardModel::changed);
    emit storeChanged();
    emit changed();
}

void InviteCardModel::setQmlEvent(const QVariant& event) {
    // A value that can't become a CalendarEvent leaves the current event in place.
    if (event.canConvert<CalendarEvent>()) setEvent(event.value<CalendarEvent>());
}

void InviteCardModel::setEvent(const CalendarEvent& event) {
    if (m_event == event) return;
    m_event = event;
    emit eventChanged();
    emit changed();
}

QString InviteCardModel::when() const {
    if (!m_event || !m_store) return {};
    return invites::when(*m_event, m_store->now(), Calendar::current());
}

QString InviteCardModel::organizerLine() const {
    return m_event ? invites::organizerLine(*m_event).value_or(QString()) : QString();
}

QString InviteCardModel::organizerName() const {
    return m_event && m_event->organizer ? m_event->organizer->displayName() : QString();
}

QVariantList InviteCardModel::answers() const {
    QVariantList list;
    for (const invites::Answer& a : invites::answers())
        list << QVariant::fromValue(InviteAnswerButton{.label = a.label,
                                                       .symbol = a.symbol,
                                                       .glyph = eventcard::symbolGlyph(a.symbol),
                                                       .status = a.status,
                                                       .primary = a.primary,
                                                       .help = invites::answerHelp(a)});
    return list;
}

void InviteCardModel::answer(const QString& status) {
    // m_sending doubles as the lock: while it holds a status, further answers are ignored. This
    // relies on `status` not being empty.
    if (!m_store || !m_event || !m_sending.isEmpty()) return;
    m_sending = status;
    emit changed();
    Haptics::shared().perform(u"alignment"_s);
    async::detach(send(*m_event, status), lcStore, u"Answering an invitation"_s);
}

// Both arguments are taken by value because the coroutine outlives the call, and setEvent() may
// replace m_event meanwhile.
QCoro::Task<> InviteCardModel::send(CalendarEvent event, QString status) {
    QPointer self(this);
    QPointer<AppStore> store = m_store;
    // The result isn't read here; once respond() finishes, the lock is released whatever the
    // answer led to.
    if (store) co_await store->eventsPart()->respond(std::move(event), std::move(status));
    // The card has usually left the list by now; one still shown can answer again.
    if (!self) co_return;
    m_sending.clear();
    emit changed();
}

void InviteCardModel::reveal() {
    if (m_store && m_event) m_store->selectionPart()->revealEvent(m_event->id);
}
