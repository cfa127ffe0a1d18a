#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the loopback listener reads from a browser connection: bytes gathered
// until the header block ends, then the request line, its target's query
// items and the Host header. Pure functions on bytes and text (no sockets),
// so they are also fuzzed on their own.
struct LoopbackRequest {
    // How far the bytes of one connection have come.
    enum class Progress {
        // No complete header block yet: read on.
        incomplete,
        // The header block ended and the bytes are valid UTF-8: `text` holds them.
        complete,
        // Over the limit without a complete header block: cut the connection.
        tooLarge,
    };

    // Reads the bytes received so far. A header block is complete once the
    // whole buffer decodes as UTF-8 and holds "\r\n\r\n" (a body after it is
    // never waited for); a buffer beyond `limit` bytes that is not complete is
    // too large.
    static Progress scan(const QByteArray& buffer, qsizetype limit, QString* text);

    // The request in a complete header block. Never fails: an unparsable
    // request line or target leaves the query items absent.
    static LoopbackRequest parse(const QString& text);

    // The first piece of the request line ("GET").
    QString method;
    // The second piece, or "/" when there are fewer than two.
    QString target;
    // The target's path; empty when the target does not parse.
    QString path;
    bool targetParsed = false;
    // The first query item of each name, percent-decoded.
    std::optional<QString> code;
    std::optional<QString> state;
    std::optional<QString> error;
    // The value of the first Host header field, trimmed.
    std::optional<QString> host;

    // The Host names this listener as a browser addresses it: "127.0.0.1:<port>"
    // or "localhost:<port>" (the name in any case).
    bool hostIs(quint16 port) const;
};
