#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Where the outside services the program calls directly live. Each root is a
// value of the information file; without one it is the stand-in's mount for
// that service while the product server is on this machine, and the service's
// published root otherwise. Roots are not user settings.
namespace ProviderRoots {

// githubWeb: the web site, where pull-request pages live.
enum class Service { googleCalendar, googlePeople, graph, slack, github, githubWeb, linear };

// The root of `service`; `server` is the product server's base URL the
// local test looks at.
QUrl root(Service service, const QUrl& server);
// The same for the configured server.
QUrl root(Service service);

// The published root and the stand-in's mount (a path on the server).
QUrl publishedRoot(Service service);
QString standInPath(Service service);

// `root` and an already-encoded path (and query) joined as text, with one "/"
// between them: the root's trailing "/" is dropped and the path gets a leading
// one. Built with QUrl::fromEncoded in strict mode, so an escaped "/" stays
// inside its segment; invalid when the result does not parse.
QUrl join(const QUrl& root, const QByteArray& encodedPath);

}  // namespace ProviderRoots
