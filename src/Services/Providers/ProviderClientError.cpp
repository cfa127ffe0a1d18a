/*
 * Builds the errors that name a provider and turns an error of either sort into words. The four
 * named constructors all go through about(), which stores the provider and, for providerError, the
 * server's message. message() and describe() then switch on the stored kind and read only the
 * fields that kind uses, so a new kind needs a branch in both.
 */
#include "Services/Providers/ProviderClientError.h"

#include "Support/Characters.h"

using namespace Qt::StringLiterals;

// Provider and text are set before finish() runs, so it works on a filled-in error; keep it last.
ProviderClientError ProviderClientError::about(Kind kind, ProviderKind provider, const QString& text) {
    ProviderClientError e(kind);
    e.m_provider = provider;
    e.m_text = text;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::reauthRequired(ProviderKind provider) {
    return about(Kind::reauthRequired, provider);
}
ProviderClientError ProviderClientError::notFound(ProviderKind provider) { return about(Kind::notFound, provider); }
ProviderClientError ProviderClientError::providerUnavailable(ProviderKind provider) {
    return about(Kind::providerUnavailable, provider);
}
ProviderClientError ProviderClientError::providerError(ProviderKind provider, const QString& message) {
    return about(Kind::providerError, provider, message);
}

QString ProviderClientError::message() const {
    // Looked up for every kind, though only the first four use it. For the others m_provider may
    // still be its default, google, so don't name it there.
    const QString kind = providerKind::displayName(m_provider);
    switch (m_kind) {
    case Kind::reauthRequired: return kind + u" needs to be connected again."_s;
    case Kind::notFound: return u"The Plenwick server holds no "_s + kind + u" connection for this account."_s;
    case Kind::providerUnavailable:
        return kind + u" isn't configured on the Plenwick server yet, or the server couldn't reach it."_s;
    // An empty message falls back to a general sentence, so the user never sees a blank error.
    case Kind::providerError: return m_text.isEmpty() ? kind + u" returned something Plenwick couldn't use."_s : m_text;
    case Kind::network: return m_text;
    case Kind::http:
        // The body can be long, so only its start is shown: status 500 with body "oops" ends in
        // "500: oops".
        return u"Plenwick server error "_s + QString::number(m_status) + u": "_s + Characters::first(m_text, 200);
    case Kind::unauthorized: return u"The Plenwick server rejected this session."_s;
    case Kind::decoding: return u"The Plenwick server sent something unreadable."_s;
    case Kind::insecureServer: return insecureServerText(m_text);
    case Kind::refused: return m_text;
    }
    return {};
}

QString ProviderClientError::describe() const {
    const QString kind = providerKind::rawValue(m_provider);
    switch (m_kind) {
    case Kind::reauthRequired: return u"reauthRequired("_s + kind + u")"_s;
    case Kind::notFound: return u"notFound("_s + kind + u")"_s;
    case Kind::providerUnavailable: return u"providerUnavailable("_s + kind + u")"_s;
    case Kind::providerError: return u"providerError("_s + kind + u")"_s;
    // The transport's numeric code, not its text.
    case Kind::network: return u"network("_s + QString::number(int(m_networkError)) + u")"_s;
    case Kind::http: return u"http("_s + QString::number(m_status) + u")"_s;
    case Kind::unauthorized: return u"unauthorized"_s;
    case Kind::decoding: return u"decoding"_s;
    case Kind::insecureServer: return u"insecureServer"_s;
    case Kind::refused: return u"refused"_s;
    }
    return {};
}
