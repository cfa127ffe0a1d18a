#include "Views/Main/UndoToast/UndoToastStackModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"

using namespace Qt::StringLiterals;

namespace {

QString offerID(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

}  // namespace

UndoToastStackModel::UndoToastStackModel(QObject* parent) : QObject(parent), m_rows(new UndoToastRows(this)) {}

AppStore* UndoToastStackModel::store() const { return m_store; }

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
    if (const auto& cancel = events.undoableCancel())
        out << Offer{Slot::cancel, offerID(cancel->id), u"Deleted "_s + cancel->change.event.title};
    if (const auto& create = events.undoableCreate()) out << Offer{Slot::create, offerID(create->id), create->message};
    if (const auto& action = m_store->assistantPart()->undoOffer())
        out << Offer{Slot::assistant, action->id, action->summary};
    if (const auto& edit = events.undoableEdit()) out << Offer{Slot::edit, offerID(edit->id), edit->message};
    return out;
}

void UndoToastStackModel::rebuild() {
    const QList<Offer> standing = offers();
    undotoast::Offers present;
    for (const Offer& offer : standing) {
        switch (offer.slot) {
        case undotoast::Slot::cancel: present.cancel = true; break;
        case undotoast::Slot::create: present.create = true; break;
        case undotoast::Slot::assistant: present.assistant = true; break;
        case undotoast::Slot::edit: present.edit = true; break;
        }
    }
    const std::optional<undotoast::Slot> owner = undotoast::shortcutOwner(present);

    // Only the offers on show can still be undone once.
    QSet<QString> shown;
    QList<KeyedListModel::Row> rows;
    QString key;
    for (const Offer& offer : standing) {
        const QString slot = undotoast::name(offer.slot);
        shown.insert(offer.id);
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
    m_undone.intersect(shown);
    m_rows->setRows(std::move(rows));
    const QString ownerName = owner ? undotoast::name(*owner) : QString();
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
    for (const Offer& offer : offers())
        if (offer.slot == *slot) id = offer.id;
    if (!id || m_undone.contains(*id)) return false;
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
    switch (*slot) {
    case undotoast::Slot::cancel: break;
    case undotoast::Slot::create: m_store->eventsPart()->dismissUndoCreate(); break;
    case undotoast::Slot::assistant: m_store->assistantPart()->dismissUndoOffer(); break;
    case undotoast::Slot::edit: m_store->eventsPart()->dismissUndoEdit(); break;
    }
}
