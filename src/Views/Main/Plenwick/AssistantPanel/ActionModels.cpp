/*
 * Turns the assistant store's current actions into what the chat's rows bind to, and sends the
 * rows' buttons back to the store. Each model keeps a snapshot that its refresh() rebuilds: the
 * row and batch models announce changed() only when the actions, the look or the shown keys
 * differ, while the reply model hands new rows to its base class. Buttons act on the snapshot, and
 * accepts carry the key of what was on screen. Accepts and undos run as detached coroutines, so
 * their outcome comes back through the store's signals and another refresh().
 */
#include "Views/Main/Plenwick/AssistantPanel/ActionModels.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Connections/Connections.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Support/SafeLinks.h"

using namespace Qt::StringLiterals;
using S = PlenwickAction::Status;

// ---- watch ------------------------------------------------------------------------------------------

ActionWatch::ActionWatch(QObject* parent)
    : AssistantWatch(
          {&AssistantStore::actionsChanged, &AssistantStore::performingChanged, &AssistantStore::failedHereChanged,
           &AssistantStore::undoingChanged, &AssistantStore::inversesChanged, &AssistantStore::optionsChanged,
           &AssistantStore::askedAgainChanged,
           // A skip can be taken back while its undo is offered.
           &AssistantStore::undoOfferChanged},
          parent) {}

// ---- one row ----------------------------------------------------------------------------------------

ActionRowModel::ActionRowModel(QObject* parent) : ActionWatch(parent) {
    // Fires once per arming; updateStaleTimer() decides when to arm it. On timeout the store is
    // asked to expire stale pending actions, and the row learns the result through a later
    // refresh().
    m_stale.setSingleShot(true);
    connect(&m_stale, &QTimer::timeout, this, [this] {
        if (AssistantStore* a = assistant()) a->expireStalePending(store()->clock().now());
    });
}

void ActionRowModel::setActionId(const QString& id) {
    if (id == m_id) return;
    m_id = id;
    // Without this, refresh() would compare the old action's status with the new one's and could
    // emit completed() for an action that did not change.
    m_action.reset();
    m_stale.stop();
    // Lets the new id start a timer of its own, since an armed row does not start another.
    m_staleArmed = false;
    emit actionIdChanged();
    refresh();
}

// Gathers the facts about the action from the store, has ActionRowRules derive the look from them,
// then compares with the last snapshot. An id the store does not know, or no store at all, leaves
// an empty action and a default look.
void ActionRowModel::refresh() {
    AssistantStore* a = assistant();
    const std::optional<PlenwickAction> action = a ? a->action(m_id) : std::nullopt;
    ActionRowRules::Look look;
    if (action) {
        ActionRowRules::Facts f;
        f.performing = a->performing().contains(m_id);
        f.failedHere = a->failedHere().contains(m_id);
        f.undoing = a->undoing().contains(m_id);
        f.offersCalendarPick = a->edits()->offersCalendarPick(*action);
        f.needsCalendarPick = a->edits()->needsCalendarPick(*action);
        f.hasLocalInverse = a->hasLocalInverse(*action);
        f.skipHeld = a->skipHeld(m_id);
        f.slackText = a->edits()->slackText(*action);
        f.slackSendAt = a->edits()->slackSendAt(*action);
        f.now = store()->clock().now();
        f.askedAgain = a->askedAgain().contains(m_id);
        // The target is worked out only while the action may still be carried out: proposed,
        // pending, or failed and asked again. Any other failed Slack reply needs just the service
        // to connect, which the branch below fills in.
        if (action->status == PlenwickAction::Status::proposed || action->status == PlenwickAction::Status::pending ||
            (action->status == PlenwickAction::Status::failed && f.askedAgain)) {
            const assistant::Target t = a->target(*action);
            f.targetText = t.text;
            f.targetButton = t.button;
            f.targetResolved = t.resolved;
            f.connectService = t.connect;
        } else if (action->status == PlenwickAction::Status::failed &&
                   action->kind == PlenwickAction::Kind::replySlack) {
            f.connectService = a->target(*action).connect;
        }
        look = ActionRowRules::look(*action, f);
    }
    // Must be worked out before m_action is overwritten, as it compares the old status with the
    // new. An action that is already complete when first loaded has no old status, so it does not
    // count.
    const bool done = m_action && action && ActionRowRules::completes(m_action->status, action->status);
    // What this row shows is what a tap on it is for.
    const QString shown = action ? a->shownKey(*action) : QString();
    // The key is compared too, so a change in it alone still updates m_shown and reaches the view.
    const bool same = action == m_action && look == m_look && shown == m_shown;
    m_action = action;
    m_look = look;
    m_shown = shown;
    if (!same) emit changed();
    updateStaleTimer();
    // Comes after changed(), so a listener already reads the new status and look.
    if (done) emit completed();
}

