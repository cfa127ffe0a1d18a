#pragma once

#include <httplib.h>

#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace devserver {

// A refusal that becomes the JSON body {"error": code, "message": message}
// (with a "Retry-After" header when retryAfter is above 0).
struct HttpError : std::runtime_error {
    HttpError(int status, std::string code, std::string message, std::int64_t retryAfter = 0)
        : std::runtime_error(message),
          status(status),
          code(std::move(code)),
          message(std::move(message)),
          retryAfter(retryAfter) {}
    int status;
    std::string code;
    std::string message;
    std::int64_t retryAfter;
};

struct RouteParams {
    // Path segments after percent-decoding each one on its own, so "%2F" stays inside its segment.
    std::vector<std::string> segments;
    // Values of ":name" segments, decoded.
    std::map<std::string, std::string> named;
    // The part matched by a trailing "*", still encoded.
    std::string rest;

    const std::string& operator[](const std::string& name) const { return named.at(name); }
};

using Handler = std::function<void(const httplib::Request&, httplib::Response&, const RouteParams&)>;

class Router {
public:
    // pattern: "/v1/sync/:collection"; a last segment "*" matches any remainder.
    void add(const std::string& method, const std::string& pattern, Handler handler);

    enum class Outcome { Handled, NotFound, MethodNotAllowed };
    Outcome dispatch(const httplib::Request& req, httplib::Response& res) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> pattern;
        Handler handler;
    };
    std::vector<Route> m_routes;
};

std::string percentDecode(const std::string& s);
// Every byte outside the unreserved set (letters, digits, "-", ".", "_", "~") as %XX.
std::string percentEncode(const std::string& s);
std::vector<std::string> splitPath(const std::string& encodedPath);
// The segments of a request target as the router sees them: query cut off,
// split at "/", each segment percent-decoded on its own.
std::vector<std::string> pathSegments(const std::string& target);

// The fields of an application/x-www-form-urlencoded body ("+" is a space);
// the first value of a repeated name wins.
std::map<std::string, std::string> formFields(const std::string& body);
std::string htmlEscape(const std::string& s);
// A page of the stand-in's own: the title (text) as its heading, then the body (HTML).
std::string htmlPage(const std::string& title, const std::string& body);
void sendHtml(httplib::Response& res, int status, const std::string& html);

void sendJson(httplib::Response& res, int status, const QJsonValue& body);
void sendError(httplib::Response& res, int status, const std::string& code, const std::string& message);
void sendNoContent(httplib::Response& res);

// How deeply a value nests: 0 for a scalar, 1 for a flat array or object.
int jsonDepth(const QJsonValue& v);

// The request body as a JSON object: 415 unless sent as application/json,
// 400 "bad_request" when it is not a JSON object or holds a lone surrogate.
QJsonObject jsonBody(const httplib::Request& req);
// A string member, or 400 naming the key.
std::string requireString(const QJsonObject& o, QLatin1StringView key);
std::string optionalString(const QJsonObject& o, QLatin1StringView key);
std::string requireString(const QJsonObject& o, const char* key);
std::string optionalString(const QJsonObject& o, const char* key);

std::string bearerToken(const httplib::Request& req);

// A JSON object body with the values of `keys` replaced by "[redacted]"
// (compact, keys sorted); a body that is not a JSON object becomes "[redacted]".
std::string redactJsonMembers(const std::string& body, std::initializer_list<const char*> keys);

// "yyyy-MM-ddTHH:mm:ssZ" for a Unix time in seconds.
std::string isoTime(std::int64_t unixSeconds);
// The server's clock: the system's, moved on by the control API's offset.
std::int64_t nowSeconds();
std::int64_t nowMilliseconds();
// The offset in seconds.
std::int64_t clockOffset();
void setClockOffset(std::int64_t seconds);

}  // namespace devserver
