/*
 * Plays a canned chat kept in m_messages and m_cards and shows it to QML as rows. ask() and send()
 * append the user's message and pass a coroutine to run(), which detaches it with a cancel token
 * and a sequence number; play() or fallback() then speaks through say(), which paces the typing
 * row and the reveal. m_runner doubles as the running flag: ask() and send() start nothing while
 * it is set, and runner() clears it when the body ends. Rows are snapshots, so a change to
 * messages or cards has to be followed by publish().
 */
#include "Views/Onboarding/MeetPlenwick/MeetPlenwickScript.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Characters.h"
#include "Support/Fmt.h"
#include "Support/Logging.h"
#include "Views/Calendar/CalendarView/Haptics.h"

#include <QUuid>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace meet = onboarding::meet;

namespace {

// Negative delays become zero, and the added 0.5 rounds to the nearest millisecond, where plain
// truncation could turn 349.999 into 349.
std::chrono::milliseconds fromSeconds(double seconds) {
    return std::chrono::milliseconds(qint64(std::max(0.0, seconds) * 1000.0 + 0.5));
}

QString freshId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace

MeetPlenwickScript::MeetPlenwickScript(QObject* parent) : QObject(parent), m_rows(new MeetPlenwickMessages(this)) {}

MeetPlenwickScript::~MeetPlenwickScript() {
    // The detached coroutines work on a plain `this`, so their pending sleep has to be cancelled
    // before the members go.
    if (m_runner) m_runner->cancel();
}

void MeetPlenwickScript::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    emit storeChanged();
}

async::Clock& MeetPlenwickScript::clock() const {
    // An explicitly set clock wins, then the store's. m_store is a QPointer and reads as null once
    // the store is destroyed, which leads to the system clock.
    if (m_clock) return *m_clock;
    if (m_store) return m_store->clock();
    return async::Clock::system();
}

void MeetPlenwickScript::setDraft(const QString& draft) {
    if (draft == m_draft) return;
    m_draft = draft;
    emit draftChanged();
}

bool MeetPlenwickScript::canSend() const {
    for (QChar c : m_draft)
        if (c != u' ' && c != u'\t') return true;
    return false;
}

QString MeetPlenwickScript::roleName(Role role) {
    switch (role) {
    case Role::plenwick: return u"plenwick"_s;
    case Role::user: return u"user"_s;
    case Role::typing: return u"typing"_s;
    case Role::applied: return u"applied"_s;
    case Role::proposal: return u"proposal"_s;
    }
    return {};
}

MeetMessage::Role MeetPlenwickScript::qmlRole(Role role) {
    switch (role) {
    case Role::plenwick: return MeetMessage::Plenwick;
    case Role::user: return MeetMessage::User;
    case Role::typing: return MeetMessage::Typing;
    case Role::applied: return MeetMessage::Applied;
    case Role::proposal: return MeetMessage::Proposal;
    }
    return MeetMessage::Plenwick;
}

MeetMessage::CardState MeetPlenwickScript::qmlState(CardState state) {
    switch (state) {
    case CardState::open: return MeetMessage::Open;
    case CardState::undone: return MeetMessage::Undone;
    case CardState::accepted: return MeetMessage::Accepted;
    case CardState::declined: return MeetMessage::Declined;
    }
    return MeetMessage::Open;
}

meet::DayFacts MeetPlenwickScript::facts() const {
    const Calendar cal = Calendar::current();
    // Read once, so the day the events are fetched for and the day dayFacts() describes are the
    // same even around midnight.
    const QDateTime now = clock().now();
    QList<meet::Meeting> meetings;
    // Signed out or without an events part the list stays empty, and dayFacts() still yields a
    // slot, so the suggestions can be answered.
    if (m_store && m_store->isSignedIn())
        if (CalendarEvents* events = m_store->eventsPart())
            for (const CalendarEvent& e : events->myTimedEvents(cal.startOfDay(now)))
                meetings << meet::Meeting{e.title, e.start, e.end};
    return meet::dayFacts(std::move(meetings), now, cal.timeZone(), Fmt::locale());
}

