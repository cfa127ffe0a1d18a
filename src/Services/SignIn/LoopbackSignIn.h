#pragma once

#include "Services/Providers/ProviderClient.h"
#include "Services/SignIn/CallbackPage.h"
#include "Services/SignIn/LoopbackServer.h"
#include "Services/SignIn/SignInSetup.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The browser round of a sign-in brokered by the product's server, the same
// for every provider: a loopback listener on the redirect port, the server's
// start, the consent page in the browser, the redirect's code handed to the
// server's connect, the provider's own check of the new connection, and the
// tab's final page. A connection the provider's check refuses is forgotten by
// the server again; a failure of any step stops the listener and reaches the
// caller unchanged.
//
// A provider's sign-in object owns one, built on its SignInSetup, describes
// itself with a Route and says what it makes of a new connection (its record,
// the token it keeps) with an Accept function.
class LoopbackSignIn {
public:
    struct Route {
        ProviderKind kind{};
        CallbackPage::Service service{};
        // The redirect address and the fixed port it is received on; the
        // setup's port replaces both. Empty: a random port of 127.0.0.1, with
        // "http://127.0.0.1:<port>" as the redirect address.
        QString redirectURI{};
        quint16 port = 0;
        std::optional<QString> loginHint{};
        // Starts the debug log's lines ("github: ").
        QString logPrefix{};
        // Throw the provider's own errors for a fixed port that is taken and a
        // consent address that is no web address. Empty: the listener's
        // errors (GoogleAuthError), as every provider gets for a failed wait.
        std::function<void(quint16 port)> portInUse{};
        std::function<void()> unusableConsent{};
        // When set, a listener whose wait failed lingers, and one tab that
        // comes back late with this attempt's state runs it with its code.
        std::function<QCoro::Task<bool>(QString code, QString state)> lateCode{};
    };

    // The provider's check of a new connection and what it keeps of it. What
    // it throws fails the sign-in, and the server forgets the connection.
    template <class Result>
    using Accept = std::function<QCoro::Task<Result>(ProviderConnectResult answer)>;

    template <class Result>
    struct Exchanged {
        Result result;
        ProviderConnection connection;
    };

    explicit LoopbackSignIn(SignInSetup setup);
    LoopbackSignIn(const LoopbackSignIn&) = delete;
    LoopbackSignIn& operator=(const LoopbackSignIn&) = delete;

    const SignInSetup& setup() const { return m_setup; }
    const ProviderClient& providers() const { return m_providers; }
    async::Clock& clock() const { return m_clock; }

    // The whole flow; yields what `accept` made of the new connection. (Take
    // the value into a local before wrapping it: GCC 12 destroys it twice when
    // the co_await stands inside a braced initializer.)
    template <class Result>
    QCoro::Task<Result> run(Route route, Accept<Result> accept, async::CancelToken cancel = {});

    // Connects the redirect's code and runs `accept` on the connection.
    // `onFailure` runs before the server is asked to forget a refused connection.
    template <class Result>
    QCoro::Task<Exchanged<Result>> exchange(ProviderKind kind, QString code, QString state, Accept<Result> accept,
                                            std::function<void()> onFailure = {});

private:
    struct Redirect {
        std::shared_ptr<LoopbackServer> listener;
        QString code;
        QString state;
    };

    // Listener, start, consent page and wait; the redirect's code.
    QCoro::Task<Redirect> awaitRedirect(Route route, async::CancelToken cancel);
    // Answers the tab with the user's connections of the provider, then stops.
    QCoro::Task<> finish(Redirect redirect, ProviderConnection connection);
    static void failed(const Redirect& redirect);

    SignInSetup m_setup;
    ProviderClient m_providers;
    async::Clock& m_clock;
};

template <class Result>
QCoro::Task<Result> LoopbackSignIn::run(Route route, Accept<Result> accept, async::CancelToken cancel) {
    const ProviderKind kind = route.kind;
    auto waiting = awaitRedirect(std::move(route), std::move(cancel));
    const Redirect redirect = co_await std::move(waiting);
    // The tab hears of a failure before the server is asked to forget anything.
    std::function<void()> onFailure = [redirect] { failed(redirect); };
    auto exchanging = exchange(kind, redirect.code, redirect.state, std::move(accept), std::move(onFailure));
    Exchanged<Result> done = co_await std::move(exchanging);
    auto finishing = finish(redirect, std::move(done.connection));
    co_await std::move(finishing);
    co_return std::move(done.result);
}

template <class Result>
QCoro::Task<LoopbackSignIn::Exchanged<Result>> LoopbackSignIn::exchange(ProviderKind kind, QString code, QString state,
                                                                        Accept<Result> accept,
                                                                        std::function<void()> onFailure) {
    ProviderConnectResult answer;
    std::optional<Result> result;
    bool connected = false;
    std::exception_ptr failure;
    try {
        auto connecting = m_providers.connect(kind, std::move(code), std::move(state));
        answer = co_await std::move(connecting);
        connected = true;
        auto accepting = accept(answer);
        result = co_await std::move(accepting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (onFailure) onFailure();
        // The server made a connection we cannot use: it must not stay there, polling.
        if (connected) {
            auto forgetting = m_providers.forget(kind, answer.connection.externalId);
            co_await std::move(forgetting);
        }
        std::rethrow_exception(failure);
    }
    co_return Exchanged<Result>{std::move(*result), std::move(answer.connection)};
}
