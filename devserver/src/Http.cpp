/*
 * Carries requests from raw text to handlers and answers back to text. Router::dispatch() matches
 * the undecoded path against the added patterns, calls the best handler and turns an HttpError
 * thrown inside it into a JSON error reply. That is why jsonBody(), requireString() and
 * optionalString() report bad input by throwing: handlers need no error paths of their own. The
 * remaining helpers encode and decode URL, form and HTML text, and supply a clock whose offset is
 * the one piece of mutable state shared here.
 */
#include "Http.h"

#include "Support/WireKeys.h"
#include "Validation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>

namespace devserver {

namespace {

// Drops empty parts, so leading, doubled and trailing slashes make no difference: "/v1//sync/"
// gives v1 and sync. Nothing is decoded here; callers decode after the split, which keeps an
// encoded slash (%2F) inside its segment.
std::vector<std::string> splitRaw(const std::string& path) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) out.push_back(path.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentDecode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Needs two characters after the percent sign. A sequence cut short or with a non-hex
        // digit is copied through unchanged, so "%4" and "%zz" stay as they are. "%41" becomes 4 *
        // 16 + 1 = 65, the letter A.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(char(hi * 16 + lo));
                // Skips the two digits just used, so decoded output is not decoded again: "%2541"
                // ends as "%41".
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

std::string percentEncode(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // The bytes must be unsigned: a negative char shifted right would give a negative index into
    // digits. The two UTF-8 bytes of "é" become "%C3%A9". A slash is encoded as well, so pass
    // single segments or values and not whole paths.
    for (const unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::vector<std::string> splitPath(const std::string& encodedPath) { return splitRaw(encodedPath); }

std::vector<std::string> pathSegments(const std::string& target) {
    // Cuts the query off first, since it may contain slashes of its own. Without a "?" the
    // substr() takes the whole target.
    std::vector<std::string> segments = splitRaw(target.substr(0, target.find('?')));
    for (auto& s : segments) s = percentDecode(s);
    return segments;
}

std::map<std::string, std::string> formFields(const std::string& body) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    while (i <= body.size()) {
        size_t j = body.find('&', i);
        if (j == std::string::npos) j = body.size();
        std::string pair = body.substr(i, j - i);
        // Plus signs turn into spaces before percent-decoding. The other way round, a real plus
        // sent as "%2B" would be lost.
        for (char& c : pair)
            if (c == '+') c = ' ';
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            const std::string name = percentDecode(pair.substr(0, eq));
            const std::string value = eq == std::string::npos ? std::string() : percentDecode(pair.substr(eq + 1));
            // emplace() keeps the first value of a repeated name: "a=1&b&a=2" gives a = "1" and b
            // = "".
            out.emplace(name, value);
        }
        i = j + 1;
    }
    return out;
}

std::string htmlEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Works in one pass over the input, so the ampersands it writes are not escaped again. Both
    // kinds of quote are covered, so the result fits inside quoted attribute values as well as in
    // text.
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// The title is escaped here, but the body is inserted as markup: callers pass HTML and escape the
// text they put into it.
std::string htmlPage(const std::string& title, const std::string& body) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + htmlEscape(title) +
           "</title></head><body style=\"font-family:sans-serif;max-width:28em;margin:3em auto\"><h1>" +
           htmlEscape(title) + "</h1>" + body + "</body></html>";
}

void sendHtml(httplib::Response& res, int status, const std::string& html) {
    res.status = status;
    res.set_content(html, "text/html; charset=utf-8");
}

// Literal segments are later compared with decoded request segments, so write patterns unencoded.
// ":name" captures one segment and "*" takes the rest, ending the pattern. The order of adding
// matters for ties only.
void Router::add(const std::string& method, const std::string& pattern, Handler handler) {
    m_routes.push_back({method, splitRaw(pattern), std::move(handler)});
}

Router::Outcome Router::dispatch(const httplib::Request& req, httplib::Response& res) const {
    // Starts from the target and not the decoded path, so an encoded slash can't change the number
    // of segments.
    std::string target = req.target;
    if (const auto q = target.find('?'); q != std::string::npos) target.resize(q);
    const std::vector<std::string> raw = splitRaw(target);
    bool pathMatched = false;
    // The most specific pattern wins (most literal segments; then the first
    // added), so "/v1/sync/changes" is never taken by "/v1/sync/:collection".
    const Route* best = nullptr;
    RouteParams bestParams;
    // Starts below zero so that a pattern without any literal segment, such as "*", can still be
    // chosen.
    int bestLiterals = -1;
    for (const auto& route : m_routes) {
        RouteParams params;
        bool ok = true;
        int literals = 0;
        size_t i = 0;
        for (; i < route.pattern.size(); ++i) {
            const std::string& p = route.pattern[i];
            if (p == "*") {
                std::string rest;
                for (size_t k = i; k < raw.size(); ++k) rest += (k > i ? "/" : "") + raw[k];
                params.rest = rest;
                for (size_t k = i; k < raw.size(); ++k) params.segments.push_back(percentDecode(raw[k]));
                i = raw.size();
                break;
            }
            if (i >= raw.size()) {
                ok = false;
                break;
            }
            const std::string seg = percentDecode(raw[i]);
            if (!p.empty() && p[0] == ':') {
                params.named[p.substr(1)] = seg;
            } else if (p != seg) {
                ok = false;
                break;
            } else {
                ++literals;
            }
            params.segments.push_back(seg);
        }
        // A path longer than the pattern fails here: all of its segments must have been used.
        if (!ok || i != raw.size()) continue;
        pathMatched = true;
        // pathMatched is set before the method is compared, which separates a known path with the
        // wrong method from an unknown path. The "<=" keeps the earlier route when two have
        // equally many literals.
        if (route.method != req.method || literals <= bestLiterals) continue;
        best = &route;
        bestParams = std::move(params);
        bestLiterals = literals;
    }
    // Nothing has been written to res at this point; the caller answers according to the outcome.
    if (!best) return pathMatched ? Outcome::MethodNotAllowed : Outcome::NotFound;
    try {
        best->handler(req, res, bestParams);
    } catch (const HttpError& e) {
        sendError(res, e.status, e.code, e.message);
        if (e.retryAfter > 0) res.set_header("Retry-After", std::to_string(e.retryAfter));
    } catch (const std::exception& e) {
        sendError(res, 500, "internal_error", e.what());
    }
    return Outcome::Handled;
}

void sendJson(httplib::Response& res, int status, const QJsonValue& body) {
    res.status = status;
    QByteArray bytes;
    if (body.isObject()) bytes = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray()) bytes = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A QJsonDocument holds an object or an array at its top, so a plain value is wrapped in
        // an array and the brackets are cut off again: ["x"] has 5 bytes, of which the middle 3
        // are kept.
        bytes = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact);
        bytes = bytes.mid(1, bytes.size() - 2);
    }
    // With a charset the HTTP library leaves the body uncompressed: on loopback,
    // compressing costs far more than sending.
    res.set_content(bytes.constData(), size_t(bytes.size()), "application/json; charset=utf-8");
}

