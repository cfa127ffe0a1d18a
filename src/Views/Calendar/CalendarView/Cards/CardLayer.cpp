/*
 * Keeps one RestCard for each row of a day column's model, in the same order, and passes on to the
 * cards what they need to know: inputs from QML, selection and landing state from the store, and
 * the assistant's marks. Model signals become inserts, removals, moves and updates of the card
 * list, and each of these ends in restacking, because a card's z depends on its row. No card is
 * made before the component is complete. The layer also builds a card's full QML version on
 * request and forwards its drags to the drag controller and the drag layer.
 */
#include "CardLayer.h"

#include "CardAccessible.h"

#include "CardRules.h"
#include "Cards.h"
#include "FullCards.h"
#include "Models/QmlValue.h"
#include "RestCard.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Views/Calendar/CalendarView/Drag/DragController.h"
#include "Views/Calendar/CalendarView/Grid/DayColumnModel.h"
#include "Views/Main/Plenwick/PlenwickInspector/SideColumnRules.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
DragController* dragControllerOf(QQmlEngine* engine) {
    if (!engine) return nullptr;
    // The id is looked up once and kept, even if the lookup fails, so the type must be registered
    // before the first call. The instance itself still belongs to the engine passed in.
    static const int typeId = qmlTypeId("Plenwick.Views", 1, 0, "DragController");
    return engine->singletonInstance<DragController*>(typeId);
}

DayColumnCard rowCard(const DayColumnModel* model, int row) {
    return model->data(model->index(row), KeyedListModel::ItemRole).value<DayColumnCard>();
}

QString rowKey(const DayColumnModel* model, int row) {
    return model->data(model->index(row), KeyedListModel::KeyRole).toString();
}
}  // namespace

CardLayer::CardLayer(QQuickItem* parent) : QQuickItem(parent), m_texts(new RestCardTexts(m_cards, this)) {
    cardaccessible::install();
}

CardLayer::~CardLayer() {
    // Cards go before the layer: a drag in progress is let go of.
    clear();
}

void CardLayer::componentComplete() {
    QQuickItem::componentComplete();
    // Set first, because watchActivity and rebuild return at once without it. The card rules and
    // the drag controller are fetched before those two calls: makeCard hands the rules to each
    // card, and watchActivity connects to the controller.
    m_complete = true;
    QQmlEngine* engine = qmlEngine(this);
    m_cardRules = Cards::of(engine);
    m_drag = dragControllerOf(engine);
    watchActivity();
    rebuild();
}

// ---- inputs ----------------------------------------------------------------------------------------

void CardLayer::setModel(DayColumnModel* model) {
    if (m_model == model) return;
    // Without this the old model's row signals would go on changing a card list that now mirrors
    // another model.
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { insertRows(first, last); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { removeRows(first, last); });
        connect(
            model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) { moveRows(start, end, row); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) { changeRows(from.row(), to.row()); });
        // After a reset or a layout change the old rows can't be matched to the new ones, so all
        // cards are made again.
        connect(model, &QAbstractItemModel::modelReset, this, &CardLayer::rebuild);
        connect(model, &QAbstractItemModel::layoutChanged, this, &CardLayer::rebuild);
        connect(model, &QObject::destroyed, this, &CardLayer::clear);
    }
    emit modelChanged();
    rebuild();
}

void CardLayer::setStore(AppStore* store) {
    if (m_store == store) return;
    m_store = store;
    emit storeChanged();
    // Both watch functions drop their connections to the former store before making new ones. The
    // last call then recomputes the cards' state, since the new store may have another selection.
    watchHeld();
    watchActivity();
    updateActivity();
}

// This setter and those down to setPixelRatio work in two halves: the value is handed to the cards
// there are, and kept for makeCard to give to later ones. An input added to only one of the two
// would leave old and new cards different.
void CardLayer::setDay(const QVariant& day) {
    if (m_day == day) return;
    m_day = day;
    emit dayChanged();
    for (RestCard* card : std::as_const(m_cards)) card->setDay(day);
}

