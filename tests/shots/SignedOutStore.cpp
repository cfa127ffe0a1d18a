/*
 * Sets up an AppStore that talks to a local HTTP server, with a temporary data directory and a
 * clock moved by hand. The directory and persistence are prepared before the store is built, and
 * the store is registered for QML last.
 */
#include "SignedOutStore.h"

#include "HttpResponder.h"
#include "Services/Server/AuthClient.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QTemporaryDir>

namespace {

// Members are destroyed in reverse order, so the store goes before the auth client it points to,
// and both go before the clock and the server. Keep that order when adding a member.
struct Installed {
    QTemporaryDir dir;
    HttpResponder server;
    async::ManualClock clock;
    std::unique_ptr<AuthClient> auth;
    std::unique_ptr<AppStore> store;
};

}  // namespace

std::shared_ptr<AppStore> SignedOutStore::install() {
    auto installed = std::make_shared<Installed>();
    AppPaths::setDataDirectoryForTesting(installed->dir.path());
    Persistence::Testing::reset();
    Persistence::Testing::useManualClock(true);

    installed->server.setHandler([](const HttpResponder::Request& request) {
        // Answers success with an empty body; the login path gets a 401 whatever the credentials,
        // and other paths a 404.
        if (request.target.startsWith("/v1/auth/forgot")) return HttpResponder::Reply{204, {}, {}, false, false};
        if (request.target.startsWith("/v1/auth/login"))
            return HttpResponder::json(401, R"({"error":"invalid_credentials"})");
        return HttpResponder::json(404, R"({"error":"not_found"})");
    });
    installed->server.start();
    installed->auth = std::make_unique<AuthClient>(QUrl(installed->server.baseUrl()), installed->clock);
    installed->auth->setKeychainPrefixForTesting(QStringLiteral("plenwick-shots."));
    // Nothing here ever opens a browser.
    installed->auth->setUrlOpener([](const QUrl&) { return true; });
    installed->store =
        std::make_unique<AppStore>(AppStore::Setup{.clock = &installed->clock, .auth = installed->auth.get()});
    AppStore::registerForQml(installed->store.get());
    // The store, keeping everything around it alive as long as it is held.
    return std::shared_ptr<AppStore>(installed, installed->store.get());
}
