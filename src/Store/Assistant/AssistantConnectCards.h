#pragma once

// The chat's connect cards (`Store.assistant.connects`), a piece of the
// assistant's part: armed before a connect flow runs, a card takes in the
// flow's outcome, and a new Slack workspace or GitHub account (or, once the
// card has asked the user, a calendar account or Linear teams) is told to the
// assistant once with an automatic note.

#include "Models/PlenwickConnectCard.h"
#include "Models/PlenwickMessage.h"
#include "Store/Providers/ConnectOutcome.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <variant>

class AppStore;
class AssistantStore;

inline size_t qHash(PlenwickConnectCard::Service service, size_t seed = 0) { return qHash(int(service), seed); }

class AssistantConnectCards : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using Service = PlenwickConnectCard::Service;

    // One card's state per service.
    struct State {
        struct Connected {
            QString id;
            bool isNew = false;
            bool operator==(const Connected&) const = default;
        };
        struct Note {
            QString text;
            bool isError = false;
            bool operator==(const Note&) const = default;
        };
        struct Idle {
            bool operator==(const Idle&) const = default;
        };
        using Phase = std::variant<Connected, Note, Idle>;

        bool armed = false;
        QSet<QString> before;
        Phase phase = Idle{};
        bool operator==(const State&) const = default;
    };

    AssistantConnectCards(AppStore& store, AssistantStore& assistant);

    const QHash<Service, State>& cards() const { return m_cards; }
    // The keys of the connections already told to the assistant.
    const QSet<QString>& reported() const { return m_reported; }

    void arm(Service service);
    void settle(Service service);
    // The connect card view, once the user has confirmed a new account's calendars or Linear teams.
    Q_INVOKABLE void finish(const QString& key, const QString& note, const QStringList& push);
    // A flow the hub started or ended.
    void started(ConnectFlow flow);
    void landed(ConnectFlow flow, const ConnectOutcome::Result& result);
    // Forgets the cards and what was told; the assistant's reset calls it.
    void reset();

    // Services by wire text ("google", "outlook", "slack", "linear", "github").
    // {armed, phase: "idle" | "connected" | "note", id, isNew, note, isError}, or undefined.
    Q_INVOKABLE QVariant card(const QString& service) const;
    Q_INVOKABLE void arm(const QString& service);
    Q_INVOKABLE void settle(const QString& service);

signals:
    void cardsChanged();

private:
    void follow();
    QSet<QString> connectedIDs(Service service) const;
    void setCard(Service service, const State& state);
    QCoro::Task<> tell(QString note, QStringList push);

    AppStore& m_store;
    AssistantStore& m_assistant;
    QHash<Service, State> m_cards;
    QSet<QString> m_reported;
    // The hub's connect flow as last seen, so a start is noticed once.
    std::optional<ConnectFlow> m_lastConnecting;
    qint64 m_lastOutcomeSeq = 0;
};