void CardLayer::setTextScale(double scale) {
    // The comparison is relative, so a difference of about one part in 10^12, mere rounding noise,
    // does not disturb the cards.
    if (qFuzzyCompare(m_textScale, scale)) return;
    m_textScale = scale;
    emit textScaleChanged();
    for (RestCard* card : std::as_const(m_cards)) card->setTextScale(scale);
}

void CardLayer::setDayView(bool dayView) {
    if (m_dayView == dayView) return;
    m_dayView = dayView;
    emit dayViewChanged();
    for (RestCard* card : std::as_const(m_cards)) card->setDayView(dayView);
}

void CardLayer::setDark(bool dark) {
    if (m_dark == dark) return;
    m_dark = dark;
    emit darkChanged();
    for (RestCard* card : std::as_const(m_cards)) card->setDark(dark);
}

void CardLayer::setNow(const QDateTime& now) {
    if (m_now == now) return;
    m_now = now;
    emit nowChanged();
    for (RestCard* card : std::as_const(m_cards)) card->setNow(now);
}

void CardLayer::setPixelRatio(double ratio) {
    if (qFuzzyCompare(m_pixelRatio, ratio)) return;
    m_pixelRatio = ratio;
    emit pixelRatioChanged();
    for (RestCard* card : std::as_const(m_cards)) card->setPixelRatio(ratio);
}

void CardLayer::setEventCard(QQmlComponent* component) { setComponent(m_eventCard, component); }
void CardLayer::setTaskCard(QQmlComponent* component) { setComponent(m_taskCard, component); }

void CardLayer::setComponent(QPointer<QQmlComponent>& member, QQmlComponent* component) {
    if (member == component) return;
    if (member) disconnect(member, nullptr, this, nullptr);
    member = component;
    // Cards that wanted their full card while it compiled get it now.
    if (component)
        connect(component, &QQmlComponent::statusChanged, this, [this](QQmlComponent::Status status) {
            if (status == QQmlComponent::Ready) updateLives();
        });
    emit componentsChanged();
    // A component that is ready already sends no further status change, so the cards are also
    // asked at once.
    updateLives();
}

void CardLayer::updateLives() {
    for (RestCard* card : std::as_const(m_cards)) card->updateLife();
}

// ---- rows ------------------------------------------------------------------------------------------

void CardLayer::clear() {
    // The list is emptied before any card is destroyed, so code that runs meanwhile finds no card
    // that is on its way out.
    const QList<RestCard*> cards = std::exchange(m_cards, {});
    for (RestCard* card : cards) destroyCard(card);
}

void CardLayer::rebuild() {
    // Clearing comes before the checks, so that setting a null model leaves no cards behind. An
    // empty model gives a last row of -1 below, which insertRows turns away.
    clear();
    if (!m_complete || !m_model) return;
    insertRows(0, m_model->rowCount() - 1);
}

void CardLayer::insertRows(int first, int last) {
    if (!m_complete || !m_model || last < first) return;
    // Rows are inserted in ascending order, so each lands at its final index: rows 1 to 2 put into
    // A B give A X Y B.
    for (int row = first; row <= last; ++row) m_cards.insert(row, makeCard(row));
    // The cards after the new ones have moved to higher rows, so all of them get their z again.
    restack();
}

void CardLayer::removeRows(int first, int last) {
    // The range is checked against the card list, because the model has dropped the rows by the
    // time it sends rowsRemoved.
    if (!m_complete || last < first || first < 0 || last >= m_cards.size()) return;
    // Going from the last row down keeps the indices still to be taken valid.
    for (int row = last; row >= first; --row) destroyCard(m_cards.takeAt(row));
    restack();
}

void CardLayer::moveRows(int start, int end, int destination) {
    if (!m_complete || start < 0 || end >= m_cards.size() || end < start) return;
    const QList<RestCard*> moved = m_cards.mid(start, end - start + 1);
    m_cards.remove(start, moved.size());
    // The destination is counted before the rows were taken out.
    const int at = destination > start ? destination - int(moved.size()) : destination;
    // Moving rows 0 to 1 of A B C D to destination 3 leaves C D after the removal; the index
    // becomes 3 - 2 = 1, and the result is C A B D. A move towards the front needs no such
    // correction.
    for (int i = 0; i < moved.size(); ++i) m_cards.insert(at + i, moved[i]);
    restack();
}

