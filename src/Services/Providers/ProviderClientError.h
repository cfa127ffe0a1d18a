#pragma once

#include "Services/Providers/ProviderRecords.h"
#include "Support/ServerClientError.h"

#include <QString>

// The provider broker client's error's cases.
enum class ProviderClientErrorKind {
    // 409 "reauth_required": the provider's grant must be renewed.
    reauthRequired,
    // 404: the server holds no such connection.
    notFound,
    // 503: the provider is not configured on the server, or unreachable from it.
    providerUnavailable,
    // 502 (also a 400 on the Fireflies key with a message): text() is the message.
    providerError,
    // The transfer failed (no answer, time-out, cancellation): text() is the transport's description.
    network,
    // Any other refusal: status() and text(), the body.
    http,
    // 401, also when the renewal found nobody signed in.
    unauthorized,
    // An answer that does not decode, an address that is no URL, an answer that is not HTTP.
    decoding,
    // The server address is plain HTTP to another machine; nothing was sent. text() is the host.
    insecureServer,
    // This side would not take the answer (a redirect to another server, an
    // answer larger than any sound one): text() says why.
    refused,
};

// The provider broker client's error. message() is the text the user sees.
class ProviderClientError : public ServerClientError<ProviderClientError, ProviderClientErrorKind> {
public:
    static ProviderClientError reauthRequired(ProviderKind provider);
    static ProviderClientError notFound(ProviderKind provider);
    static ProviderClientError providerUnavailable(ProviderKind provider);
    static ProviderClientError providerError(ProviderKind provider, const QString& message);

    // The provider of the cases that name one.
    ProviderKind provider() const { return m_provider; }

    QString message() const override;
    // An aborted transfer was called off on purpose: no error to show.
    bool isCancellation() const override { return isCancelledTransfer(); }
    // The case as a developer reads it: `http(500)`, `notFound(linear)`.
    QString describe() const;

private:
    friend ServerClientError;
    explicit ProviderClientError(Kind kind) : ServerClientError(kind) {}
    static ProviderClientError about(Kind kind, ProviderKind provider, const QString& text = {});

    ProviderKind m_provider = ProviderKind::google;
};