void sendError(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    QJsonObject o{{wirekeys::error, QString::fromStdString(code)},
                  {wirekeys::message, QString::fromStdString(message)}};
    sendJson(res, status, o);
}

void sendNoContent(httplib::Response& res) {
    res.status = 204;
    res.body.clear();
}

namespace {

// Every string and key holds whole characters: JSON escapes can carry a lone
// surrogate, which would be stored as "?".
bool wholeCharacters(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A high surrogate followed by a low one is a single character and is stepped over as a
        // pair. A surrogate that reaches the next test has no partner, including a high one at the
        // very end.
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (s[i].isSurrogate()) return false;
    }
    return true;
}

bool wholeCharacters(const QJsonValue& v) {
    if (v.isString()) return wholeCharacters(v.toString());
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        return std::all_of(a.begin(), a.end(), [](const QJsonValue& e) { return wholeCharacters(e); });
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        // Keys are checked like values, at all levels through the recursion; numbers, booleans and
        // null pass.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!wholeCharacters(it.key()) || !wholeCharacters(it.value())) return false;
    }
    return true;
}

}  // namespace

// Plain values count 0 and an empty array or object 1, so {"a":[1]} is 2 deep. It recurses once
// per level, so the stack used grows with the nesting.
int jsonDepth(const QJsonValue& v) {
    int deepest = 0;
    if (v.isArray())
        for (const QJsonValue e : v.toArray()) deepest = std::max(deepest, jsonDepth(e));
    else if (v.isObject())
        for (const QJsonValue e : v.toObject()) deepest = std::max(deepest, jsonDepth(e));
    else return 0;
    return deepest + 1;
}