// Runs after every refresh() but starts the timer once per waiting. While the look keeps asking
// for it, further refreshes return early, so frequent store changes cannot push the timeout back.
void ActionRowModel::updateStaleTimer() {
    if (!m_look.staleTimer || !m_action) {
        m_stale.stop();
        m_staleArmed = false;
        // Signals only if a delay was set, so rows that need no timer stay quiet on each refresh.
        if (m_staleDelay != 0) {
            m_staleDelay = 0;
            emit staleChanged();
        }
        return;
    }
    if (m_staleArmed) return;
    m_staleArmed = true;
    // Reckoned from the action's creation, not from when the row appeared, so a row built late
    // takes the time already passed into account.
    m_staleDelay = int(ActionRowRules::staleDelay(m_action->createdAt, store()->clock().now()).count());
    m_stale.start(m_staleDelay);
    emit staleChanged();
}

QString ActionRowModel::status() const { return m_action ? PlenwickAction::wireText(m_action->status) : QString(); }
QString ActionRowModel::kind() const { return m_action ? PlenwickAction::wireText(m_action->kind) : QString(); }

// The switch has no default, so a compiler with switch warnings on can point out a tone added to
// the rules but not mapped here. The return after it serves a value outside the enum. line() and
// controls() are built the same way.
ActionTone::Tone ActionRowModel::tone() const {
    using T = ActionRowRules::Look::Tone;
    switch (m_look.tone) {
    case T::accent: return ActionTone::Accent;
    case T::done: return ActionTone::Done;
    case T::off: return ActionTone::Off;
    case T::failed: return ActionTone::Failed;
    }
    return ActionTone::Accent;
}

ActionLine::Line ActionRowModel::line() const {
    using L = ActionRowRules::Look::Line;
    switch (m_look.line) {
    case L::none: return ActionLine::NoLine;
    case L::text: return ActionLine::Text;
    case L::error: return ActionLine::Error;
    case L::link: return ActionLine::Link;
    }
    return ActionLine::NoLine;
}

ActionControls::Controls ActionRowModel::controls() const {
    using C = ActionRowRules::Look::Controls;
    switch (m_look.controls) {
    case C::none: return ActionControls::NoControls;
    case C::waiting: return ActionControls::Waiting;
    case C::confirmCalendar: return ActionControls::ConfirmCalendar;
    case C::proposal: return ActionControls::Proposal;
    case C::failed: return ActionControls::Failed;
    case C::undo: return ActionControls::Undo;
    }
    return ActionControls::NoControls;
}

void ActionRowModel::skip() {
    AssistantStore* a = assistant();
    if (!a || !m_action) return;
    // A pending action is already on its way and has to be cancelled; anything else is turned
    // down.
    if (m_action->status == S::pending) a->cancelPending(*m_action);
    else a->decline(*m_action);
}

void ActionRowModel::accept() {
    AssistantStore* a = assistant();
    if (!a || !m_action) return;
    // Takes everything as by-value parameters, which live in the coroutine's frame. Captures would
    // belong to the closure, which is gone once accept() returns. The QPointer turns null if the
    // store is destroyed.
    const auto run = [](QPointer<AssistantStore> store, PlenwickAction action, QString shown) -> QCoro::Task<> {
        if (store) co_await store->acceptNow(std::move(action), std::move(shown));
    };
    async::detach(run(a, *m_action, m_shown), lcStore, u"Chat accept"_s);
}

