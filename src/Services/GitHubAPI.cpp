/*
 * Lists the repositories a connected account can reach and submits pull-request reviews, as
 * coroutines over GitHub's REST API. Each of the two calls gets a token from the sign-in and
 * passes it to a private helper that builds the request, sends it and reads the answer. The helper
 * reports a 401 as GitHubAPIError of kind unauthorized, which tells the outer call to renew the
 * token and run the helper once more. Other failures go to the caller without a second try. The
 * json codecs tolerate odd list items, so one bad entry doesn't lose a page or an error text.
 */
#include "Services/GitHubAPI.h"

#include "Services/GitHubAuth.h"
#include "Services/ProviderHttp.h"
#include "Services/WorkToolJson.h"
#include "Support/AppInfo.h"
#include "Support/DebugLog.h"
#include "Support/ProviderRoots.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::milliseconds kGitHubTimeout{30'000};

// A request for which no usable address can be made is GitHub's own "unreadable".
QCoro::Task<providerhttp::Answer> sendToGitHub(providerhttp::Request request) {
    // Only the address failure is translated: its empty handler leads to the throw below. Other
    // exceptions from the send pass through unchanged.
    try {
        co_return co_await providerhttp::send(std::move(request));
    } catch (const RequestAddressError&) {
    }
    throw GitHubAPIError::of(GitHubAPIError::Kind::unreadable);
}

struct RepoNode {
    GitHubAPI::RepoInfo info;
    // An entry without full_name throws and is skipped by the page codec. Missing flags read as
    // false, so {"full_name":"o/r"} counts as public and not archived.
    static RepoNode decode(json::ObjectReader& r) {
        return {{r.required<QString>("full_name"_L1), r.value<bool>("private"_L1, false), r.value<bool>("archived"_L1, false)}};
    }
};

struct ReviewNode {
    std::optional<QString> htmlURL;
    static ReviewNode decode(json::ObjectReader& r) { return {r.tolerant<QString>("html_url"_L1)}; }
};

// A page of the listing: the entries that read, and how many came.
struct RepoPage {
    QList<RepoNode> nodes;
    qsizetype count = 0;
};

// One item of an error body's "errors": a bare string, or an object whose "message" may be missing.
struct ErrorItem {
    std::optional<QString> text;
};

}  // namespace

namespace json {
template <>
struct Codec<RepoPage> {
    static RepoPage decode(const Value& v, Decoder& d) {
        // Throws outside the loop's handler. If a body that is no list read as an empty page, the
        // listing would end early and look complete.
        requireArray(v, d);
        RepoPage page;
        for (const Value element : v.elements()) {
            // Comes before the try so that unreadable entries count too. If 2 of 100 entries fail,
            // nodes holds 98 but count is 100, and reposWithToken still asks for the next page.
            ++page.count;
            try {
                page.nodes.push_back(Codec<RepoNode>::decode(element, d));
            } catch (const DecodeError&) {
            }
        }
        return page;
    }
};
template <>
struct Codec<ErrorItem> {
    // Unknown shapes give an item without text, which reasons() passes over, so the remaining
    // items are still read.
    static ErrorItem decode(const Value& v, Decoder&) {
        if (v.isString()) return {v.toString()};
        if (v.isObject() && v.find("message"_L1).isString()) return {v.find("message"_L1).toString()};
        return {};
    }
};
}  // namespace json

