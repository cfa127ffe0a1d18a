#include "App/ExternalLinks.h"

#include "Store/AppStore.h"
#include "Support/AppActions.h"
#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

ExternalLinks& ExternalLinks::shared() {
    static ExternalLinks links;
    return links;
}

AppStore* ExternalLinks::store() const { return m_store; }

void ExternalLinks::setStore(AppStore* store) { m_store = store; }

std::optional<ConnectFlow> ExternalLinks::flowForService(const QString& service) {
    using Flow = ConnectFlow;
    if (service == "slack"_L1) return Flow::slack;
    if (service == "linear"_L1) return Flow::linear;
    if (service == "github"_L1) return Flow::github;
    if (service == "google"_L1) return Flow::google;
    if (service == "outlook"_L1 || service == "microsoft"_L1) return Flow::microsoft;
    return std::nullopt;
}

ExternalLinks::Outcome ExternalLinks::handle(const QString& link) {
    if (link.isEmpty()) return Outcome::ignored;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String(kScheme)) return Outcome::ignored;
    return open(url);
}

ExternalLinks::Outcome ExternalLinks::open(const QUrl& url) {
    AppActions::activateApplication();
    AppStore* const store = m_store;
    // Signed out, a link only brings the program forward.
    if (!store || !store->isSignedIn()) return Outcome::activated;

    const QString host = url.host();
    if (host == "integrations"_L1) {
        showIntegrations(*store);
        return Outcome::integrations;
    }
    if (host == "connect"_L1) {
        showIntegrations(*store);
        const QStringList components = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
        if (components.isEmpty()) return Outcome::integrations;
        const std::optional<ConnectFlow> flow = flowForService(components.first());
        if (!flow) return Outcome::integrations;
        if (!m_startConnect || !m_startConnect(*flow)) {
            DebugLog::log(u"Links: no connect flow for "_s + components.first() + u" yet"_s);
            return Outcome::connectUnavailable;
        }
        return Outcome::connectStarted;
    }
    if (const auto& openMain = store->openMainWindow()) {
        openMain();
        return Outcome::mainWindow;
    }
    return Outcome::activated;
}

void ExternalLinks::showIntegrations(AppStore& store) {
    if (store.settingsSection() != SettingsSection::integrations)
        store.setSettingsSection(SettingsSection::integrations);
    AppActions::showSettingsWindow();
}
