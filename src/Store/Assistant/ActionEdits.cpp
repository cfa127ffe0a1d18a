/*
 * Keeps the user's choices for actions in containers keyed by action ID and answers what an action
 * looks like with them applied. The rules sit in the assistant namespace's functions: the methods
 * here look up a stored edit, pass it on as an optional, empty when the user set nothing, and
 * return the result. Calendars are asked of the store's ports at each call, not cached. withEdits
 * gathers the stored edits for the merge; text held in m_typing stays out of it until setDraftEdit
 * stores it.
 */
#include "Store/Assistant/ActionEdits.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Ports/AssistantTasks.h"
#include "Store/Ports/StorePorts.h"
#include "Store/Ports/TaskCalendar.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The assistant is the QObject parent and so deletes this object; the store is held by reference
// and must outlive its use here.
ActionEdits::ActionEdits(AppStore& store, AssistantStore& assistant)
    : QObject(&assistant), m_store(store), m_assistant(assistant) {}

QList<GCalendar> ActionEdits::eventCalendars() const {
    const ports::TaskCalendar* calendars = m_store.ports().taskCalendar;
    return assistant::eventCalendars(calendars ? calendars->writableCalendars() : QList<GCalendar>());
}

std::optional<GCalendar> ActionEdits::taskBlockCalendar() const {
    const ports::AssistantTasks* tasks = m_store.ports().assistantTasks;
    return tasks ? tasks->taskBlockCalendar() : std::nullopt;
}

// Worked out anew at each call, so without a pick the answer can change with the calendars. The
// task block calendar is offered only for work time.
std::optional<GCalendar> ActionEdits::chosenCalendar(const PlenwickAction& action) const {
    const auto pick = m_calendarPicks.constFind(action.id);
    return assistant::chosenCalendar(action, eventCalendars(),
                                     pick != m_calendarPicks.cend() ? std::optional(*pick) : std::nullopt,
                                     action.isWorkTime() ? taskBlockCalendar() : std::nullopt);
}

void ActionEdits::pickCalendar(const GCalendar& calendar, const PlenwickAction& action) {
    m_calendarPicks.insert(action.id, calendar.key());
    emit editsChanged();
}

bool ActionEdits::offersCalendarPick(const PlenwickAction& action) const {
    return assistant::offersCalendarPick(action, eventCalendars().size());
}

bool ActionEdits::needsCalendarPick(const PlenwickAction& action) const {
    return assistant::needsCalendarPick(action, m_calendarConfirmed.contains(action.id), eventCalendars().size());
}

void ActionEdits::confirmCalendar(const PlenwickAction& action) {
    // Stores the calendar the user is confirming as a pick, so a later change of the default
    // cannot replace it. If there is none to choose, the action is still marked confirmed. A pick
    // made here emits editsChanged once before the confirmation is in, and the emit below follows
    // it.
    if (!m_calendarPicks.contains(action.id))
        if (const std::optional<GCalendar> calendar = chosenCalendar(action)) pickCalendar(*calendar, action);
    m_calendarConfirmed.insert(action.id);
    emit editsChanged();
}

bool ActionEdits::offersBlockCalendarPick(const PlenwickAction& action) const {
    return assistant::offersBlockCalendarPick(action, m_assistant.workAcceptModes(), eventCalendars().size());
}

QString ActionEdits::blockLabel(const PlenwickAction& action) const {
    return assistant::blockLabel(eventCalendars(), chosenCalendar(action));
}

void ActionEdits::pickBlock(const QString& id, bool block) {
    m_blockPicks.insert(id, block);
    emit editsChanged();
}

QString ActionEdits::slackText(const PlenwickAction& action) const {
    const auto it = m_draftEdits.constFind(action.id);
    return assistant::slackText(action, it != m_draftEdits.cend() ? std::optional(*it) : std::nullopt);
}

std::optional<QDateTime> ActionEdits::slackSendAt(const PlenwickAction& action) const {
    const auto it = m_sendAtEdits.constFind(action.id);
    return assistant::slackSendAt(action, it != m_sendAtEdits.cend() ? std::optional(*it) : std::nullopt);
}

void ActionEdits::setSlackSendAt(const PlenwickAction& action, const std::optional<QDateTime>& date) {
    // An empty result means there is no edit to keep, so an earlier one is removed.
    if (const std::optional<QDateTime> edit = assistant::sendAtEdit(action, date))
        m_sendAtEdits.insert(action.id, *edit);
    else m_sendAtEdits.remove(action.id);
    emit editsChanged();
}

// Emits only on a real change: "Hi" set twice signals once, and an empty text signals only if it
// removed something. The removal happens inside the condition itself.
void ActionEdits::setDraftEdit(const QString& id, const QString& text) {
    // An empty edit leaves the proposed text standing.
    if (text.isEmpty() ? m_draftEdits.remove(id) == 0 : m_draftEdits.value(id) == text && m_draftEdits.contains(id))
        return;
    if (!text.isEmpty()) m_draftEdits.insert(id, text);
    emit editsChanged();
}

void ActionEdits::holdTyping(const QString& id, const QString& text, int caret) {
    // Carries the focus over, since the insert replaces the whole entry; for an ID not yet held it
    // starts as false. A negative caret is stored as 0.
    const bool focused = m_typing.value(id).focused;
    m_typing.insert(id, Typing{text, std::max(0, caret), focused});
}

void ActionEdits::holdFocus(const QString& id, bool focused) {
    // Never creates an entry, so focus reported after dropTyping does not bring the editor back.
    if (const auto it = m_typing.find(id); it != m_typing.end()) it->focused = focused;
}

std::optional<ActionEdits::Typing> ActionEdits::typing(const QString& id) const {
    const auto it = m_typing.constFind(id);
    if (it == m_typing.cend()) return std::nullopt;
    return *it;
}

QMetaObject::Connection ActionEdits::watchSlackSendTimes(QObject* context, std::function<void()> changed) {
    // Fires for every edit, not only send times, so the callback must cope with calls that changed
    // nothing for it. The connection ends with the context object.
    return connect(this, &ActionEdits::editsChanged, context, std::move(changed));
}

PlenwickAction ActionEdits::withEdits(const PlenwickAction& action) const {
    assistant::Edits edits;
    if (const auto it = m_blockPicks.constFind(action.id); it != m_blockPicks.cend()) edits.blockPick = *it;
    edits.acceptOptions = m_store.settings().plenwickAcceptOptions;
    // Passed beside the chosen calendar because that one is filled in without a pick too; this
    // tells the user's own pick from a default.
    edits.calendarPicked = m_calendarPicks.contains(action.id);
    edits.chosen = chosenCalendar(action);
    if (const auto it = m_draftEdits.constFind(action.id); it != m_draftEdits.cend()) edits.draft = *it;
    if (const auto it = m_sendAtEdits.constFind(action.id); it != m_sendAtEdits.cend()) edits.sendAt = *it;
    return assistant::withEdits(action, edits);
}

void ActionEdits::reset() {
    // Cleared ahead of the early return: held text does not count as an edit, and would otherwise
    // survive a reset that finds no edits.
    m_typing.clear();
    if (m_draftEdits.isEmpty() && m_sendAtEdits.isEmpty() && m_calendarPicks.isEmpty() &&
        m_calendarConfirmed.isEmpty() && m_blockPicks.isEmpty())
        return;
    m_draftEdits.clear();
    m_sendAtEdits.clear();
    m_calendarPicks.clear();
    m_calendarConfirmed.clear();
    m_blockPicks.clear();
    emit editsChanged();
}