namespace {

// How deep JSON text nests (brackets outside strings), read before the parser
// builds anything of it.
int textDepth(const std::string& text) {
    // Uses a loop and a counter instead of recursion, so deeply nested text costs no stack. For
    // valid JSON the result equals jsonDepth() of the parsed value.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote doesn't end the string
            // and brackets after it are still taken as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

QJsonObject jsonBody(const httplib::Request& req) {
    // Only JSON: a web page can send other types to any address without asking first.
    std::string type = req.get_header_value("Content-Type");
    // Parameters, surrounding blanks and letter case don't matter: " Application/JSON ;
    // charset=utf-8" is reduced to "application/json". A missing header gives an empty type and is
    // refused.
    type = type.substr(0, type.find(';'));
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.erase(0, 1);
    for (char& c : type) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (type != "application/json")
        throw HttpError(415, "unsupported_media_type", "Send the body as JSON, with Content-Type: application/json.");
    // Every route: the body's own object and values that nest like a stored document.
    if (textDepth(req.body) > kMaxDocumentDepth + 1)
        throw HttpError(400, "too_deep",
                        "A value in the body may nest at most " + std::to_string(kMaxDocumentDepth) + " levels deep.");
    QJsonParseError err{};
    // Runs after the depth check, which has to see the raw text first. An empty body is not valid
    // JSON and gets a 400 here, so routes with optional fields still need at least "{}".
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &err);
    if (err.error != QJsonParseError::NoError)
        throw HttpError(400, "bad_request", "The body is not valid JSON: " + err.errorString().toStdString());
    if (!doc.isObject()) throw HttpError(400, "bad_request", "The body must be a JSON object.");
    if (!wholeCharacters(QJsonValue(doc.object())))
        throw HttpError(400, "bad_request", "The body holds text that is not valid Unicode.");
    return doc.object();
}

namespace {

HttpError notAString(QLatin1StringView key) {
    // Builds the name from pointer and length because a string view need not end in a null
    // character.
    return HttpError(400, "bad_request", "\"" + std::string(key.data(), size_t(key.size())) + "\" must be a string.");
}

}  // namespace

// A missing key yields an undefined value, which is not a string, so absent, null and wrongly
// typed members all give the same 400. An empty string passes; callers that need content test for
// it themselves.
std::string requireString(const QJsonObject& o, QLatin1StringView key) {
    const QJsonValue v = o.value(key);
    if (!v.isString()) throw notAString(key);
    return v.toString().toStdString();
}

std::string optionalString(const QJsonObject& o, QLatin1StringView key) {
    const QJsonValue v = o.value(key);
    // Absent, null and "" all come back as an empty string, so a caller can't tell them apart.
    // Other types still throw.
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isString()) throw notAString(key);
    return v.toString().toStdString();
}

std::string requireString(const QJsonObject& o, const char* key) { return requireString(o, QLatin1StringView(key)); }

std::string optionalString(const QJsonObject& o, const char* key) { return optionalString(o, QLatin1StringView(key)); }

std::string bearerToken(const httplib::Request& req) {
    const std::string h = req.get_header_value("Authorization");
    // The scheme's name is case-insensitive; one or more spaces follow it.
    static const std::string scheme = "bearer";
    // Requires the scheme, a space and at least one more character, which also keeps the indexing
    // below within the string. Any other form returns an empty string and throws nothing, so
    // callers must treat empty as no token.
    if (h.size() <= scheme.size() + 1) return {};
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(h[i])) != scheme[i]) return {};
    size_t start = scheme.size();
    if (h[start] != ' ') return {};
    while (start < h.size() && h[start] == ' ') ++start;
    return h.substr(start);
}

std::string redactJsonMembers(const std::string& body, std::initializer_list<const char*> keys) {
    static const std::string whole = "[redacted]";
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &err);
    // Text that can't be read as an object is replaced as a whole, since its members can't be
    // picked out. An empty body stays empty.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return body.empty() ? body : whole;
    QJsonObject o = doc.object();
    // Looks at the object's top-level members and replaces a value of any type with the marker
    // string. Absent keys are not added. The output is written anew, so spacing and key order can
    // differ from the input.
    for (const char* key : keys)
        if (o.contains(QLatin1String(key))) o.insert(QLatin1String(key), QString::fromStdString(whole));
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

std::string isoTime(std::int64_t unixSeconds) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    // gmtime_r() fills the local tm and no shared static buffer, so threads can format times at
    // once. The result is UTC: 0 gives "1970-01-01T00:00:00Z".
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

namespace {
// In seconds, added to the system clock by both now functions. It is atomic because request
// threads may read it while another one sets it.
std::atomic<std::int64_t> g_clockOffset{0};
}

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() +
           g_clockOffset.load();
}

// The offset is scaled to match: an offset of 60 moves nowSeconds() by 60 and this by 60000, so
// the two clocks stay in step.
std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() +
           g_clockOffset.load() * 1000;
}

std::int64_t clockOffset() { return g_clockOffset.load(); }

// Replaces the offset and doesn't add to it: setting 60 twice leaves the clock 60 seconds ahead,
// and 0 returns to system time.
void setClockOffset(std::int64_t seconds) { g_clockOffset.store(seconds); }

}  // namespace devserver