void ActionRowModel::confirm() {
    if (AssistantStore* a = assistant(); a && m_action) a->confirmCalendar(*m_action);
}

void ActionRowModel::cancel() {
    if (AssistantStore* a = assistant(); a && m_action) a->cancelPending(*m_action);
}

void ActionRowModel::dismiss() {
    if (AssistantStore* a = assistant(); a && m_action) a->decline(*m_action);
}

void ActionRowModel::retry() {
    // Sends the shown key along, as accept() does, so that the store can tell what the user was
    // looking at.
    if (AssistantStore* a = assistant(); a && m_action) a->retry(*m_action, m_shown);
}

void ActionRowModel::undo() {
    if (AssistantStore* a = assistant(); a && m_action) async::detach(a->undoNow(*m_action), lcStore, u"Chat undo"_s);
}

// Does nothing during sign-in, or when the look has no connect label and thus no button to press.
void ActionRowModel::connectTool() {
    AppStore* s = store();
    if (!s || s->isSigningIn() || m_look.connectLabel.isEmpty()) return;
    if (Connections* connections = s->connectionsPart()) connections->startSlackConnect();
}

bool ActionRowModel::openLink(const QString& link) { return SafeLinks::openExternalLink(QUrl(link)); }

// ---- batch ------------------------------------------------------------------------------------------

ActionBatchModel::ActionBatchModel(QObject* parent) : ActionWatch(parent) {}

void ActionBatchModel::setIds(const QStringList& ids) {
    if (ids == m_ids) return;
    m_ids = ids;
    emit idsChanged();
    refresh();
}

void ActionBatchModel::setOpen(bool open) {
    if (open == m_open) return;
    m_open = open;
    // The open flag is an input to the look (it sets chevronHelp), so the look is rebuilt before
    // changed() goes out.
    refresh();
    emit changed();
}

// Ids the store no longer knows are skipped, so m_actions can be shorter than m_ids. Anything
// matched by index must go by m_actions.
void ActionBatchModel::refresh() {
    AssistantStore* a = assistant();
    QList<PlenwickAction> actions;
    if (a)
        for (const QString& id : m_ids)
            if (const std::optional<PlenwickAction> action = a->action(id)) actions << *action;
    // Read once, so that all actions of the batch are judged at the same moment.
    const QDateTime now = store() ? store()->clock().now() : QDateTime();
    // The callback uses the assistant without a check: with no assistant the list is empty and the
    // callback is never called.
    const ActionBatchRow::Look look = ActionBatchRow::look(
        actions, [&](const PlenwickAction& x) { return x.isUndoable(now) && a->hasLocalInverse(x); }, m_working,
        m_open);
    QStringList shown;
    // Built in step with the actions; acceptAll() relies on the two lists sharing their indexes.
    for (const PlenwickAction& action : actions) shown << a->shownKey(action);
    if (actions == m_actions && look == m_look && shown == m_shown) return;
    m_actions = std::move(actions);
    m_look = look;
    m_shown = shown;
    emit changed();
}

QStringList ActionBatchModel::known() const {
    QStringList out;
    for (const PlenwickAction& a : m_actions) out << a.id;
    return out;
}

BatchGlyph::Glyph ActionBatchModel::glyph() const {
    using G = ActionBatchRow::Look::Glyph;
    switch (m_look.glyph) {
    case G::sparkle: return BatchGlyph::Sparkle;
    case G::undone: return BatchGlyph::Undone;
    case G::check: return BatchGlyph::Check;
    }
    return BatchGlyph::Check;
}

BatchTrailing::Trailing ActionBatchModel::trailing() const {
    using T = ActionBatchRow::Look::Trailing;
    switch (m_look.trailing) {
    case T::none: return BatchTrailing::NoTrailing;
    case T::working: return BatchTrailing::Working;
    case T::waiting: return BatchTrailing::Waiting;
    case T::undo: return BatchTrailing::Undo;
    }
    return BatchTrailing::NoTrailing;
}

QString ActionBatchModel::statuses() const {
    QStringList out;
    for (const PlenwickAction& a : m_actions) out << PlenwickAction::wireText(a.status);
    return out.join(u',');
}

