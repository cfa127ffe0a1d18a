#include "Services/Providers/ProviderClientError.h"

#include "Support/Characters.h"

using namespace Qt::StringLiterals;

ProviderClientError::ProviderClientError(Kind kind) : m_kind(kind) {}

ProviderClientError ProviderClientError::reauthRequired(ProviderKind provider) {
    ProviderClientError e(Kind::reauthRequired);
    e.m_provider = provider;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::notFound(ProviderKind provider) {
    ProviderClientError e(Kind::notFound);
    e.m_provider = provider;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::providerUnavailable(ProviderKind provider) {
    ProviderClientError e(Kind::providerUnavailable);
    e.m_provider = provider;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::providerError(ProviderKind provider, const QString& message) {
    ProviderClientError e(Kind::providerError);
    e.m_provider = provider;
    e.m_text = message;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::network(QNetworkReply::NetworkError error, const QString& description) {
    ProviderClientError e(Kind::network);
    e.m_networkError = error;
    e.m_text = description;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::http(int status, const QString& text) {
    ProviderClientError e(Kind::http);
    e.m_status = status;
    e.m_text = text;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::insecureServer(const QString& host) {
    ProviderClientError e(Kind::insecureServer);
    e.m_text = host;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::refused(const QString& why) {
    ProviderClientError e(Kind::refused);
    e.m_text = why;
    e.finish();
    return e;
}

ProviderClientError ProviderClientError::of(Kind kind) {
    ProviderClientError e(kind);
    e.finish();
    return e;
}

QString ProviderClientError::message() const {
    const QString kind = providerKind::displayName(m_provider);
    switch (m_kind) {
    case Kind::reauthRequired: return kind + u" needs to be connected again."_s;
    case Kind::notFound: return u"The Plenwick server holds no "_s + kind + u" connection for this account."_s;
    case Kind::providerUnavailable:
        return kind + u" isn't configured on the Plenwick server yet, or the server couldn't reach it."_s;
    case Kind::providerError: return m_text.isEmpty() ? kind + u" returned something Plenwick couldn't use."_s : m_text;
    case Kind::network: return m_text;
    case Kind::http:
        return u"Plenwick server error "_s + QString::number(m_status) + u": "_s + Characters::first(m_text, 200);
    case Kind::unauthorized: return u"The Plenwick server rejected this session."_s;
    case Kind::decoding: return u"The Plenwick server sent something unreadable."_s;
    case Kind::insecureServer:
        return u"Plenwick won't send your sign-in tokens to "_s + m_text +
               u" over plain HTTP. Use an https:// address for the Plenwick server."_s;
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
    case Kind::network: return u"network("_s + QString::number(int(m_networkError)) + u")"_s;
    case Kind::http: return u"http("_s + QString::number(m_status) + u")"_s;
    case Kind::unauthorized: return u"unauthorized"_s;
    case Kind::decoding: return u"decoding"_s;
    case Kind::insecureServer: return u"insecureServer"_s;
    case Kind::refused: return u"refused"_s;
    }
    return {};
}
