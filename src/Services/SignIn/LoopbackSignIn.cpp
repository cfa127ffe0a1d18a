/*
 * Carries a sign-in through the browser: awaitRedirect() starts a listener, gets the consent
 * address from the server, opens it and suspends until a code or a failure arrives. On success the
 * listener is handed on inside Redirect, still running, because the tab's page depends on the
 * exchange that follows; finish() or failed() then reports the page and stops it.
 */
#include "Services/SignIn/LoopbackSignIn.h"

using namespace Qt::StringLiterals;

LoopbackSignIn::LoopbackSignIn(SignInSetup setup)
    : m_setup(std::move(setup)),
      m_providers(m_setup.providers ? *m_setup.providers : ProviderClient::shared()),
      m_clock(m_setup.clock ? *m_setup.clock : async::Clock::system()) {
    // Set on this object's own copy of the client, so the shared one keeps its clock.
    m_providers.clock = &m_clock;
}

QCoro::Task<LoopbackSignIn::Redirect> LoopbackSignIn::awaitRedirect(Route route, async::CancelToken cancel) {
    std::optional<quint16> fixedPort;
    // The setup's port counts only for a route with a redirect address; without one, the listener
    // picks the port.
    if (!route.redirectURI.isEmpty()) fixedPort = m_setup.port.value_or(route.port);
    std::shared_ptr<LoopbackServer> listener;
    try {
        listener = LoopbackServer::create(fixedPort, m_clock);
    } catch (...) {
        if (fixedPort && route.portInUse) route.portInUse(*fixedPort);
        throw;
    }
    listener->setService(route.service);
    const QString uri = fixedPort ? signin::withPort(route.redirectURI, m_setup.port)
                                  : u"http://127.0.0.1:"_s + QString::number(listener->port());
    listener->setCallbackPath(signin::callbackPath(uri));

    ProviderStart start;
    try {
        auto starting = m_providers.start(route.kind, uri, route.loginHint);
        start = co_await std::move(starting);
    } catch (...) {
        listener->stop();
        throw;
    }
    // Set before the browser opens, so that even an immediate redirect finds the state in place.
    listener->expectState(start.state);
    const QUrl consent = signin::consentURL(start.authorizeUrl);
    if (!consent.isValid()) {
        listener->stop();
        if (route.unusableConsent) route.unusableConsent();
        throw GoogleAuthError::tokenExchangeFailed(u"the server returned an unusable sign-in URL"_s);
    }
    signin::openConsent(m_setup.openBrowser, consent, route.logPrefix);

    QString code;
    std::exception_ptr failure;
    try {
        auto waiting = listener->waitForCode(start.state, signin::redirectWait, std::move(cancel));
        code = co_await std::move(waiting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (route.lateCode) {
            // The tab may still come back: one late code can complete the connection.
            listener->linger([late = std::move(route.lateCode), state = start.state](QString lateCode) {
                return late(std::move(lateCode), state);
            });
        } else {
            // The listener has answered the tab, or answers a late one itself.
            listener->stop();
        }
        std::rethrow_exception(failure);
    }
    co_return Redirect{listener, code, start.state};
}

QCoro::Task<> LoopbackSignIn::finish(Redirect redirect, ProviderConnection connection) {
    // The outcome is fetched while the listener still runs, so the tab can be answered before
    // stop().
    auto outcome = m_providers.callbackOutcome(std::move(connection));
    const LoopbackServer::Outcome page = co_await std::move(outcome);
    redirect.listener->report(page);
    redirect.listener->stop();
}

void LoopbackSignIn::failed(const Redirect& redirect) {
    redirect.listener->report(LoopbackServer::Outcome::failed(u"exchange_failed"_s));
    redirect.listener->stop();
}