namespace {

struct ErrorBody {
    std::optional<QString> message;
    QList<ErrorItem> errors;
    static ErrorBody decode(json::ObjectReader& r) {
        return {r.tolerant<QString>("message"_L1), worktooljson::each<ErrorItem>(r, "errors"_L1)};
    }
};

QList<QPair<QByteArray, QByteArray>> githubHeaders() {
    // GitHub turns down API requests that have no User-Agent, so a fixed site address stands in
    // when none is configured.
    const QString site = AppInfo::value(AppInfo::kWebsiteURL).value_or(u"https://plenwick.app"_s).trimmed();
    return {{"Accept", "application/vnd.github+json"},
            {"X-GitHub-Api-Version", "2022-11-28"},
            {"User-Agent", (u"Plenwick ("_s + site + u')').toUtf8()}};
}

// Callers resolve the root once, before the first request, so both tries go to the same place.
QUrl githubRoot(const QUrl& given) { return given.isEmpty() ? ProviderRoots::root(ProviderRoots::Service::github) : given; }

// The reference owns nothing: a GitHubAuth given in the setup must live until the task ends,
// because it may be used again after the first request.
GitHubAuth& githubTokens(GitHubAuth* auth) { return auth ? *auth : GitHubAuth::shared(); }

}  // namespace

// ---- errors ------------------------------------------------------------------------------------

GitHubReviewError::GitHubReviewError(int status, QStringList reasons, QString login, QString repo, bool rateLimited)
    : m_status(status), m_reasons(std::move(reasons)), m_login(std::move(login)), m_repo(std::move(repo)),
      m_rateLimited(rateLimited) {
    // Needs the fields already set, since message() is built from them.
    setWhatFromMessage();
}

// Goes from the most exact source to the least: GitHub's own words, then the status, then the bare
// number. A 403 whose reasons contain "own pull request" therefore gets that text and not the
// permission one.
QString GitHubReviewError::message() const {
    const QString joined = m_reasons.join(u' ').toLower();
    if (joined.contains("own pull request"_L1))
        return u"GitHub doesn't let you approve or request changes on your own pull request."_s;
    if (joined.contains("draft"_L1))
        return u"That pull request is a draft. GitHub won't take an approval until it's ready for review."_s;
    if (m_status == 422) {
        // The bare status phrase tells the user nothing, so it is passed over; the first other
        // reason is shown and later ones are left out.
        for (const QString& reason : m_reasons)
            if (reason != "Unprocessable Entity"_L1) return u"GitHub refused the review: "_s + reason;
        return u"GitHub refused the review."_s;
    }
    if (m_status == 404) return u"GitHub can't find that pull request, or @"_s + m_login + u" can't see "_s + m_repo + u'.';
    // Order matters: the next test matches each remaining 403 and blames permissions.
    if (m_status == 403 && m_rateLimited) return u"GitHub's rate limit is spent for now. Try again in a few minutes."_s;
    if (m_status == 403)
        return u"@"_s + m_login + u" doesn't have permission to review pull requests in "_s + m_repo + u'.';
    return u"GitHub answered "_s + QString::number(m_status) + u'.';
}

GitHubAPIError::GitHubAPIError(Kind kind, int status) : m_kind(kind), m_status(status) { setWhatFromMessage(); }
GitHubAPIError GitHubAPIError::http(int status) { return GitHubAPIError(Kind::http, status); }
GitHubAPIError GitHubAPIError::of(Kind kind) { return GitHubAPIError(kind, 0); }

QString GitHubAPIError::message() const {
    // The unreadable kind breaks out to the final return. Without a default case, compilers can
    // warn when a new kind isn't handled.
    switch (m_kind) {
    case Kind::http: return u"GitHub answered "_s + QString::number(m_status) + u'.';
    case Kind::unauthorized: return u"GitHub rejected the token."_s;
    case Kind::unreadable: break;
    }
    return u"GitHub sent something unreadable."_s;
}

// ---- helpers -----------------------------------------------------------------------------------

QString GitHubAPI::wireValue(ReviewEvent event) {
    // A value outside the enum would end at the last return as a comment, the verdict that neither
    // approves nor blocks.
    switch (event) {
    case ReviewEvent::approve: return u"APPROVE"_s;
    case ReviewEvent::requestChanges: return u"REQUEST_CHANGES"_s;
    case ReviewEvent::comment: break;
    }
    return u"COMMENT"_s;
}