void ActionBatchModel::declineAll() {
    AssistantStore* a = assistant();
    if (!a) return;
    for (const PlenwickAction& action : m_actions)
        if (action.status == S::proposed) a->decline(action);
}

// Picks out the proposed actions together with their keys. If the first and third of three are
// proposed, both lists hold entries 0 and 2 of the snapshot, so runAsync() can pair them again by
// index.
void ActionBatchModel::acceptAll() {
    QList<PlenwickAction> waiting;
    QStringList shown;
    for (qsizetype i = 0; i < m_actions.size(); ++i)
        if (m_actions.at(i).status == S::proposed) {
            // Copies, because refresh() replaces m_actions while the run is still going on.
            waiting << m_actions.at(i);
            shown << m_shown.value(i);
        }
    async::detach(runAsync(waiting, Run::accept, shown), lcStore, u"Chat accept all"_s);
}

void ActionBatchModel::undoAll() {
    QList<PlenwickAction> undoable;
    // Follows the list from the last look, so what is undone matches the number on the button. No
    // keys are passed, as an undo does not use them.
    for (const PlenwickAction& action : m_actions)
        if (m_look.undoable.contains(action.id)) undoable << action;
    async::detach(runAsync(undoable, Run::undo, {}), lcStore, u"Chat undo all"_s);
}

// Carries out the actions one at a time on its own copies of the lists. Working is set before the
// first await and cleared after the last, so the row shows progress throughout; an empty list
// passes straight through and still ends with finished().
QCoro::Task<> ActionBatchModel::runAsync(QList<PlenwickAction> actions, Run run, QStringList shown) {
    const std::shared_ptr<bool> alive = m_alive;
    // The store may be destroyed while an action is awaited, so the pointer is checked again
    // before each one.
    QPointer<AssistantStore> a = assistant();
    m_working = true;
    refresh();
    emit changed();
    // One after another, in the order of the list; a failure does not stop the rest.
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Breaks rather than returns, so that the lines after the loop still clear the working
        // flag.
        if (!a) break;
        if (run == Run::accept) co_await a->acceptNow(actions.at(i), shown.value(i));
        else co_await a->undoNow(actions.at(i));
    }
    if (!*alive) co_return;
    m_working = false;
    refresh();
    emit changed();
    // Sent last, so a listener finds working already false and the final look in place.
    emit finished();
}

// ---- reply parts ------------------------------------------------------------------------------------

ReplyActionsModel::ReplyActionsModel(QObject* parent) : KeyedListModel(parent) {}

// Drops the connection to the old store first; otherwise its changes would go on refreshing this
// model. The assistant is looked up here once, so the connection belongs to the one the store has
// at this moment. Without a store the rows become empty.
void ReplyActionsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    disconnect(m_connection);
    m_store = store;
    if (AssistantStore* a = m_store ? m_store->assistantPart() : nullptr)
        m_connection = connect(a, &AssistantStore::actionsChanged, this, &ReplyActionsModel::refresh);
    emit storeChanged();
    refresh();
}

void ReplyActionsModel::setActionIDs(const QStringList& ids) {
    if (ids == m_ids) return;
    m_ids = ids;
    emit actionIDsChanged();
    refresh();
}

void ReplyActionsModel::refresh() {
    AssistantStore* a = m_store ? m_store->assistantPart() : nullptr;
    QList<PlenwickAction> actions;
    if (a)
        for (const QString& id : m_ids)
            if (const std::optional<PlenwickAction> action = a->action(id)) actions << *action;
    // Five known actions, four of one kind with the first at the front, give two rows: index 0
    // with the key "batch:" plus that first id, and index 1 with the single action's own id as
    // key.
    QList<Row> rows;
    int index = 0;
    for (const ActionBatch::Part& part : ActionBatch::group(actions)) {
        ReplyActionPart item{.index = index++};
        if (const PlenwickAction* single = part.single()) {
            item.actionId = single->id;
        } else {
            item.isBatch = true;
            // Only ids are handed on; the batch row's own model looks up the actions and follows
            // their statuses.
            item.ids = part.batch()->ids;
        }
        rows.append({part.id(), QVariant::fromValue(item)});
    }
    setRows(std::move(rows));
}
