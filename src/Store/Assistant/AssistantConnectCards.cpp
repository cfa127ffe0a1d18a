/*
 * Keeps one state per service for the chat's connect cards and turns the hub's connect signals
 * into card states and notes. Arming a card records the accounts that exist at that moment; when
 * an outcome with a new sequence number arrives, an armed card compares the outcome's id with that
 * record, shows the result and disarms. Slack and GitHub successes go straight on to `finish`,
 * which lets one note per key through until `reset`; for the other services the card only shows
 * the connection, and `finish` is left to the caller outside.
 */
#include "Store/Assistant/AssistantConnectCards.h"

#include "Models/PlenwickWire.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using Service = PlenwickConnectCard::Service;

// `microsoft` maps to `outlook`, the one pair whose names differ. The return after the switch
// covers a value outside the enumerators.
Service serviceOf(ConnectFlow flow) {
    switch (flow) {
    case ConnectFlow::google: return Service::google;
    case ConnectFlow::microsoft: return Service::outlook;
    case ConnectFlow::linear: return Service::linear;
    case ConnectFlow::slack: return Service::slack;
    case ConnectFlow::github: return Service::github;
    }
    return Service::google;
}

std::optional<Service> serviceNamed(const QString& text) { return json::fromRawValue<Service>(text); }

}  // namespace

AssistantConnectCards::AssistantConnectCards(AppStore& store, AssistantStore& assistant)
    : QObject(&assistant), m_store(store), m_assistant(assistant) {
    follow();
}

void AssistantConnectCards::follow() {
    // The present flow and outcome count as already seen, so only what changes after construction
    // starts or lands a card.
    m_lastConnecting = m_store.connecting();
    if (m_store.connectOutcome()) m_lastOutcomeSeq = m_store.connectOutcome()->seq;
    connect(&m_store, &AppStore::connectingChanged, this, [this] {
        const std::optional<ConnectFlow> flow = m_store.connecting();
        // The swap stores the new flow and yields the old one. Going from none to google starts a
        // card, google to none does not, and a repeated signal while google is still set is
        // ignored.
        const std::optional<ConnectFlow> before = std::exchange(m_lastConnecting, flow);
        if (flow && flow != before) started(*flow);
    });
    connect(&m_store, &AppStore::connectOutcomeChanged, this, [this] {
        const std::optional<ConnectOutcome>& outcome = m_store.connectOutcome();
        // The sequence number, not the content, tells outcomes apart: two equal failures in a row
        // are both handled, while a repeated signal for one of them is not.
        if (!outcome || outcome->seq == m_lastOutcomeSeq) return;
        m_lastOutcomeSeq = outcome->seq;
        landed(outcome->flow, outcome->result);
    });
}

// Calendar accounts share one list and are told apart by provider, with the email as id. `landed`
// looks the outcome's id up in this set, so both must use the same kind of id.
QSet<QString> AssistantConnectCards::connectedIDs(Service service) const {
    QSet<QString> ids;
    switch (service) {
    case Service::google:
    case Service::outlook: {
        const CalendarProvider provider =
            service == Service::google ? CalendarProvider::google : CalendarProvider::microsoft;
        for (const GoogleAccount& a : m_store.accounts())
            if (a.provider == provider) ids.insert(a.email);
        break;
    }
    case Service::slack:
        for (const SlackConnection& c : m_store.slackConnections()) ids.insert(c.id);
        break;
    case Service::linear:
        for (const LinearConnection& c : m_store.linearConnections()) ids.insert(c.id);
        break;
    case Service::github:
        for (const GitHubConnection& c : m_store.githubConnections()) ids.insert(c.id);
        break;
    }
    return ids;
}

void AssistantConnectCards::setCard(Service service, const State& state) {
    const auto it = m_cards.constFind(service);
    // An equal state is dropped without a signal, so arming twice with the same accounts wakes no
    // listener.
    if (it != m_cards.cend() && *it == state) return;
    m_cards.insert(service, state);
    emit cardsChanged();
}

// Replaces whatever the card showed. The snapshot must be taken before the flow adds its account,
// or a new account would later count as a reconnection.
void AssistantConnectCards::arm(Service service) {
    setCard(service, State{true, connectedIDs(service), State::Idle{}});
}

void AssistantConnectCards::started(ConnectFlow flow) {
    const Service service = serviceOf(flow);
    // An armed card keeps its first snapshot; a second one taken here could already hold the
    // account being connected.
    if (const auto it = m_cards.constFind(service); it != m_cards.cend() && it->armed) return;
    // A flow started elsewhere reports into a card the user has just seen.
    const QList<PlenwickMessage>& messages = m_assistant.chat()->messages();
    // Looks at the last four messages at most: with 10 messages it starts at index 6, with 3 at
    // index 0.
    const qsizetype from = std::max<qsizetype>(0, messages.size() - 4);
    for (qsizetype i = from; i < messages.size(); ++i)
        for (const PlenwickConnectCard& card : messages.at(i).connect)
            if (card.service == service) {
                arm(service);
                return;
            }
}