QStringList GitHubAPI::reasons(const QByteArray& body) {
    QStringList out;
    // Undecodable bodies give no reasons instead of an error, so the caller can still report the
    // status. For example, {"message":"Failed","errors":["a",{"code":"x"},{"message":"b"}]} gives
    // "Failed", "a", "b".
    try {
        const ErrorBody e = json::fromBytes<ErrorBody>(body);
        if (e.message) out << *e.message;
        for (const ErrorItem& item : e.errors)
            if (item.text) out << *item.text;
    } catch (const json::DecodeError&) {
    }
    return out;
}

// Both parts end up in a request path. "a/b/c" splits into three and is refused, "owner/" fails on
// its empty part, and "." and ".." are refused because a URL reads them as path steps.
std::optional<std::pair<QString, QString>> GitHubAPI::splitRepo(const QString& repo) {
    static const QRegularExpression part(u"^[A-Za-z0-9_.-]+$"_s);
    const QStringList parts = repo.split(u'/');
    if (parts.size() != 2) return std::nullopt;
    for (const QString& p : parts)
        if (!part.match(p).hasMatch() || p == "."_L1 || p == ".."_L1) return std::nullopt;
    return std::pair{parts[0], parts[1]};
}

// ---- repositories ------------------------------------------------------------------------------

QCoro::Task<QList<GitHubAPI::RepoInfo>> GitHubAPI::repos(GitHubConnection connection, Setup setup) {
    GitHubAuth& tokens = githubTokens(setup.auth);
    const QUrl root = githubRoot(setup.root);
    const QString token = co_await tokens.accessToken(connection.id);
    // C++ doesn't allow co_await inside a catch handler, so the handler only notes the refusal and
    // the renewal follows after it.
    bool refused = false;
    try {
        // The await has to stand inside the try; returning the task unawaited would let its
        // exception pass this handler by.
        co_return co_await reposWithToken(token, root);
    } catch (const GitHubAPIError& e) {
        if (e.kind() != GitHubAPIError::Kind::unauthorized) throw;
        refused = true;
    }
    Q_ASSERT(refused);
    const QString renewed = co_await tokens.refreshedAccessToken(connection.id);
    // Starts again at page 1 with a new list, so pages read before the 401 aren't doubled. A
    // second 401 is not caught and reaches the caller as unauthorized.
    co_return co_await reposWithToken(renewed, root);
}

QCoro::Task<QList<GitHubAPI::RepoInfo>> GitHubAPI::reposWithToken(QString token, QUrl root) {
    // Local to one try: when a later page fails, the throw discards what the earlier pages gave.
    QList<RepoInfo> out;
    // Five pages of 100 cap the listing at 500 entries, archived ones included. An account with
    // 230 stops after page 3, which holds 30; one with exactly 200 needs an empty third page to
    // find the end.
    for (int page = 1; page <= kMaxRepoPages; ++page) {
        const QByteArray query = providerhttp::query({{u"affiliation"_s, u"owner,collaborator,organization_member"_s},
                                                      {u"sort"_s, u"pushed"_s},
                                                      {u"per_page"_s, u"100"_s},
                                                      {u"page"_s, QString::number(page)}});
        providerhttp::Request request;
        request.url = ProviderRoots::join(root, "/user/repos?" + query);
        request.bearer = token;
        request.headers = githubHeaders();
        request.timeout = kGitHubTimeout;
        const providerhttp::Answer answer = co_await sendToGitHub(std::move(request));
        if (answer.status == 401) throw GitHubAPIError::of(GitHubAPIError::Kind::unauthorized);
        if (!answer.succeeded()) throw GitHubAPIError::http(answer.status);
        const RepoPage p = json::fromBytes<RepoPage>(answer.body);
        // Archived entries are filtered here and not in the codec, so they still count towards a
        // full page.
        for (const RepoNode& n : p.nodes)
            if (!n.info.isArchived) out << RepoInfo{n.info.fullName, n.info.isPrivate, false};
        // Odd entries count too: a full page means there may be another.
        if (p.count < 100) break;
    }
    co_return out;
}

// ---- reviews -----------------------------------------------------------------------------------

