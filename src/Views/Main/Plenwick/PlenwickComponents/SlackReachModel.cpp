/*
 * Keeps the state of one Slack reply's send-time control in step with the store. A new store,
 * action id or moment, and the store's own notifications, lead to update(), which rebuilds the
 * derived fields together and then emits changed(). User choices take the other direction:
 * choose() and schedule() hand a time to record(), which passes it to the store's send times and
 * leaves the model's fields alone. The new time is shown once a later update() reads it back.
 */
#include "Views/Main/Plenwick/PlenwickComponents/SlackReachModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Ports/SlackSendTimes.h"
#include "Store/Ports/StorePorts.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/Plenwick/PlenwickComponents/SlackReachRules.h"

using namespace Qt::StringLiterals;

namespace {

// Zone and locale are read anew at each call, so texts follow a changed setting from the next
// update on.
slackreach::Here hereAt(const QDateTime& now) { return {now, Calendar::current().timeZone(), Fmt::locale()}; }

}  // namespace

SlackReachModel::SlackReachModel(QObject* parent) : QObject(parent) {}

// QObject's own destructor would disconnect only after this class's members are gone, so the
// connections are cut here while update() could still run on whole fields.
SlackReachModel::~SlackReachModel() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void SlackReachModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    // Needs m_store already set, since it subscribes to the parts of the current store. Handlers
    // of storeChanged() still see the old derived values; changed() follows from update().
    rewatch();
    emit storeChanged();
    update();
}

void SlackReachModel::setActionId(const QString& id) {
    if (id == m_actionId) return;
    m_actionId = id;
    emit actionIdChanged();
    update();
}

void SlackReachModel::setNow(const QDateTime& now) {
    if (now == m_now) return;
    m_now = now;
    emit nowChanged();
    update();
}

void SlackReachModel::rewatch() {
    // Dropping the old connections first keeps a former store from triggering updates and avoids
    // double ones.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    if (!m_store) return;
    if (AssistantStore* assistant = m_store->assistantPart())
        m_connections << connect(assistant, &AssistantStore::actionsChanged, this, &SlackReachModel::update);
    // The send times are an optional port. Without them there is nothing to watch and canChoose()
    // is false.
    if (ports::SlackSendTimes* times = m_store->ports().slackSendTimes)
        m_connections << times->watchSlackSendTimes(this, [this] { update(); });
}

bool SlackReachModel::canChoose() const { return m_store && m_store->ports().slackSendTimes; }

// The gate for showing and for recording: no store, an empty or unknown id and an action of
// another kind all give nullopt. m_store is a QPointer and turns null when the store is destroyed,
// so it is tested on each use.
std::optional<PlenwickAction> SlackReachModel::currentAction() const {
    AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    if (!assistant || m_actionId.isEmpty()) return std::nullopt;
    std::optional<PlenwickAction> action = assistant->action(m_actionId);
    if (!action || action->kind != PlenwickAction::Kind::replySlack) return std::nullopt;
    return action;
}

std::optional<QDateTime> SlackReachModel::sendAt(const PlenwickAction& action) const {
    // When the port exists its answer stands, even if it is no time; the action's own send time is
    // used only without the port.
    if (ports::SlackSendTimes* times = m_store ? m_store->ports().slackSendTimes : nullptr)
        return times->slackSendAt(action);
    return slackreach::ownSendAt(action);
}

// An empty QVariant arrives in QML as undefined, which tells "no time" apart from a date.
QVariant SlackReachModel::qmlSendAt() const { return m_sendAt ? QVariant(*m_sendAt) : QVariant(); }

