#pragma once

// The script of the first run's assistant introduction (MeetPlenwickStep): a
// short conversation played on this machine alone. Each suggestion plays its
// canned exchange worded from the user's real day (onboarding::meet::DayFacts);
// anything else typed gets one fixed reply. A reply shows a typing placeholder
// first, then appears two characters every 14 ms. The cards it adds (a focus
// hold, a Slack draft) change only their own state: nothing is held, posted or
// sent. At most one script runs at a time, on the store's clock; leaving the
// step cancels it and keeps what it has shown. Main thread only.

#include "Support/AsyncCancel.h"
#include "Support/KeyedListModel.h"
#include "Views/Onboarding/MeetPlenwick/MeetPlenwickRules.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <functional>
#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

namespace async {
class Clock;
}

// Who speaks a message of the demo thread and where its card stands, for QML:
// `item.role === MeetMessage.User`, `item.cardState === MeetMessage.Undone`.
class MeetMessage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MeetMessage holds the roles and card states of a message only")

public:
    enum Role { Plenwick, User, Typing, Applied, Proposal };
    Q_ENUM(Role)
    enum CardState { Open, Undone, Accepted, Declined };
    Q_ENUM(CardState)
};

// A message of the demo thread as its row shows it.
struct MeetMessageRow {
    Q_GADGET
    QML_VALUE_TYPE(meetMessageRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(MeetMessage::Role role MEMBER role CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString shownText MEMBER shownText CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(MeetMessage::CardState cardState MEMBER cardState CONSTANT)
    Q_PROPERTY(bool isLatest MEMBER isLatest CONSTANT)

public:
    QString id;
    MeetMessage::Role role = MeetMessage::Plenwick;
    QString text;
    // What of the text has been revealed so far.
    QString shownText;
    QString detail;
    MeetMessage::CardState cardState = MeetMessage::Open;
    // The latest applied card.
    bool isLatest = false;

    bool operator==(const MeetMessageRow&) const = default;
};

// The demo thread's messages, keyed by id, a meetMessageRow each.
class MeetPlenwickMessages : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::setRows;
};

class MeetPlenwickScript : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(MeetPlenwickMessages* messages READ messageRows CONSTANT)
    // The suggestions not yet asked, in chip order.
    Q_PROPERTY(QStringList prompts READ prompts NOTIFY promptsChanged)
    Q_PROPERTY(QStringList allPrompts READ allPrompts CONSTANT)
    Q_PROPERTY(QString draft READ draft WRITE setDraft NOTIFY draftChanged)
    // The draft has something besides spaces and tabs: the send button works.
    Q_PROPERTY(bool canSend READ canSend NOTIFY draftChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    enum class Role { plenwick, user, typing, applied, proposal };
    enum class CardState { open, undone, accepted, declined };

    struct Message {
        QString id;
        Role role = Role::plenwick;
        QString text;
        int shown = 0;
        QString detail;
        bool operator==(const Message&) const = default;
    };

    static constexpr std::chrono::milliseconds kTypingPause{650};
    static constexpr std::chrono::milliseconds kRevealStep{14};
    static constexpr int kRevealChars = 2;
    static constexpr std::chrono::milliseconds kCardPause{200};

    explicit MeetPlenwickScript(QObject* parent = nullptr);
    ~MeetPlenwickScript() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    // The clock the pauses run on; the store's unless set.
    void setClock(async::Clock* clock) { m_clock = clock; }

    const QList<Message>& messages() const { return m_messages; }
    MeetPlenwickMessages* messageRows() const { return m_rows; }
    // The card state of a message; open when none is recorded.
    CardState cardState(const QString& id) const { return m_cards.value(id, CardState::open); }
    bool hasCardState(const QString& id) const { return m_cards.contains(id); }
    const QStringList& used() const { return m_used; }
    QStringList prompts() const { return onboarding::meet::prompts(m_used); }
    static QStringList allPrompts() { return onboarding::meet::allPrompts(); }
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& draft);
    bool canSend() const;
    bool running() const { return m_runner.has_value(); }

    // The facts of today as the store has them now.
    onboarding::meet::DayFacts facts() const;

    // The step came on screen: with an empty thread the focus suggestion plays.
    Q_INVOKABLE void appear();
    // The step left: the running script stops where it is.
    Q_INVOKABLE void disappear();
    // Plays a suggestion after `delay` seconds; nothing while a script runs.
    Q_INVOKABLE void ask(const QString& prompt, double delay);
    // The composer's Return or send button.
    Q_INVOKABLE void send();
    // The card buttons of a message.
    Q_INVOKABLE void toggleApplied(const QString& id);
    Q_INVOKABLE void accept(const QString& id);
    Q_INVOKABLE void decline(const QString& id);
    Q_INVOKABLE void undo(const QString& id);
    // Puts the proposal's draft into the composer and asks for its focus.
    Q_INVOKABLE void edit(const QString& id);

    static QString roleName(Role role);
    static MeetMessage::Role qmlRole(Role role);
    static MeetMessage::CardState qmlState(CardState state);

signals:
    void storeChanged();
    void promptsChanged();
    void draftChanged();
    void runningChanged();
    // The composer should take the keyboard focus.
    void focusRequested();

private:
    using Body = std::function<QCoro::Task<>(async::CancelToken)>;

    async::Clock& clock() const;
    void append(Message message);
    void publish();
    void setCard(const QString& id, CardState state);
    void run(Body body);
    QCoro::Task<> say(QString text, std::chrono::milliseconds after, async::CancelToken cancel);
    QCoro::Task<> play(QString prompt, onboarding::meet::DayFacts facts, std::chrono::milliseconds delay,
                       async::CancelToken cancel);
    QCoro::Task<> fallback(async::CancelToken cancel);
    static QCoro::Task<> runner(QPointer<MeetPlenwickScript> self, quint64 seq, QCoro::Task<> body);

    QPointer<AppStore> m_store;
    async::Clock* m_clock = nullptr;
    QList<Message> m_messages;
    QHash<QString, CardState> m_cards;
    QStringList m_used;
    QString m_draft;
    std::optional<async::CancelToken> m_runner;
    quint64 m_runnerSeq = 0;
    MeetPlenwickMessages* m_rows;
};