void MeetPlenwickScript::publish() {
    QString latestApplied;
    for (const Message& m : m_messages)
        if (m.role == Role::applied) latestApplied = m.id;
    QList<KeyedListModel::Row> rows;
    rows.reserve(m_messages.size());
    for (const Message& m : m_messages) {
        // Only assistant replies are cut to their revealed part. The cut uses the same character
        // measure as the count in say(), so `shown` ends at the full text.
        const bool revealed = m.role == Role::plenwick;
        rows << KeyedListModel::Row{m.id, QVariant::fromValue(MeetMessageRow{
                                              .id = m.id,
                                              .role = qmlRole(m.role),
                                              .text = m.text,
                                              .shownText = revealed ? Characters::first(m.text, m.shown) : m.text,
                                              .detail = m.detail,
                                              .cardState = qmlState(cardState(m.id)),
                                              .isLatest = m.id == latestApplied,
                                          })};
    }
    m_rows->setRows(std::move(rows));
}

void MeetPlenwickScript::append(Message message) {
    m_messages << std::move(message);
    publish();
}

void MeetPlenwickScript::setCard(const QString& id, CardState state) {
    m_cards.insert(id, state);
    publish();
}

void MeetPlenwickScript::appear() {
    // The thread outlives disappear(), so coming back to the step does not replay the opening.
    if (m_messages.isEmpty()) ask(QString::fromUtf16(meet::kFocusPrompt), 0.35);
}

void MeetPlenwickScript::disappear() {
    // m_runner is left for runner() to clear once the cancelled body has ended.
    if (m_runner) m_runner->cancel();
}

void MeetPlenwickScript::ask(const QString& prompt, double delay) {
    if (m_runner) return;
    // A repeated prompt still plays but is listed once. Marking it before the script starts
    // removes its chip at once.
    if (!m_used.contains(prompt)) {
        m_used << prompt;
        emit promptsChanged();
    }
    Haptics::shared().perform(u"alignment"_s);
    // Taken once per exchange, so the reply and the card after it quote the same slot even if the
    // calendar changes meanwhile.
    meet::DayFacts facts = this->facts();
    append(Message{freshId(), Role::user, prompt, 0, {}});
    // The lambda is not a coroutine itself: play() copies its arguments into its own frame, so the
    // captures may go as soon as the call returns.
    run([this, prompt, facts = std::move(facts), delay](async::CancelToken cancel) {
        return play(prompt, facts, fromSeconds(delay), std::move(cancel));
    });
}

void MeetPlenwickScript::send() {
    const QString text = m_draft.trimmed();
    if (text.isEmpty()) return;
    setDraft(QString());
    // A suggestion typed word for word takes the same path as its chip, and is marked as used.
    if (meet::allPrompts().contains(text)) {
        ask(text, 0.3);
        return;
    }
    if (m_runner) return;
    Haptics::shared().perform(u"alignment"_s);
    append(Message{freshId(), Role::user, text, 0, {}});
    run([this](async::CancelToken cancel) { return fallback(std::move(cancel)); });
}

void MeetPlenwickScript::run(Body body) {
    if (m_runner) m_runner->cancel();
    async::CancelToken token;
    // Has to be set before body(token) is called. QCoro tasks start at once, and a body that
    // finished without suspending would otherwise have its reset overwritten.
    m_runner = token;
    const quint64 seq = ++m_runnerSeq;
    emit runningChanged();
    async::detach(runner(this, seq, body(token)), lcStore, u"Introduction script"_s);
}

// Static and holding a QPointer, because the script object may be destroyed while the body is
// awaited; no member is touched before `self` is checked.
QCoro::Task<> MeetPlenwickScript::runner(QPointer<MeetPlenwickScript> self, quint64 seq, QCoro::Task<> body) {
    try {
        co_await std::move(body);
    } catch (...) {
        // Cancelled when the step left; what it showed stays.
    }
    // If run 1 ends after run 2 has begun, 1 differs from m_runnerSeq and the newer token stays in
    // place.
    if (!self || self->m_runnerSeq != seq) co_return;
    self->m_runner.reset();
    emit self->runningChanged();
}

