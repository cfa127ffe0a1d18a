// What the user sets on an action before it runs: the calendar it goes on and
// its confirmation, and a Slack reply's text and send time.

#include "Store/Assistant/AssistantStore.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Store/Ports/AssistantTasks.h"
#include "Store/Ports/StorePorts.h"
#include "Store/Ports/TaskCalendar.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

using namespace Qt::StringLiterals;

QList<GCalendar> AssistantStore::eventCalendars() const {
    const ports::TaskCalendar* calendars = m_store.ports().taskCalendar;
    return assistant::eventCalendars(calendars ? calendars->writableCalendars() : QList<GCalendar>());
}

std::optional<GCalendar> AssistantStore::taskBlockCalendar() const {
    const ports::AssistantTasks* tasks = m_store.ports().assistantTasks;
    return tasks ? tasks->taskBlockCalendar() : std::nullopt;
}

std::optional<GCalendar> AssistantStore::chosenCalendar(const PlenwickAction& action) const {
    const auto pick = m_calendarPicks.constFind(action.id);
    return assistant::chosenCalendar(action, eventCalendars(),
                                     pick != m_calendarPicks.cend() ? std::optional(*pick) : std::nullopt,
                                     action.isWorkTime() ? taskBlockCalendar() : std::nullopt);
}

void AssistantStore::pickCalendar(const GCalendar& calendar, const PlenwickAction& action) {
    m_calendarPicks.insert(action.id, calendar.key());
    emit optionsChanged();
}

bool AssistantStore::offersCalendarPick(const PlenwickAction& action) const {
    return assistant::offersCalendarPick(action, eventCalendars().size());
}

bool AssistantStore::needsCalendarPick(const PlenwickAction& action) const {
    return assistant::needsCalendarPick(action, m_calendarConfirmed.contains(action.id), eventCalendars().size());
}

void AssistantStore::confirmCalendar(const PlenwickAction& given) {
    const std::optional<PlenwickAction> current = action(given.id);
    if (!current || !needsCalendarPick(*current)) return;
    if (!m_calendarPicks.contains(current->id))
        if (const std::optional<GCalendar> calendar = chosenCalendar(*current)) pickCalendar(*calendar, *current);
    m_calendarConfirmed.insert(current->id);
    emit optionsChanged();
    const auto run = [](AssistantStore* self, PlenwickAction action) -> QCoro::Task<> {
        co_await self->perform(std::move(action), PlenwickAction::Status::applied, true, false);
    };
    async::detach(run(this, *current), lcStore, u"Assistant confirmed action"_s);
}

bool AssistantStore::offersBlockCalendarPick(const PlenwickAction& action) const {
    return assistant::offersBlockCalendarPick(action, workAcceptModes(), eventCalendars().size());
}

QString AssistantStore::blockLabel(const PlenwickAction& action) const {
    return assistant::blockLabel(eventCalendars(), chosenCalendar(action));
}

QString AssistantStore::slackText(const PlenwickAction& action) const {
    const auto it = m_draftEdits.constFind(action.id);
    return assistant::slackText(action, it != m_draftEdits.cend() ? std::optional(*it) : std::nullopt);
}

std::optional<QDateTime> AssistantStore::slackSendAt(const PlenwickAction& action) const {
    const auto it = m_sendAtEdits.constFind(action.id);
    return assistant::slackSendAt(action, it != m_sendAtEdits.cend() ? std::optional(*it) : std::nullopt);
}

void AssistantStore::setSlackSendAt(const PlenwickAction& action, const std::optional<QDateTime>& date) {
    if (const std::optional<QDateTime> edit = assistant::sendAtEdit(action, date))
        m_sendAtEdits.insert(action.id, *edit);
    else m_sendAtEdits.remove(action.id);
    emit optionsChanged();
}

void AssistantStore::setDraftEdit(const QString& id, const QString& text) {
    // An empty edit leaves the proposed text standing.
    if (text.isEmpty() ? m_draftEdits.remove(id) == 0 : m_draftEdits.value(id) == text && m_draftEdits.contains(id))
        return;
    if (!text.isEmpty()) m_draftEdits.insert(id, text);
    emit optionsChanged();
}

QMetaObject::Connection AssistantStore::watchSlackSendTimes(QObject* context, std::function<void()> changed) {
    return connect(this, &AssistantStore::optionsChanged, context, std::move(changed));
}
