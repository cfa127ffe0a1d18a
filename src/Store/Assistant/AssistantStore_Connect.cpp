// The chat's connect cards: armed before a connect flow runs, they take in the
// flow's outcome, and a new Slack workspace or GitHub account (or, once the
// card has asked the user, a calendar account or Linear teams) is told to the
// assistant once with an automatic note.

#include "Store/Assistant/AssistantStore.h"

#include "Services/SyncEngine.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using Service = PlenwickConnectCard::Service;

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

}  // namespace

void AssistantStore::followConnects() {
    m_lastConnecting = m_store.connecting();
    if (m_store.connectOutcome()) m_lastOutcomeSeq = m_store.connectOutcome()->seq;
    connect(&m_store, &AppStore::connectingChanged, this, [this] {
        const std::optional<ConnectFlow> flow = m_store.connecting();
        const std::optional<ConnectFlow> before = std::exchange(m_lastConnecting, flow);
        if (flow && flow != before) connectStarted(*flow);
    });
    connect(&m_store, &AppStore::connectOutcomeChanged, this, [this] {
        const std::optional<ConnectOutcome>& outcome = m_store.connectOutcome();
        if (!outcome || outcome->seq == m_lastOutcomeSeq) return;
        m_lastOutcomeSeq = outcome->seq;
        connectLanded(outcome->flow, outcome->result);
    });
}

QSet<QString> AssistantStore::connectedIDs(Service service) const {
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

void AssistantStore::setConnectCard(Service service, const ConnectCardState& state) {
    const auto it = m_connectCards.constFind(service);
    if (it != m_connectCards.cend() && *it == state) return;
    m_connectCards.insert(service, state);
    emit connectCardsChanged();
}

void AssistantStore::armConnect(Service service) {
    setConnectCard(service, ConnectCardState{true, connectedIDs(service), ConnectCardState::Idle{}});
}

void AssistantStore::connectStarted(ConnectFlow flow) {
    const Service service = serviceOf(flow);
    if (const auto it = m_connectCards.constFind(service); it != m_connectCards.cend() && it->armed) return;
    // A flow started elsewhere reports into a card the user has just seen.
    const qsizetype from = std::max<qsizetype>(0, m_messages.size() - 4);
    for (qsizetype i = from; i < m_messages.size(); ++i)
        for (const PlenwickConnectCard& card : m_messages.at(i).connect)
            if (card.service == service) {
                armConnect(service);
                return;
            }
}

void AssistantStore::connectLanded(ConnectFlow flow, const ConnectOutcome::Result& result) {
    const Service service = serviceOf(flow);
    const auto it = m_connectCards.constFind(service);
    if (it == m_connectCards.cend() || !it->armed) return;
    ConnectCardState next = *it;
    next.armed = false;
    switch (result.kind()) {
    case ConnectOutcome::Result::Case::connected: {
        const QString& id = result.text();
        const bool isNew = !next.before.contains(id);
        if (service == Service::slack || service == Service::github) {
            const QString key = QString(json::rawValue(service)) + u'|' + id;
            finishConnect(
                key,
                assistant::connectedNote(service, id, isNew, m_store.slackConnections(), m_store.githubConnections()),
                {});
        }
        next.phase = ConnectCardState::Connected{id, isNew};
        break;
    }
    case ConnectOutcome::Result::Case::failed:
        next.phase = ConnectCardState::Note{u"Couldn't connect: "_s + result.text(), true};
        break;
    case ConnectOutcome::Result::Case::cancelled:
        next.phase = ConnectCardState::Note{u"Cancelled — connect whenever you're ready."_s, false};
        break;
    }
    setConnectCard(service, next);
}

void AssistantStore::settleConnect(Service service) {
    const auto it = m_connectCards.constFind(service);
    if (it == m_connectCards.cend() || std::holds_alternative<ConnectCardState::Idle>(it->phase)) return;
    ConnectCardState next = *it;
    next.phase = ConnectCardState::Idle{};
    setConnectCard(service, next);
}

void AssistantStore::finishConnect(const QString& key, const QString& note, const QStringList& push) {
    if (m_reportedConnects.contains(key)) return;
    m_reportedConnects.insert(key);
    async::detach(reportConnection(note, push, ticket()), lcStore, u"Assistant connect note"_s);
}

QCoro::Task<> AssistantStore::reportConnection(QString note, QStringList push, Ticket started) {
    QPointer<AssistantStore> self(this);
    // The server sees the new settings or connections before the assistant hears of them.
    for (qsizetype i = 0; i < push.size(); ++i) {
        QStringList one;
        one << push.at(i);
        try {
            co_await m_store.sync().pushNow(one);
        } catch (const std::exception& e) {
            qCDebug(lcStore) << "Assistant connect push failed:" << e.what();
        }
        if (!self || !isCurrent(started)) co_return;
    }
    if (isAvailable()) sendNote(note);
}