void AssistantConnectCards::landed(ConnectFlow flow, const ConnectOutcome::Result& result) {
    const Service service = serviceOf(flow);
    const auto it = m_cards.constFind(service);
    // Only an armed card takes an outcome, so after the first one further outcomes change nothing
    // until the card is armed again.
    if (it == m_cards.cend() || !it->armed) return;
    State next = *it;
    next.armed = false;
    switch (result.kind()) {
    case ConnectOutcome::Result::Case::connected: {
        const QString& id = result.text();
        // With a snapshot of {a, b}, id c is new and id a is a reconnection.
        const bool isNew = !next.before.contains(id);
        if (service == Service::slack || service == Service::github) {
            // The service is part of the key, so equal ids of two services stay apart, as in
            // `slack|42` and `github|42`.
            const QString key = QString(json::rawValue(service)) + u'|' + id;
            finish(
                key,
                assistant::connectedNote(service, id, isNew, m_store.slackConnections(), m_store.githubConnections()),
                {});
        }
        next.phase = State::Connected{id, isNew};
        break;
    }
    case ConnectOutcome::Result::Case::failed:
        next.phase = State::Note{u"Couldn't connect: "_s + result.text(), true};
        break;
    case ConnectOutcome::Result::Case::cancelled:
        next.phase = State::Note{u"Cancelled — connect whenever you're ready."_s, false};
        break;
    }
    setCard(service, next);
}

void AssistantConnectCards::settle(Service service) {
    const auto it = m_cards.constFind(service);
    // Only the phase goes back to idle. `armed` and the snapshot stay, so settling an old result
    // while a flow runs does not lose that flow's outcome.
    if (it == m_cards.cend() || std::holds_alternative<State::Idle>(it->phase)) return;
    State next = *it;
    next.phase = State::Idle{};
    setCard(service, next);
}

void AssistantConnectCards::finish(const QString& key, const QString& note, const QStringList& push) {
    if (m_reported.contains(key)) return;
    // Recorded before the task starts, so a second call with this key during its pushes is refused
    // too.
    m_reported.insert(key);
    async::detach(tell(note, push), lcStore, u"Assistant connect note"_s);
}

// Takes its arguments by value: the coroutine can go on after `finish` has returned, when
// references to the caller's strings could dangle.
QCoro::Task<> AssistantConnectCards::tell(QString note, QStringList push) {
    QPointer<AssistantConnectCards> self(this);
    const AssistantStore::Ticket started = m_assistant.ticket();
    // The server sees the new settings or connections before the assistant hears of them.
    for (qsizetype i = 0; i < push.size(); ++i) {
        // Keys go one at a time, so a push that throws is logged and the next ones still run. The
        // note follows even then.
        QStringList one;
        one << push.at(i);
        try {
            co_await m_store.sync().pushNow(one);
        } catch (const std::exception& e) {
            qCDebug(lcStore) << "Assistant connect push failed:" << e.what();
        }
        // `self` has to be tested first: after the wait this object may be gone, and reading
        // `m_assistant` would touch freed memory. A ticket that is no longer current ends the task
        // without a note.
        if (!self || !m_assistant.isCurrent(started)) co_return;
    }
    // With an empty `push` nothing is awaited, and since a QCoro task starts at once, this line
    // runs within the call to `finish`.
    if (m_assistant.isAvailable()) m_assistant.chat()->sendNote(note);
}

void AssistantConnectCards::reset() {
    if (!m_cards.isEmpty()) {
        m_cards.clear();
        emit cardsChanged();
    }
    // Lets a connection that was told before be told again.
    m_reported.clear();
}

QVariant AssistantConnectCards::card(const QString& service) const {
    const std::optional<Service> s = serviceNamed(service);
    if (!s) return {};
    const auto it = m_cards.constFind(*s);
    if (it == m_cards.cend()) return {};
    // The map starts as idle; `id` and `isNew`, or `note` and `isError`, are present only in their
    // own phase.
    QVariantMap out{{u"armed"_s, it->armed}, {u"phase"_s, u"idle"_s}};
    if (const auto* connected = std::get_if<State::Connected>(&it->phase)) {
        out.insert(u"phase"_s, u"connected"_s);
        out.insert(u"id"_s, connected->id);
        out.insert(u"isNew"_s, connected->isNew);
    } else if (const auto* note = std::get_if<State::Note>(&it->phase)) {
        out.insert(u"phase"_s, u"note"_s);
        out.insert(u"note"_s, note->text);
        out.insert(u"isError"_s, note->isError);
    }
    return out;
}

void AssistantConnectCards::arm(const QString& service) {
    if (const auto s = serviceNamed(service)) arm(*s);
}

void AssistantConnectCards::settle(const QString& service) {
    if (const auto s = serviceNamed(service)) settle(*s);
}
