#pragma once

#include "Store/ConnectOutcome.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppStore;

// Links in the program's own URL scheme that web pages and other programs send
// it: "plenwick://integrations" shows the integration settings, and
// "plenwick://connect/<service>" shows them and tries that service's connection
// again (the browser pages after a connect attempt link back this way); any
// other plenwick link brings the main window forward. A link reaches the program
// as a launch argument, or from a later launch over the single-instance channel.
//
// Scheme, host and service are compared exactly as the URL parser gives them;
// query and fragment are ignored. Nothing is acted on while nobody is signed in.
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
    };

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

    // The flow a connect link's service names: "google", "outlook" or "microsoft",
    // "slack", "linear", "github"; absent for anything else.
    static std::optional<ConnectFlow> flowForService(const QString& service);

    // Checks `link` and acts on it.
    Outcome handle(const QString& link);

private:
    Outcome open(const QUrl& url);
    void showIntegrations(AppStore& store);

    QPointer<AppStore> m_store;
    ConnectStarter m_startConnect;
};