QCoro::Task<std::optional<QUrl>> GitHubAPI::submitReview(GitHubConnection connection, QString repo, qint64 number,
                                                         ReviewEvent event, std::optional<QString> body, Setup setup) {
    // A name from outside is checked before any token is asked for.
    if (!splitRepo(repo)) throw GitHubAPIError::of(GitHubAPIError::Kind::unreadable);
    GitHubAuth& tokens = githubTokens(setup.auth);
    const QUrl root = githubRoot(setup.root);
    const QString token = co_await tokens.accessToken(connection.id);
    bool refused = false;
    try {
        // The arguments are copied, not moved, because the second try needs them again.
        // GitHubReviewError isn't a GitHubAPIError, so a refused review skips the handler below
        // and isn't sent again.
        co_return co_await reviewWithToken(token, root, connection.login, repo, number, event, body);
    } catch (const GitHubAPIError& e) {
        if (e.kind() != GitHubAPIError::Kind::unauthorized) throw;
        refused = true;
    }
    Q_ASSERT(refused);
    const QString renewed = co_await tokens.refreshedAccessToken(connection.id);
    // The review is sent a second time only when the first was answered with 401.
    co_return co_await reviewWithToken(renewed, root, connection.login, repo, number, event, body);
}

QCoro::Task<std::optional<QUrl>> GitHubAPI::reviewWithToken(QString token, QUrl root, QString login, QString repo,
                                                            qint64 number, ReviewEvent event, std::optional<QString> body) {
    // Splits the name again because the path needs the owner and the repository separately.
    const std::optional<std::pair<QString, QString>> parts = splitRepo(repo);
    if (!parts) throw GitHubAPIError::of(GitHubAPIError::Kind::unreadable);
    // With repo "octo/app" and number 7 the path is /repos/octo/app/pulls/7/reviews.
    const QByteArray path = "/repos/" + providerhttp::segment(parts->first, "owner") + '/' +
                            providerhttp::segment(parts->second, "repository") + "/pulls/" +
                            QByteArray::number(number) + "/reviews";
    QJsonObject payload{{u"event"_s, wireValue(event)}};
    // An empty text is treated like a missing one: an approval without words sends just
    // {"event":"APPROVE"}.
    if (body && !body->isEmpty()) payload.insert(u"body"_s, *body);

    providerhttp::Request request;
    request.method = "POST";
    request.url = ProviderRoots::join(root, path);
    if (!request.url.isValid()) throw GitHubAPIError::of(GitHubAPIError::Kind::unreadable);
    request.bearer = token;
    request.headers = githubHeaders();
    request.json = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    request.timeout = kGitHubTimeout;
    const providerhttp::Answer answer = co_await sendToGitHub(std::move(request));
    // Must come before the general failure path, whose GitHubReviewError would not trigger the
    // token renewal.
    if (answer.status == 401) throw GitHubAPIError::of(GitHubAPIError::Kind::unauthorized);
    if (answer.succeeded()) {
        // GitHub has taken the review by now, so an unreadable body or link costs only the link.
        // An error here would report a submitted review as failed.
        std::optional<QString> link;
        try {
            link = json::fromBytes<ReviewNode>(answer.body).htmlURL;
        } catch (const json::DecodeError&) {
        }
        if (!link) co_return std::nullopt;
        const QUrl url(*link, QUrl::StrictMode);
        // Strict parsing can still accept a relative address, which couldn't be opened on its own;
        // hence the scheme test.
        if (!url.isValid() || url.scheme().isEmpty()) co_return std::nullopt;
        co_return url;
    }
    const QStringList why = reasons(answer.body);
    DebugLog::log(u"github: review on "_s + repo + u'#' + QString::number(number) + u" answered "_s +
                  QString::number(answer.status) + u": "_s + why.join(u"; "_s));
    // A remaining count of "0" lets message() tell a 403 for a spent limit from one for missing
    // permission.
    throw GitHubReviewError(answer.status, why, login, repo, answer.header("X-RateLimit-Remaining") == "0");
}