QCoro::Task<> MeetPlenwickScript::play(QString prompt, meet::DayFacts facts, std::chrono::milliseconds delay,
                                       async::CancelToken cancel) {
    // The token is passed on as a copy because the pause after the reply needs it again. The last
    // branch takes any prompt that is neither the focus nor the day one.
    if (prompt == QString::fromUtf16(meet::kFocusPrompt)) {
        co_await say(facts.focusAnswer(), delay, cancel);
        co_await async::sleep(kCardPause, cancel, clock());
        append(Message{freshId(), Role::applied, meet::appliedTitle(), 0, meet::appliedDetail(facts)});
    } else if (prompt == QString::fromUtf16(meet::kDayPrompt)) {
        co_await say(facts.overview(), delay, cancel);
    } else {
        co_await say(meet::samReply(), delay, cancel);
        co_await async::sleep(kCardPause, cancel, clock());
        append(Message{freshId(), Role::proposal, meet::samDraft(), 0, meet::samChannel()});
    }
}

QCoro::Task<> MeetPlenwickScript::fallback(async::CancelToken cancel) {
    co_await say(meet::fallbackReply(), 300ms, std::move(cancel));
}

// Text and token come by value, since the coroutine outlives the caller's expressions at its first
// sleep.
QCoro::Task<> MeetPlenwickScript::say(QString text, std::chrono::milliseconds after, async::CancelToken cancel) {
    co_await async::sleep(after, cancel, clock());
    const QString typingId = freshId();
    append(Message{typingId, Role::typing, {}, 0, {}});
    co_await async::sleep(kTypingPause, cancel, clock());
    // Not published by itself: the append() below does that, so the typing row gives way to the
    // reply in one update.
    m_messages.removeIf([&typingId](const Message& m) { return m.id == typingId; });
    const QString replyId = freshId();
    append(Message{replyId, Role::plenwick, text, 0, {}});
    const int count = int(Characters::count(text));
    int revealed = 0;
    // Five characters are shown as 2, 4, 5 in three steps, 42 ms in all; an empty text skips the
    // loop.
    while (revealed < count) {
        co_await async::sleep(kRevealStep, cancel, clock());
        revealed = std::min(revealed + kRevealChars, count);
        // Found again by id at each step, since a reference kept across the sleep could dangle
        // once the list changes.
        for (Message& m : m_messages)
            if (m.id == replyId) {
                m.shown = revealed;
                publish();
                break;
            }
    }
}

void MeetPlenwickScript::toggleApplied(const QString& id) {
    Haptics::shared().perform(u"alignment"_s);
    // Any state other than undone becomes undone, so a fresh card goes from open to undone and
    // back.
    setCard(id, cardState(id) == CardState::undone ? CardState::open : CardState::undone);
}

void MeetPlenwickScript::accept(const QString& id) {
    Haptics::shared().perform(u"levelChange"_s);
    setCard(id, CardState::accepted);
}

void MeetPlenwickScript::decline(const QString& id) {
    Haptics::shared().perform(u"alignment"_s);
    setCard(id, CardState::declined);
}

void MeetPlenwickScript::undo(const QString& id) {
    Haptics::shared().perform(u"alignment"_s);
    // Open is also what cardState() gives for an unknown id, but here it is recorded, so
    // hasCardState() stays true.
    setCard(id, CardState::open);
}

void MeetPlenwickScript::edit(const QString& id) {
    for (const Message& m : m_messages)
        if (m.id == id) {
            // Replaces whatever was in the composer and leaves the card's state alone. The text is
            // set before the focus request, so it is there when the focus arrives.
            setDraft(m.text);
            emit focusRequested();
            return;
        }
}
