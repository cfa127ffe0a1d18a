/*
 * Turns the typed request into a meeting plan, then fetches busy times day by day as slots on
 * other days are chosen, and tells listeners of each move by signals. run() resets the last
 * outcome and starts plan(), which awaits the planner while tick() moves the loading step beside
 * it. An answer replaces the day cache and selects the best slot; from then on select() goes
 * through ensureBusy() to fetchDay() for days not yet held. Late answers are dropped by two marks:
 * the run's cancel token in plan(), and the generation count in fetchDay().
 */
#include "Views/Main/Shell/FindTimeCard/FindTimeModel.h"

#include "Models/FindTimeNeedsInput.h"
#include "Models/PlenwickWire.h"
#include "Services/Server/AssistantAPIError.h"
#include "Store/AppStore.h"
#include "Store/Ports/MeetingPlanner.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Logging.h"
#include "Support/NotifyingField.h"
#include "Views/Main/Shell/FindTimeCard/FindTimeRules.h"

using namespace Qt::StringLiterals;

namespace {

// The planner the store holds, or a refusal the card can show.
ports::MeetingPlanner& findTimePlanner(const QPointer<AppStore>& store) {
    ports::MeetingPlanner* planner = store ? store->ports().meetingPlanner : nullptr;
    // plan() and fetchDay() call this inside their try blocks, so a missing store or planner ends
    // like a failed request: a message there, a failed day here.
    if (!planner) throw AssistantAPIError::of(AssistantAPIError::Kind::unavailable);
    return *planner;
}

}  // namespace

FindTimeModel::FindTimeModel(AppStore* store, QString text, QObject* parent)
    : QObject(parent), m_store(store), m_text(std::move(text)) {
    m_dirty = isDirty();
}

// The detached plan() can outlive the model, so it also checks its own QPointer before touching a
// field.
FindTimeModel::~FindTimeModel() { m_planRun.cancel(); }

// ---- fields -------------------------------------------------------------------------------------

void FindTimeModel::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    emit textChanged();
    notifying::assign(*this, m_dirty, isDirty(), &FindTimeModel::dirtyChanged);
}

void FindTimeModel::setPlannedText(std::optional<QString> text) {
    // No signal is sent for the planned text itself; listeners learn of it through the dirty flag.
    m_plannedText = std::move(text);
    notifying::assign(*this, m_dirty, isDirty(), &FindTimeModel::dirtyChanged);
}

void FindTimeModel::setPhase(Phase phase) { notifying::assign(*this, m_phase, phase, &FindTimeModel::phaseChanged); }

void FindTimeModel::setMessage(std::optional<QString> message) {
    notifying::assign(*this, m_message, std::move(message), &FindTimeModel::messageChanged);
}

void FindTimeModel::setSelected(int selected) {
    notifying::assign(*this, m_selected, selected, &FindTimeModel::selectedChanged);
}

void FindTimeModel::setLoadingStep(int step) {
    notifying::assign(*this, m_loadingStep, step, &FindTimeModel::loadingStepChanged);
}

void FindTimeModel::setSending(Sending sending) {
    notifying::assign(*this, m_sending, sending, &FindTimeModel::sendingChanged);
}

void FindTimeModel::setSendError(std::optional<QString> error) {
    notifying::assign(*this, m_sendError, std::move(error), &FindTimeModel::sendErrorChanged);
}

void FindTimeModel::setCalendarKey(const QString& key) {
    notifying::assign(*this, m_calendarKey, std::optional<QString>(key), &FindTimeModel::calendarKeyChanged);
}

void FindTimeModel::setTitle(std::optional<QString> title) {
    notifying::assign(*this, m_title, std::move(title), &FindTimeModel::titleChanged);
}

void FindTimeModel::setQmlTitle(const QVariant& title) {
    // Undefined or null from QML clears the user's title, while an empty string is kept as a set
    // one.
    setTitle(title.isValid() && !title.isNull() ? std::optional<QString>(title.toString()) : std::nullopt);
}

void FindTimeModel::busyMoved() {
    // Raised before the signal, so a listener reads the new number.
    ++m_busyRevision;
    emit busyChanged();
}

// ---- derived ------------------------------------------------------------------------------------

QString FindTimeModel::draftTitle() const { return findtime::draftTitle(m_title, m_plan); }

// Compares queries, not raw text, so an edit that leaves the query the same isn't dirty. With
// nothing planned, any non-empty query is.
bool FindTimeModel::isDirty() const { return findtime::query(m_text) != m_plannedText.value_or(QString()); }

std::optional<FindTimePlan::Slot> FindTimeModel::selectedSlot() const {
    return findtime::selectedSlot(m_plan, m_selected);
}

std::optional<QDateTime> FindTimeModel::draftStart() const { return findtime::draftStart(m_plan, m_selected); }

std::optional<QDateTime> FindTimeModel::draftEnd() const { return findtime::draftEnd(m_plan, m_selected); }

QDateTime FindTimeModel::shownDay() const {
    const QDateTime now = m_store ? m_store->now() : QDateTime::currentDateTimeUtc();
    return findtime::shownDay(m_plan, m_selected, now, Calendar::current());
}

// ---- planning -----------------------------------------------------------------------------------

