#pragma once

#include "Models/SyncDocument.h"
#include "Support/ServerClientError.h"

#include <QString>

// The sync client's error's cases.
enum class SyncAPIErrorKind {
    // Another Mac wrote the document first; current() is the server's copy.
    conflict,
    // Any other refusal: status() and text().
    http,
    // The transfer failed (no connection, time-out, cancelled): text() is the transport's description.
    network,
    unauthorized,
    cursorExpired,
    // The answer was not what the endpoint expects.
    decoding,
    // The server address is plain HTTP to another machine; nothing was sent. text() is the host.
    insecureServer,
    // This side would not take the answer (a redirect to another server, an
    // answer larger than any sound one): text() says why.
    refused,
};

// The sync client's error. message() is the text the user sees.
class SyncAPIError : public ServerClientError<SyncAPIError, SyncAPIErrorKind> {
public:
    static SyncAPIError conflict(SyncDocument current);

    const SyncDocument& current() const { return m_current; }

    QString message() const override;
    bool isCancellation() const override { return isCancelledTransfer(); }

private:
    friend ServerClientError;
    explicit SyncAPIError(Kind kind) : ServerClientError(kind) {}

    SyncDocument m_current;
};