void CardLayer::changeRows(int first, int last) {
    if (!m_complete || !m_model) return;
    // All the row's values are read again, whichever roles changed. The key is not: it is set once
    // in makeCard, so a row must keep its key for as long as its card lives.
    for (int row = std::max(first, 0); row <= last && row < m_cards.size(); ++row) {
        RestCard* card = m_cards[row];
        const DayColumnCard c = rowCard(m_model, row);
        card->rowChanged();
        card->setBlock(c.block);
        card->setResizing(c.resizing);
        card->setDepth(c.depth);
        card->setCanResize(c.canResize);
        place(card, c, true);
        updateActivity(card);
        restack(card, row);
    }
}

void CardLayer::watchHeld() {
    QObject::disconnect(m_heldWatch);
    QObject::disconnect(m_notesWatch);
    AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    QObject::disconnect(m_heldTasksWatch);
    if (assistant) {
        m_heldWatch = connect(assistant, &AssistantStore::heldEventKeysChanged, this, &CardLayer::markHeld);
        m_heldTasksWatch = connect(assistant, &AssistantStore::heldTaskIDsChanged, this, &CardLayer::markHeld);
        m_notesWatch = connect(assistant, &AssistantStore::briefChanged, this, &CardLayer::markNotes);
    }
    // Both marks are brought up to date even without an assistant, so that cards lose what a
    // former one had set.
    markHeld();
    markNotes();
}

void CardLayer::markNotes() {
    for (RestCard* card : std::as_const(m_cards)) card->setNote(noteOf(card->key()));
}

std::optional<QString> CardLayer::noteOf(const QString& key) const {
    // The brief's notes are keyed by the event's key, as event cards are ("e:" and the key).
    const AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    if (!assistant || !assistant->brief() || !key.startsWith(u"e:"_s)) return std::nullopt;
    const auto it = assistant->brief()->eventNotes.constFind(key.mid(2));
    // A note of nothing but spaces counts as none; any other is returned untrimmed.
    if (it == assistant->brief()->eventNotes.cend() || it->trimmed().isEmpty()) return std::nullopt;
    return *it;
}

void CardLayer::markHeld() {
    for (RestCard* card : std::as_const(m_cards)) {
        const bool held = isHeld(card->key());
        // Skipping unchanged cards keeps updateLife to those whose held state really flipped.
        if (held == card->held()) continue;
        card->setHeld(held);
        // A held card is drawn live, a card let go of at rest again.
        card->updateLife();
    }
}

bool CardLayer::isHeld(const QString& key) const {
    // Cards are keyed "e:" and the event's key, or "t:" and the task's id (GridBlock::id).
    const AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    // The prefix decides which set is asked: "e:abc" looks for "abc" among the held events, while
    // the rest of a "t:" key is parsed as a UUID. A key with neither prefix is not held.
    if (!assistant) return false;
    if (key.startsWith(u"e:"_s)) return assistant->heldEventKeys().contains(key.mid(2));
    if (key.startsWith(u"t:"_s)) return assistant->heldTaskIDs().contains(QUuid::fromString(key.mid(2)));
    return false;
}

