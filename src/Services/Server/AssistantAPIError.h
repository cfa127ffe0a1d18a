#pragma once

#include "Support/ServerClientError.h"

#include <QString>

#include <optional>

// The assistant client's error's cases.
enum class AssistantAPIErrorKind {
    // Any status but 2xx, 304, 401 and 503: status() and text(), the body.
    http,
    // The transfer failed (no answer, time-out, cancellation): text() describes it.
    network,
    // 503: the assistant is switched off on the server.
    unavailable,
    // 401, also after one renewal.
    unauthorized,
    // No HTTP answer, a path that forms no URL, or a reply that does not read.
    decoding,
    // The server address is plain HTTP to another machine; nothing was sent. text() is the host.
    insecureServer,
    // This side would not take the answer (a redirect to another server, an
    // answer larger than any sound one): text() says why.
    refused,
};

// The assistant client's error. message() is the text the user sees.
class AssistantAPIError : public ServerClientError<AssistantAPIError, AssistantAPIErrorKind> {
public:
    QString message() const override;
    bool isCancellation() const override { return isCancelledTransfer(); }

    // http only: the body's "code", else its "error", when a text.
    std::optional<QString> serverCode() const;
    // http only: the body's "message" when it holds more than white space (untrimmed).
    std::optional<QString> serverMessage() const;
    // http only: the sentence for a refused chat turn, if the refusal has one.
    std::optional<QString> turnRefusal() const;

private:
    friend ServerClientError;
    explicit AssistantAPIError(Kind kind) : ServerClientError(kind) {}
};
