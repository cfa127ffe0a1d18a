#pragma once

#include <QString>
#include <QUrl>

// Where the product's server is, and whether secrets may be sent there. Every
// client of the server (account, sync, stream, broker, assistant) uses these.
namespace ServerAddress {

// The local development server: plain HTTP on the loopback host name, port 3000.
QUrl developmentBaseURL();

// The environment variable that names the server at run time, over the
// information file's value.
inline constexpr auto kBaseURLVariable = "PLENWICK_API_BASE_URL";

// Where configuredBaseURL() took its address from.
enum class BaseURLSource { environment, informationFile, development };

struct ConfiguredBase {
    QUrl url;
    BaseURLSource source = BaseURLSource::development;
    // Why a value that was set could not be used (empty when none was refused).
    QString refused;
};

// The server base URL: PLENWICK_API_BASE_URL when it is set, else the
// information file's "PlenwickAPIBaseURL", each trimmed of white space. A missing,
// empty, unexpanded ("$(…)") or unparsable value, or one without an http(s)
// scheme and a host, is passed over; with neither, developmentBaseURL(). Whether
// secrets may go there is carriesSecretsSafely()'s call, as for any address.
ConfiguredBase configuredBase();
QUrl configuredBaseURL();
// "Server: <address> (from …)" for the log, and why a set variable was refused.
QString describe(const ConfiguredBase& base);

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

// True when `a` and `b` share an origin: the same scheme and host (letter case
// aside) and the same port, a missing one counting as the scheme's own.
bool sameOrigin(const QUrl& a, const QUrl& b);

// The one redirect rule of every client: a request to `from` goes on to `to`
// only within its own origin, and only where secrets may travel at all. So
// what a request carries (a token, a password, the user's words) never reaches
// another server, nor leaves in the clear.
bool mayFollowRedirect(const QUrl& from, const QUrl& to);

}  // namespace ServerAddress
