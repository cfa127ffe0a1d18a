#pragma once

#include <QString>
#include <QUrl>

// Where the product's server is, and whether secrets may be sent there. Every
// client of the server (account, sync, stream, broker, assistant) uses these.
namespace ServerAddress {

// The local development server: plain HTTP on the loopback host name, port 3000.
QUrl developmentBaseURL();

// The server base URL from the information file ("PlenwickAPIBaseURL"), trimmed of
// white space. A missing, empty, unexpanded ("$(…)") or unparsable value, or one
// without a scheme and host, gives developmentBaseURL().
QUrl configuredBaseURL();

// The base with every trailing "/" removed, joined to `path` (given a leading "/"
// when it lacks one; a query in it stays as written). Invalid when the result
// does not parse.
QUrl join(const QUrl& base, const QString& path);

// True when the server at `url` is on this machine: its host is "localhost" or
// "127.0.0.1" (case-insensitive). Nothing else counts: not ::1, not 0.0.0.0, not
// "localhost.example".
bool isLocal(const QUrl& url);

// True when passwords and tokens may travel to `url`: anything but plain HTTP,
// and plain HTTP only to the loopback address or the loopback host name.
bool carriesSecretsSafely(const QUrl& url);

}  // namespace ServerAddress