// The caller puts the returned card into the list; until then indexOf gives -1 for it. The first
// values are set before the signals are connected, so setting them does not call back into the
// layer.
RestCard* CardLayer::makeCard(int row) {
    const DayColumnCard c = rowCard(m_model, row);
    auto* card = new RestCard(this);
    card->setCards(m_cardRules);
    card->setBlock(c.block);
    card->setDay(m_day);
    card->setResizing(c.resizing);
    card->setDepth(c.depth);
    card->setCanResize(c.canResize);
    card->setTextScale(m_textScale);
    card->setDayView(m_dayView);
    card->setDark(m_dark);
    card->setNow(m_now);
    card->setPixelRatio(m_pixelRatio);
    // A new card takes its height at once; the spring is for changes to a card that already
    // stands.
    place(card, c, false);
    card->setTextsHolder(m_texts);
    // A block that lands where the assistant's ghost just stood sets solid with a burst.
    if (side::Arrivals::shared().solidified(c.block.start(), QDateTime::currentDateTime())) {
        card->setSolidified(true);
        // The card is the timer's context, so if it is deleted within the 2.5 seconds the call is
        // dropped.
        QTimer::singleShot(2500, card, [card] { card->setSolidified(false); });
    }

    connect(card, &RestCard::gripShown, this, [this, card] { emit gripWanted(card); });
    connect(card, &RestCard::resizeMoved, this, [this, card](qreal dy) {
        // The block being resized is named by its key, not its row, as rows may shift during the
        // gesture.
        if (m_model) m_model->updateResize(card->key(), dy);
    });
    connect(card, &RestCard::resizeEnded, this, [this] {
        if (m_model) m_model->commitResize();
    });
    connect(card, &CardPointer::dragStarted, this,
            [this, card](QPointF press, QPointF at) { startDrag(card, press, at); });
    connect(card, &CardPointer::dragMoved, this, [this, card](QPointF at) { moveDrag(card, at); });
    connect(card, &CardPointer::dragEnded, this, [this, card] { endDrag(card); });
    // Who may move an event depends on the calendar's access too; asked as the
    // press begins.
    connect(card, &CardPointer::pressedChanged, this, [this, card] {
        // Only the start of a press matters; its release changes nothing here.
        if (!card->pressed()) return;
        const GridBlock& block = card->block();
        const CalendarEvent* event = block.event();
        // A card whose block has no event may be dragged without asking. An event needs the drag
        // controller's consent, so without a controller it stays put.
        card->setDraggable(card->hasBlock() && (!event || (m_drag && m_drag->canDrag(*event))));
    });
    // The row is looked up when the signal comes, because inserts, removals and moves change it
    // after the card is made.
    connect(card, &RestCard::stackingOrderChanged, this, [this, card] { restack(card, int(m_cards.indexOf(card))); });

    card->layoutFace();
    updateActivity(card);
    const QString key = rowKey(m_model, row);
    // Held before it joins: a held card is drawn live from the start.
    card->setHeld(isHeld(key));
    card->setNote(noteOf(key));
    card->setLayer(this, key);
    if (QAccessible::isActive()) {
        QAccessibleEvent created(card, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
    }
    return card;
}

void CardLayer::destroyCard(RestCard* card) {
    if (!card) return;
    // Done first, so that what follows, such as hiding the card, does not reach the layer's
    // handlers.
    disconnect(card, nullptr, this, nullptr);
    card->setTextsHolder(nullptr);
    // Sent while the card is still a child of this layer. A card that has another parent item at
    // this point is not reported.
    if (QAccessible::isActive() && card->parentItem() == this) {
        QAccessibleEvent gone(card, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
    }
    // If the card being carried goes away, for instance because its row was removed, the drag
    // layer is told to give the drag up instead of going on without it.
    if (m_carrying == card) {
        m_carrying = nullptr;
        if (m_dragLayer) QMetaObject::invokeMethod(m_dragLayer, "abandon");
    }
    // Let go after the event it may be handling.
    card->setVisible(false);
    // Deletion waits for the event loop, so the card leaves the item tree now; otherwise
    // layerCards would still find it.
    card->setParentItem(nullptr);
    card->deleteLater();
}

void CardLayer::place(RestCard* card, const DayColumnCard& c, bool animate) {
    card->setPosition(c.frame.topLeft());
    card->setWidth(c.frame.width());
    // The spring is made on first need, owned by the card and found again by its name, so a card
    // has at most one.
    QObject* spring = card->findChild<QObject*>(u"heightMotion"_s, Qt::FindDirectChildrenOnly);
    // A resting card's height follows a new height on a spring; a card whose
    // edge follows the pointer takes it at once.
    if (animate && !c.live && !m_reduceMotion && m_heightMotion && card->height() != c.frame.height()) {
        if (!spring) {
            spring = m_heightMotion->create(m_heightMotion->creationContext());
            if (spring) {
                spring->setParent(card);
                spring->setObjectName(u"heightMotion"_s);
                spring->setProperty("target", QVariant::fromValue<QObject*>(card));
                spring->setProperty("property", u"height"_s);
            }
        }
        if (spring) {
            spring->setProperty("to", c.frame.height());
            // A spring already under way only gets the new target, so it is not started over.
            if (!spring->property("running").toBool()) QMetaObject::invokeMethod(spring, "start");
            return;
        }
    }
    // A spring still running would overwrite the height set below with its next step.
    if (spring && spring->property("running").toBool()) QMetaObject::invokeMethod(spring, "stop");
    card->setHeight(c.frame.height());
}

void CardLayer::restack() {
    for (int row = 0; row < m_cards.size(); ++row) restack(m_cards[row], row);
}

// Raised cards over their neighbours, nested ones over their parents, and
// otherwise the layout's order (shorter over longer).
void CardLayer::restack(RestCard* card, int row) {
    // A stacking change may come from a card that is not in the list, whose row is then -1; there
    // is no place to give it.
    if (row < 0) return;
    card->setZ(cards::columnZ(card->stackingOrder(), row));
}

// ---- what the column watches for its cards ---------------------------------------------------------

void CardLayer::watchActivity() {
    // Dropping all former connections first means that calling this again, after a new store or on
    // completion, never makes one signal update the cards twice.
    for (const QMetaObject::Connection& c : std::as_const(m_watch)) disconnect(c);
    m_watch.clear();
    if (!m_complete) return;
    if (m_store) {
        Selection* selection = m_store->selectionPart();
        m_watch << connect(selection, &Selection::selectedEventIDChanged, this, [this] { updateActivity(); })
                << connect(selection, &Selection::selectedTaskIDChanged, this, [this] { updateActivity(); })
                << connect(selection, &Selection::draggingEventChanged, this, [this] { updateActivity(); })
                << connect(selection, &Selection::draggingTaskChanged, this, [this] { updateActivity(); })
                << connect(m_store->taskStorePart(), &TaskStore::landedTaskIDChanged, this,
                           [this] { updateActivity(); });
    }
    if (m_drag) m_watch << connect(m_drag, &DragController::landedEventsChanged, this, [this] { updateActivity(); });
    if (m_store && m_store->assistantPart())
        m_watch << connect(m_store->assistantPart(), &AssistantStore::calendarHoverChanged, this,
                           [this] { updateActivity(); });
}

void CardLayer::updateActivity() {
    for (RestCard* card : std::as_const(m_cards)) updateActivity(card);
}

void CardLayer::updateActivity(RestCard* card) {
    // With no block or no store there is nothing to compare with, so all three flags are cleared.
    if (!card->hasBlock() || !m_store) {
        card->setActivity(false, false, false);
        return;
    }
    const Selection* selection = m_store->selectionPart();
    const QString id = card->cardId();
    bool selected = false;
    bool dragSource = false;
    bool landing = false;
    if (card->isEvent()) {
        selected = selection->selectedEventID() == id;
        dragSource = selection->draggingEvent() && selection->draggingEvent()->id == id;
        landing = m_drag && m_drag->landedEvents().contains(id);
    } else {
        // An empty optional matches no card. The UUID is turned into text by qmlvalue::id so that
        // it can be compared with the card's id.
        const auto same = [&id](const std::optional<QUuid>& uuid) { return uuid && qmlvalue::id(*uuid) == id; };
        selected = same(selection->selectedTaskID());
        dragSource = selection->draggingTask() && qmlvalue::id(selection->draggingTask()->id) == id;
        landing = same(m_store->taskStorePart()->landedTaskID());
    }
    card->setActivity(selected, dragSource, landing);
    const AssistantStore* assistant = m_store->assistantPart();
    // The assistant's hover names an event, so a task card never glimmers, even if the ids were
    // equal.
    card->setGlimmering(card->isEvent() && assistant && assistant->calendarHover() == id);
}

QVariant CardLayer::rowOf(const RestCard* card) const {
    // A card that is not in this layer's list gets an empty value.
    const qsizetype row = m_cards.indexOf(card);
    if (!m_model || row < 0) return {};
    return m_model->data(m_model->index(int(row)), KeyedListModel::ItemRole);
}

// ---- the full card and drags -----------------------------------------------------------------------

QQuickItem* CardLayer::makeLiveCard(RestCard* card) {
    QQmlComponent* component = card->isEvent() ? m_eventCard.data() : m_taskCard.data();
    // A press must not be lost to a compile still running: it is finished now.
    component = card->pressed() ? FullCards::readyNow(component, this)
                                : (component && component->isReady() ? component : nullptr);
    if (!component) return nullptr;
    // These are initial properties, so the full card has its state from the moment it is created
    // and does not first show its defaults.
    QVariantMap values{{u"givenPointer"_s, QVariant::fromValue<QObject*>(card)},
                       {u"resizing"_s, card->resizing()},
                       {u"isHeld"_s, card->held()},
                       {u"textScale"_s, card->textScale()},
                       {u"blockDepth"_s, card->depth()},
                       {u"hover"_s, card->hovered()},
                       {u"pointerHovered"_s, card->hovered()},
                       {u"solidified"_s, card->solidified()}};
    if (card->isEvent()) values[u"glimmering"_s] = card->glimmering();
    if (card->isEvent()) {
        values[u"event"_s] = QVariant::fromValue(*card->block().event());
        values[u"justLanded"_s] = card->landing();
        values[u"day"_s] = card->day();
        // Left out when there is no note, so the component's own default stands.
        if (card->note()) values[u"note"_s] = *card->note();
    } else {
        values[u"task"_s] = QVariant::fromValue(*card->block().task());
    }
    QObject* object = component->createWithInitialProperties(values, component->creationContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    // Creation may fail, or the root object may not be an item. Deleting null does nothing, so
    // both cases end the same way.
    if (!item) {
        delete object;
        return nullptr;
    }
    // This gives ownership only: the full card is deleted along with its resting card. It does not
    // place the item in the visual tree.
    item->setParent(card);
    return item;
}

// A card carried past the drag threshold travels on the grid's drag layer; a
// press released in place stays the card's own click.
void CardLayer::startDrag(RestCard* card, QPointF press, QPointF at) {
    if (!m_dragLayer) return;
    // The pointer's position is converted from the card's coordinates to the drag layer's, but the
    // press point stays in the card's own.
    const QPointF where = card->mapToItem(m_dragLayer, at);
    m_carrying = card;
    // A copy, so the event or task stays readable even if starting the drag changes the card's
    // row.
    const GridBlock block = card->block();
    if (block.event()) {
        if (m_drag) m_drag->beginEventDrag(QVariant::fromValue(*block.event()));
        // Arguments go as QVariant because functions written in QML take their untyped parameters
        // that way; another type would not match the method.
        QMetaObject::invokeMethod(m_dragLayer, "begin", Q_ARG(QVariant, QVariant::fromValue(*block.event())),
                                  Q_ARG(QVariant, press), Q_ARG(QVariant, where));
    } else {
        if (m_drag) m_drag->beginTaskDrag(QVariant::fromValue(*block.task()));
        QMetaObject::invokeMethod(m_dragLayer, "beginTask", Q_ARG(QVariant, QVariant::fromValue(*block.task())),
                                  Q_ARG(QVariant, press), Q_ARG(QVariant, where));
    }
}

void CardLayer::moveDrag(RestCard* card, QPointF at) {
    if (m_dragLayer)
        QMetaObject::invokeMethod(m_dragLayer, "moveTo", Q_ARG(QVariant, card->mapToItem(m_dragLayer, at)));
}

void CardLayer::endDrag(RestCard* card) {
    // Cleared first: the drop may take this card away.
    if (m_carrying == card) m_carrying = nullptr;
    // With m_carrying already null, a card destroyed during the drop does not make destroyCard
    // call "abandon" on a drag that is just finishing.
    if (m_dragLayer) QMetaObject::invokeMethod(m_dragLayer, "finish");
}