void SlackReachModel::update() {
    const std::optional<PlenwickAction> action = currentAction();
    // A valid `now` set from outside wins, then the store's time, then the system clock.
    const QDateTime now = m_now.isValid() ? m_now : (m_store ? m_store->now() : QDateTime::currentDateTimeUtc());
    const slackreach::Here here = hereAt(now);
    m_valid = action.has_value();
    m_proposed = action && action->status == PlenwickAction::Status::proposed;
    m_sendAt = action ? sendAt(*action) : std::nullopt;
    // Cleared before the branch below, so an action that is gone or has been handled leaves no old
    // menu or lines behind.
    m_items.clear();
    m_lines.clear();
    m_doneText.clear();
    m_labelSymbol.clear();
    m_labelText.clear();
    m_labelScheduled = false;
    if (action) {
        // Recipients are judged at the moment the reply would go out, which is now if no send time
        // is set.
        const QList<PlenwickAction::SlackRecipient> away =
            slackreach::away(action->slackRecipients(), m_sendAt.value_or(now), here.zone);
        const auto addLines = [&](const std::optional<QDateTime>& at) {
            for (const PlenwickAction::SlackRecipient& r : away) {
                const slackreach::RecipientLine line = slackreach::recipientLine(r, at, here);
                m_lines.append(QVariant::fromValue(SlackReachLine{r.userId, line.before, line.time, line.after}));
            }
        };
        if (m_proposed) {
            const slackreach::Label label = slackreach::menuLabel(m_sendAt, here);
            m_labelSymbol = label.symbol;
            m_labelText = label.text;
            m_labelScheduled = label.scheduled;
            for (const slackreach::MenuItem& item : slackreach::menuItems(away, here))
                m_items.append(
                    QVariant::fromValue(SlackReachItem{item.label, item.what == slackreach::MenuItem::What::custom}));
            addLines(m_sendAt);
        } else {
            // A handled reply has no menu. Its recipient lines appear only if the result holds a
            // scheduled time, and they are written for that time.
            m_doneText = slackreach::doneText(action->result, here).value_or(QString());
            if (const std::optional<QDateTime> at = slackreach::scheduledFor(action->result)) addLines(at);
        }
    }
    // Emitted once, after the last field is set, so bindings never read a half-built mix.
    emit changed();
}

void SlackReachModel::record(const std::optional<QDateTime>& at) {
    const std::optional<PlenwickAction> action = currentAction();
    ports::SlackSendTimes* times = m_store ? m_store->ports().slackSendTimes : nullptr;
    if (!action || !times) return;
    times->setSlackSendAt(*action, at);
}

void SlackReachModel::choose(int index) {
    const std::optional<PlenwickAction> action = currentAction();
    if (!action) return;
    // The menu is rebuilt for the moment of the click because m_items may have been made earlier,
    // and a choice's time is worked out from `here`.
    const slackreach::Here here = hereAt(m_store ? m_store->clock().now() : QDateTime::currentDateTimeUtc());
    const QList<slackreach::MenuItem> items = slackreach::menuItems(
        slackreach::away(action->slackRecipients(), m_sendAt.value_or(here.now), here.zone), here);
    // `index` comes from the list on screen, and the fresh list may be shorter, so it is checked
    // against the fresh one.
    if (index < 0 || index >= items.size() || items[index].what == slackreach::MenuItem::What::custom) return;
    record(slackreach::chosenTime(items[index], here));
}

QDateTime SlackReachModel::currentTime() const {
    return m_store ? m_store->clock().now() : QDateTime::currentDateTimeUtc();
}

QDateTime SlackReachModel::customStart() const {
    const QDateTime now = m_store ? m_store->clock().now() : QDateTime::currentDateTimeUtc();
    return m_sendAt.value_or(now.addSecs(3600));
}

QDateTime SlackReachModel::customEarliest(const QDateTime& builtAt) const {
    return slackreach::customRange(builtAt).earliest;
}

QDateTime SlackReachModel::customLatest(const QDateTime& builtAt) const {
    return slackreach::customRange(builtAt).latest;
}

void SlackReachModel::schedule(const QDateTime& picked, const QDateTime& builtAt) {
    // Pass the same `builtAt` the picker got for customEarliest() and customLatest(), so the time
    // is held to the range the user saw, however long the picker stayed open.
    record(slackreach::clampToRange(picked, slackreach::customRange(builtAt)));
}
