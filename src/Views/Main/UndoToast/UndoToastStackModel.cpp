/*
 * Joins the undo offers of the event store and the assistant store into one ordered list of rows,
 * and runs or withdraws an offer by its slot name. A change signal from either store leads to
 * rebuild(), which reads the offers afresh, orders them by turn and hands the rows to the list
 * model. undo() marks an offer's id in m_undone before it calls the store, and rebuild() drops the
 * marks whose offer is gone. m_owner and m_offerKey hold the state last announced.
 */
#include "Views/Main/UndoToast/UndoToastStackModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString offerID(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

}  // namespace

UndoToastStackModel::UndoToastStackModel(QObject* parent) : QObject(parent), m_rows(new UndoToastRows(this)) {}

AppStore* UndoToastStackModel::store() const { return m_store; }

// The old store's connections go first, so it can no longer trigger a rebuild. Null is a valid
// store: offers() is then empty, and the rebuild at the end clears the rows, the owner and the
// marks.
void UndoToastStackModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& watch : std::as_const(m_watches)) disconnect(watch);
    m_watches.clear();
    m_store = store;
    if (store) {
        CalendarEvents* events = store->eventsPart();
        m_watches << connect(events, &CalendarEvents::undoableCancelChanged, this, &UndoToastStackModel::rebuild);
        m_watches << connect(events, &CalendarEvents::undoableCreateChanged, this, &UndoToastStackModel::rebuild);
        m_watches << connect(events, &CalendarEvents::undoableEditChanged, this, &UndoToastStackModel::rebuild);
        m_watches << connect(store->assistantPart(), &AssistantStore::undoOfferChanged, this,
                             &UndoToastStackModel::rebuild);
    }
    emit storeChanged();
    rebuild();
}

QList<UndoToastStackModel::Offer> UndoToastStackModel::offers() const {
    QList<Offer> out;
    if (!m_store) return out;
    const CalendarEvents& events = *m_store->eventsPart();
    using undotoast::Slot;
    const AssistantStore& assistant = *m_store->assistantPart();
    // Gathered in slot order, at most one per slot, then picked out again by turn: a cancel of
    // turn 7 and an edit of turn 4 come out as edit, cancel.
    QList<Offer> made;
    if (const auto& cancel = events.undoableCancel())
        made << Offer{Slot::cancel, offerID(cancel->id), u"Deleted "_s + cancel->change.event.title, cancel->turn};
    if (const auto& create = events.undoableCreate())
        made << Offer{Slot::create, offerID(create->id), create->message, create->turn};
    if (const auto& action = assistant.undoOffer())
        made << Offer{Slot::assistant, action->id, assistant.undoOfferMessage(), assistant.undoOfferTurn()};
    if (const auto& edit = events.undoableEdit())
        made << Offer{Slot::edit, offerID(edit->id), edit->message, edit->turn};
    // In the order they were made, the newest last.
    for (undotoast::Slot slot : undotoast::order(turns(made)))
        for (const Offer& offer : std::as_const(made))
            if (offer.slot == slot) out << offer;
    return out;
}

// Puts the list into the per-slot form that order() and shortcutOwner() read; a slot without an
// offer stays at 0.
undotoast::Offers UndoToastStackModel::turns(const QList<Offer>& offers) {
    undotoast::Offers present;
    for (const Offer& offer : offers) {
        // A turn of 0 would read as no offer.
        const quint64 turn = std::max<quint64>(offer.turn, 1);
        switch (offer.slot) {
        case undotoast::Slot::cancel: present.cancel = turn; break;
        case undotoast::Slot::create: present.create = turn; break;
        case undotoast::Slot::assistant: present.assistant = turn; break;
        case undotoast::Slot::edit: present.edit = turn; break;
        }
    }
    return present;
}

void UndoToastStackModel::rebuild() {
    const QList<Offer> standing = offers();
    const std::optional<undotoast::Slot> owner = undotoast::shortcutOwner(turns(standing));

    // Only the offers on show can still be undone once.
    QSet<QString> shown;
    QList<KeyedListModel::Row> rows;
    QString key;
    for (const Offer& offer : standing) {
        const QString slot = undotoast::name(offer.slot);
        shown.insert(offer.id);
        // Slot and id in stack order, as in "create=A;edit=B;", so a change of order alters the
        // key too. A new message under the same id does not; that reaches the view through the
        // rows.
        key += slot + u'=' + offer.id + u';';
        rows << KeyedListModel::Row{slot, QVariant::fromValue(UndoToastOffer{
                                              .slot = slot,
                                              .id = offer.id,
                                              .message = offer.message,
                                              .lifetime = double(undotoast::lifetime(offer.slot)),
                                              .claimsShortcut = owner == offer.slot,
                                              .dismissable = undotoast::dismissable(offer.slot),
                                              .undone = m_undone.contains(offer.id),
                                          })};
    }
    // Done after the rows have read the marks. It keeps the set to the ids on show, so it cannot
    // grow past one per slot.
    m_undone.intersect(shown);
    m_rows->setRows(std::move(rows));
    const QString ownerName = owner ? undotoast::name(*owner) : QString();
    // The rows are already set here, so a handler of the signal finds rows, owner and key in
    // agreement.
    if (ownerName != m_owner || key != m_offerKey) {
        m_owner = ownerName;
        m_offerKey = key;
        emit offersChanged();
    }
}

QString UndoToastStackModel::shortcutOwner() const { return m_owner; }

bool UndoToastStackModel::undo(const QString& slotName) {
    const std::optional<undotoast::Slot> slot = undotoast::slotNamed(slotName);
    if (!slot || !m_store) return false;
    std::optional<QString> id;
    // The offer is looked up in the stores again rather than in the rows, so the undo is marked
    // for the one that stands now.
    for (const Offer& offer : offers())
        if (offer.slot == *slot) id = offer.id;
    if (!id || m_undone.contains(*id)) return false;
    // Marked before the store is called: a second press that comes while the store still holds the
    // offer, or from within its signals, is turned away above. The rebuild then shows the toast as
    // undone.
    m_undone.insert(*id);
    rebuild();
    CalendarEvents& events = *m_store->eventsPart();
    switch (*slot) {
    case undotoast::Slot::cancel: events.undoCancel(); break;
    case undotoast::Slot::create: events.undoCreate(); break;
    case undotoast::Slot::assistant: m_store->assistantPart()->undoLatest(); break;
    case undotoast::Slot::edit: events.undoEdit(); break;
    }
    return true;
}

void UndoToastStackModel::dismiss(const QString& slotName) {
    const std::optional<undotoast::Slot> slot = undotoast::slotNamed(slotName);
    if (!slot || !m_store) return;
    // No row is removed here; that waits for the store's change signal and the rebuild it brings.
    switch (*slot) {
    case undotoast::Slot::cancel: break;
    case undotoast::Slot::create: m_store->eventsPart()->dismissUndoCreate(); break;
    case undotoast::Slot::assistant: m_store->assistantPart()->dismissUndoOffer(); break;
    case undotoast::Slot::edit: m_store->eventsPart()->dismissUndoEdit(); break;
    }
}
