/*
 * Lists a user's repositories and submits pull request reviews through GitHub's REST API. Each
 * public call gets an access token from GitHubAuth and passes it to a helper that builds the
 * requests, sends them and turns bad answers into exceptions. If the helper reports a 401, the
 * token is refreshed and the helper runs once more from the beginning; a second 401 goes to the
 * caller.
 */
#include "Services/GitHub/GitHubAPI.h"

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Providers/ProviderHttp.h"
#include "Support/AppInfo.h"
#include "Support/DebugLog.h"
#include "Support/ProviderRoots.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::milliseconds kGitHubTimeout{30'000};

// A request for which no usable address can be made is GitHub's own "unreadable".
QCoro::Task<providerhttp::Answer> sendToGitHub(providerhttp::Request request) {
    try {
        // Awaiting inside the try block makes the exception surface here, where it can be caught.
        co_return co_await providerhttp::send(std::move(request));
    } catch (const RequestAddressError&) {
    }
    // Reached only after the catch above, since a successful send has already returned.
    throw GitHubAPIError::of(GitHubAPIError::Kind::unreadable);
}

QList<QPair<QByteArray, QByteArray>> githubHeaders() {
    const QString site = AppInfo::value(AppInfo::kWebsiteURL).value_or(u"https://plenwick.app"_s).trimmed();
    return {{"Accept", "application/vnd.github+json"},
            {"X-GitHub-Api-Version", "2022-11-28"},
            {"User-Agent", (u"Plenwick ("_s + site + u')').toUtf8()}};
}

QUrl githubRoot(const QUrl& given) {
    return given.isEmpty() ? ProviderRoots::root(ProviderRoots::Service::github) : given;
}

// A null pointer selects the shared token store. One passed in through Setup has to live until the
// coroutine ends, because only its address is kept.
GitHubAuth& githubTokens(GitHubAuth* auth) { return auth ? *auth : GitHubAuth::shared(); }

}  // namespace

// ---- repositories ------------------------------------------------------------------------------

QCoro::Task<QList<GitHubAPI::RepoInfo>> GitHubAPI::repos(GitHubConnection connection, Setup setup) {
    GitHubAuth& tokens = githubTokens(setup.auth);
    const QUrl root = githubRoot(setup.root);
    const QString token = co_await tokens.accessToken(connection.id);
    bool refused = false;
    try {
        co_return co_await reposWithToken(token, root);
    } catch (const GitHubAPIError& e) {
        if (e.kind() != GitHubAPIError::Kind::unauthorized) throw;
        // C++ doesn't allow co_await inside a catch handler, so the handler only notes the refusal
        // and the refresh follows below it. Other kinds of error are passed on and cause no second
        // attempt.
        refused = true;
    }
    Q_ASSERT(refused);
    const QString renewed = co_await tokens.refreshedAccessToken(connection.id);
    co_return co_await reposWithToken(renewed, root);
}

QCoro::Task<QList<GitHubAPI::RepoInfo>> GitHubAPI::reposWithToken(QString token, QUrl root) {
    // The list belongs to one attempt. If page 3 answers 401, the pages already read are dropped
    // and the retry begins at page 1, so they don't appear twice.
    QList<RepoInfo> out;
    // With 250 entries the loop reads pages of 100, 100 and 50 and stops. With exactly 200 it
    // needs a third, empty page to learn that it is done. Whatever lies beyond kMaxRepoPages is
    // left out without an error.
    for (int page = 1; page <= kMaxRepoPages; ++page) {
        // The page size asked for here and the 100 in the test that ends the loop must change
        // together, or the loop stops too early or asks for more than it needs.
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
        // A 401 gets a kind of its own, ahead of the general HTTP error, because repos() looks for
        // it to decide on the refresh.
        if (answer.status == 401) throw GitHubAPIError::of(GitHubAPIError::Kind::unauthorized);
        if (!answer.succeeded()) throw GitHubAPIError::http(answer.status);
        const ReposPage p = reposPage(answer.body);
        out += p.repos;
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
        co_return co_await reviewWithToken(token, root, connection.login, repo, number, event, body);
    } catch (const GitHubAPIError& e) {
        if (e.kind() != GitHubAPIError::Kind::unauthorized) throw;
        // Repeating the POST doesn't file the review twice, since a request answered with 401 was
        // not carried out.
        refused = true;
    }
    Q_ASSERT(refused);
    const QString renewed = co_await tokens.refreshedAccessToken(connection.id);
    co_return co_await reviewWithToken(renewed, root, connection.login, repo, number, event, body);
}

QCoro::Task<std::optional<QUrl>> GitHubAPI::reviewWithToken(QString token, QUrl root, QString login, QString repo,
                                                            qint64 number, ReviewEvent event,
                                                            std::optional<QString> body) {
    const std::optional<std::pair<QString, QString>> parts = splitRepo(repo);
    if (!parts) throw GitHubAPIError::of(GitHubAPIError::Kind::unreadable);
    // Owner `octo`, repository `demo` and number 7 give /repos/octo/demo/pulls/7/reviews. The two
    // names are encoded separately, so the slashes between the parts are put in here.
    const QByteArray path = "/repos/" + providerhttp::segment(parts->first, "owner") + '/' +
                            providerhttp::segment(parts->second, "repository") + "/pulls/" +
                            QByteArray::number(number) + "/reviews";
    QJsonObject payload{{u"event"_s, wireValue(event)}};
    // A missing body and an empty one are sent alike, without the key.
    if (body && !body->isEmpty()) payload.insert(u"body"_s, *body);

    providerhttp::Request request;
    request.method = "POST";
    request.url = ProviderRoots::join(root, path);
    // Checked before the token is put into the request.
    if (!request.url.isValid()) throw GitHubAPIError::of(GitHubAPIError::Kind::unreadable);
    request.bearer = token;
    request.headers = githubHeaders();
    request.json = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    request.timeout = kGitHubTimeout;
    const providerhttp::Answer answer = co_await sendToGitHub(std::move(request));
    if (answer.status == 401) throw GitHubAPIError::of(GitHubAPIError::Kind::unauthorized);
    if (answer.succeeded()) co_return reviewLink(answer.body);
    // The reasons GitHub gives go both to the log and into the exception, so the caller can show
    // them.
    const QStringList why = reasons(answer.body);
    DebugLog::log(u"github: review on "_s + repo + u'#' + QString::number(number) + u" answered "_s +
                  QString::number(answer.status) + u": "_s + why.join(u"; "_s));
    // GitHub counts the requests still allowed in this header. A value of 0 tells a refusal for
    // too many requests from one for lack of rights, which can carry the same status.
    throw GitHubReviewError(answer.status, why, login, repo, answer.header("X-RateLimit-Remaining") == "0");
}
