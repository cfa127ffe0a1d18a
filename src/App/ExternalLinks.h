#pragma once

#include "Store/Providers/ConnectOutcome.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class AppStore;
namespace async {
class Clock;
}

// Links in the program's own URL scheme that web pages and other programs send
// it: "plenwick://integrations" shows the integration settings, and
// "plenwick://connect/<service>" shows them and tries that service's connection
// again (the browser pages after a connect attempt link back this way); any
// other plenwick link brings the main window forward. A link reaches the program
// as a launch argument, or from a later launch over the single-instance channel.
//
// Scheme, host and service are compared exactly as the URL parser gives them;
// query and fragment are ignored. Nothing is acted on while nobody is signed in.
//
// Any web page can send these links, so a page must not start sign-ins at will
// nor silently stop the one the user is in: while a connect flow runs, a connect
// link asks the user before replacing it (one question at a time; links that
// come while it is shown are dropped, so the answer binds to what was asked),
// and connect links start or ask at most kConnectBurst times in a row, then
// once every kConnectEvery. A person clicking "Try again" on a browser page
// stays well inside that; a page firing links opens one consent page at most.
// Main thread only.
class ExternalLinks {
public:
    static constexpr auto kScheme = "plenwick";

    // What handling a link came to.
    enum class Outcome {
        // Not a plenwick link: nothing happened, the program was not even activated.
        ignored,
        // The program was activated and nothing else: no store, nobody signed in,
        // or a link for the main window before the application installed its opener.
        activated,
        // The main window was opened and raised.
        mainWindow,
        // The settings window was shown on its integrations page.
        integrations,
        // ... and the connect flow of the link's service started.
        connectStarted,
        // ... but this program has no connect flow for the service yet.
        connectUnavailable,
        // ... but a flow is running: the user is asked whether to replace it.
        connectAsked,
        // ... but the user is still being asked about an earlier link: dropped.
        connectQuestionOpen,
        // ... but links have started or asked too often lately: dropped.
        connectLimited,
        // ... but a flow is running and there is nobody to ask: dropped.
        connectBusy,
    };

    static constexpr int kConnectBurst = 3;
    static constexpr std::chrono::seconds kConnectEvery{20};

    // A connect link that would replace the flow in progress.
    struct Question {
        // Names this question; an answer for another one does nothing.
        int id = 0;
        // The flow in progress; absent when the store is busy with another
        // connection (a pasted token) that no flow names.
        std::optional<ConnectFlow> running;
        ConnectFlow asked = ConnectFlow::google;
    };
    // What the question says, and its two buttons.
    struct QuestionTexts {
        QString title;
        QString detail;
        QString keep;
        QString replace;
    };
    static QuestionTexts textsFor(const Question& question);
    // Shows a question to the user, who answers with answer().
    using Asker = std::function<void(const Question&)>;

    // Starts the connect flow of one service, replacing a flow still running;
    // false when this program has no such flow yet.
    using ConnectStarter = std::function<bool(ConnectFlow)>;

    // The one handler of the process.
    static ExternalLinks& shared();

    // Held weakly; empty until the store registers itself.
    AppStore* store() const;
    void setStore(AppStore* store);

    // Supplied with the store's connect flows; empty until then.
    void setConnectStarter(ConnectStarter start) { m_startConnect = std::move(start); }
    // Without an asker, a link never replaces a running flow.
    void setAsker(Asker ask) { m_ask = std::move(ask); }
    // The clock that paces connect links; the system clock when never set or null.
    void setClock(async::Clock* clock) { m_clock = clock; }

    // The question being shown, if any.
    const std::optional<Question>& question() const { return m_question; }
    // The user's answer to question `id`: with `replace`, its flow starts in
    // place of the running one. True when a flow started.
    bool answer(int id, bool replace);

    // The flow a connect link's service names: "google", "outlook" or "microsoft",
    // "slack", "linear", "github"; absent for anything else.
    static std::optional<ConnectFlow> flowForService(const QString& service);

    // Checks `link` and acts on it.
    Outcome handle(const QString& link);

private:
    Outcome open(const QUrl& url);
    Outcome connect(AppStore& store, ConnectFlow flow, const QString& service);
    void showIntegrations(AppStore& store);
    // Takes one of the links' turns to start or ask; false when none is left.
    bool takeTurn();

    QPointer<AppStore> m_store;
    ConnectStarter m_startConnect;
    Asker m_ask;
    async::Clock* m_clock = nullptr;
    std::optional<Question> m_question;
    int m_lastQuestionId = 0;
    double m_turns = kConnectBurst;
    std::optional<std::chrono::milliseconds> m_turnsAt;
};
