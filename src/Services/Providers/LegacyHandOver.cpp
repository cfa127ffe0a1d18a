/*
 * Offers a locally kept refresh token to the server and, by its answer, keeps the result, drops
 * the dead token or leaves it in place for another try.
 */
#include "Services/Providers/LegacyHandOver.h"

#include "Support/DebugLog.h"

using namespace Qt::StringLiterals;

QCoro::Task<> handOverLegacyToken(const ProviderClient& providers, LegacyHandOver handOver) {
    std::optional<ProviderConnectResult> adopted;
    // Exactly one of the two is set after the try, since other exceptions leave the coroutine;
    // that is why refused can be dereferenced below.
    std::optional<ProviderClientError> refused;
    try {
        adopted = co_await providers.adopt(handOver.kind, handOver.refreshToken, handOver.scope);
    } catch (const ProviderClientError& e) {
        refused = e;
    }
    if (adopted) {
        handOver.keep(*adopted);
        DebugLog::log(handOver.logName + u": handed "_s + handOver.who + u"'s refresh token to the API"_s);
        co_return;
    }
    switch (refused->kind()) {
    case ProviderClientError::Kind::reauthRequired:
        // Runs before the throw, so the dead token isn't offered again.
        handOver.forget();
        DebugLog::log(handOver.logName + u": "_s + handOver.who +
                      u"'s stored refresh token is dead; it needs reconnecting"_s);
        std::rethrow_exception(handOver.deadError());
    case ProviderClientError::Kind::providerUnavailable:
    case ProviderClientError::Kind::network: break;
    case ProviderClientError::Kind::http:
        // A 500 is only logged and the old token stays; a 422 is thrown to the caller.
        if (refused->status() >= 500) break;
        throw *refused;
    default: throw *refused;
    }
    DebugLog::log(handOver.logName + u": could not hand over "_s + handOver.who + u"'s refresh token yet — "_s +
                  refused->message());
}