void FindTimeModel::run() {
    setTitle(std::nullopt);
    const QString q = findtime::query(m_text);
    // A blank request only shows the prompt: the plan on show and a request under way are left
    // alone.
    if (q.isEmpty()) {
        setMessage(findtime::blankPrompt());
        return;
    }
    m_planRun.cancel();
    // A cancelled token stays cancelled, so the new run needs its own; the older plan() holds a
    // copy of the old one and stops by it.
    m_planRun = async::CancelToken();
    const std::optional<QString> prior = m_plan ? m_plannedText : std::nullopt;
    setPlannedText(q);
    setSendError(std::nullopt);
    setMessage(std::nullopt);
    setPhase(Phase::Loading);
    setLoadingStep(0);
    async::detach(plan(q, prior, m_planRun), lcStore, u"Planning a meeting"_s);
}

QCoro::Task<> FindTimeModel::plan(QString query, std::optional<QString> prior, async::CancelToken run) {
    QPointer self(this);
    const async::CancelToken ticker;
    async::detach(tick(ticker), lcStore, u"The planning steps"_s);
    std::optional<FindTimePlan> answer;
    std::exception_ptr failure;
    try {
        auto request = findTimePlanner(m_store).findTime(query, std::nullopt);
        answer = co_await std::move(request);
    } catch (...) {
        // Kept for later, so that the stale check below comes before any failure is shown.
        failure = std::current_exception();
    }
    ticker.cancel();
    // A newer run owns the fields now.
    if (!self || run.isCancelled()) co_return;
    if (answer) {
        // Day fetches started for the earlier plan carry the old number and drop their results.
        ++m_generation;
        m_dayBusy = {{answer->day, answer->busy}};
        m_loadingDays.clear();
        m_failedDays.clear();
        busyMoved();
        // Must be worked out before the answer is moved from.
        const int best = findtime::bestSlot(*answer);
        m_plan = std::move(answer);
        // Plan and selection are both set before either signal, so no listener sees the new plan
        // with the old index. The signal goes out even if the index stays the same, since the slot
        // behind it may differ.
        m_selected = best;
        emit planChanged();
        emit selectedChanged();
        emit titleChanged();
        setPhase(Phase::Ready);
        // The best slot may lie on a day other than the one the answer brought busy times for.
        if (const auto slot = selectedSlot()) ensureBusy(slot->start);
        co_return;
    }
    // If no plan was held when the run began, this is empty, and the unchanged request counts as
    // dirty again.
    setPlannedText(prior);
    try {
        std::rethrow_exception(failure);
    } catch (const FindTimeNeedsInput& needs) {
        setMessage(needs.message());
        // A request for more input isn't a failure: without a plan the card goes back to Empty,
        // and with one the old plan stays up.
        setPhase(m_plan ? Phase::Ready : Phase::Empty);
        co_return;
    } catch (...) {
    }
    setMessage(findtime::describe(failure));
    setPhase(m_plan ? Phase::Ready : Phase::Failed);
}

QCoro::Task<> FindTimeModel::tick(async::CancelToken ticker) {
    QPointer self(this);
    for (int step = 1; step <= 2; ++step) {
        // Checked on each pass, since the wait takes its clock from the store.
        if (!self || !m_store) co_return;
        try {
            co_await async::sleep(step == 1 ? kFirstStep : kSecondStep, ticker, m_store->clock());
        } catch (const async::Cancelled&) {
            co_return;
        }
        if (!self || ticker.isCancelled()) co_return;
        setLoadingStep(step);
    }
}

void FindTimeModel::select(int index) {
    // With three slots, 0 to 2 are accepted and 3 is ignored; choosing the current slot again does
    // nothing.
    if (!m_plan || index < 0 || index >= m_plan->slotList.size() || index == m_selected) return;
    setSelected(index);
    ensureBusy(m_plan->slotList.at(index).start);
}

void FindTimeModel::ensureBusy(const QDateTime& date) {
    const QString key = PlenwickWire::day(date);
    // Failed days aren't tested here, so asking for one again retries it.
    if (m_dayBusy.contains(key) || m_loadingDays.contains(key) || !m_plannedText) return;
    m_loadingDays.insert(key);
    m_failedDays.remove(key);
    busyMoved();
    // Sends the text that was planned, not what has been typed since, so the busy times belong to
    // the plan on show.
    async::detach(fetchDay(*m_plannedText, Calendar::current().startOfDay(date), key, m_generation), lcStore,
                  u"Reading a day's busy time"_s);
}

QCoro::Task<> FindTimeModel::fetchDay(QString text, QDateTime day, QString key, quint64 generation) {
    QPointer self(this);
    std::optional<FindTimePlan> answer;
    try {
        auto request = findTimePlanner(m_store).findTime(text, day);
        answer = co_await std::move(request);
    } catch (...) {
        // Any failure counts as no answer: the day shows as failed.
    }
    // Fetched for an earlier plan: the newer plan's marks are its own.
    if (!self || generation != m_generation) co_return;
    // The day leaves the loading set whatever the outcome, and ends up either held or marked
    // failed.
    m_loadingDays.remove(key);
    if (answer) m_dayBusy.insert(key, answer->busy);
    else m_failedDays.insert(key);
    busyMoved();
}
