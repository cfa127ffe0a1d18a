// GitHubAPI: GitHub's answers as values and the client's errors, apart from
// the requests (the fuzz target builds these alone).
#include "Services/GitHub/GitHubAPI.h"

#include "Services/Providers/WorkToolJson.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

struct RepoNode {
    GitHubAPI::RepoInfo info;
    // Only full_name is required: without it the entry throws and the page codec skips it. The
    // flags fall back to false.
    static RepoNode decode(json::ObjectReader& r) {
        return {{r.required<QString>("full_name"_L1), r.value<bool>("private"_L1, false),
                 r.value<bool>("archived"_L1, false)}};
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
        // Stands outside the loop's handler, so a body that is no list fails as a whole and
        // doesn't pass for an empty page.
        requireArray(v, d);
        RepoPage page;
        for (const Value element : v.elements()) {
            // Counts before decoding, so entries that fail are included: 100 entries with 2
            // unreadable give count 100 and 98 nodes.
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
    // An item of another shape, such as a number or an object without a string message, gives no
    // text and doesn't fail the whole error body.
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

}  // namespace

// ---- errors ------------------------------------------------------------------------------------

GitHubReviewError::GitHubReviewError(int status, QStringList reasons, QString login, QString repo, bool rateLimited)
    : m_status(status),
      m_reasons(std::move(reasons)),
      m_login(std::move(login)),
      m_repo(std::move(repo)),
      m_rateLimited(rateLimited) {
    // Runs in the body because message() reads the fields, which are set by then.
    setWhatFromMessage();
}

QString GitHubReviewError::message() const {
    // Lower case makes the two searches below ignore capitals. They come before the status checks
    // because the reason is more exact than the code: a 422 that mentions a draft gets the draft
    // text.
    const QString joined = m_reasons.join(u' ').toLower();
    if (joined.contains("own pull request"_L1))
        return u"GitHub doesn't let you approve or request changes on your own pull request."_s;
    if (joined.contains("draft"_L1))
        return u"That pull request is a draft. GitHub won't take an approval until it's ready for review."_s;
    if (m_status == 422) {
        // Takes the first reason that isn't just the status phrase. With "Unprocessable Entity"
        // and "Body is too long", the user sees the second.
        for (const QString& reason : m_reasons)
            if (reason != "Unprocessable Entity"_L1) return u"GitHub refused the review: "_s + reason;
        return u"GitHub refused the review."_s;
    }
    if (m_status == 404)
        return u"GitHub can't find that pull request, or @"_s + m_login + u" can't see "_s + m_repo + u'.';
    // Must stay ahead of the plain 403 case, which would put a spent limit down to missing
    // permission.
    if (m_status == 403 && m_rateLimited) return u"GitHub's rate limit is spent for now. Try again in a few minutes."_s;
    if (m_status == 403)
        return u"@"_s + m_login + u" doesn't have permission to review pull requests in "_s + m_repo + u'.';
    return u"GitHub answered "_s + QString::number(m_status) + u'.';
}

GitHubAPIError::GitHubAPIError(Kind kind, int status) : m_kind(kind), m_status(status) { setWhatFromMessage(); }
GitHubAPIError GitHubAPIError::http(int status) { return GitHubAPIError(Kind::http, status); }
// Status is 0 here, since message() prints a number for the http kind alone.
GitHubAPIError GitHubAPIError::of(Kind kind) { return GitHubAPIError(kind, 0); }

QString GitHubAPIError::message() const {
    switch (m_kind) {
    case Kind::http: return u"GitHub answered "_s + QString::number(m_status) + u'.';
    case Kind::unauthorized: return u"GitHub rejected the token."_s;
    case Kind::unreadable: break;
    }
    return u"GitHub sent something unreadable."_s;
}

// ---- helpers -----------------------------------------------------------------------------------

QString GitHubAPI::wireValue(ReviewEvent event) {
    // The comment verdict leaves the switch for the last return, so a value outside the enum would
    // also go out as "COMMENT", not as an approval.
    switch (event) {
    case ReviewEvent::approve: return u"APPROVE"_s;
    case ReviewEvent::requestChanges: return u"REQUEST_CHANGES"_s;
    case ReviewEvent::comment: break;
    }
    return u"COMMENT"_s;
}

QStringList GitHubAPI::reasons(const QByteArray& body) {
    QStringList out;
    // A body that can't be decoded, such as an HTML error page, gives an empty list; message()
    // then works from the status alone.
    try {
        const ErrorBody e = json::fromBytes<ErrorBody>(body);
        if (e.message) out << *e.message;
        for (const ErrorItem& item : e.errors)
            if (item.text) out << *item.text;
    } catch (const json::DecodeError&) {
    }
    return out;
}

std::optional<std::pair<QString, QString>> GitHubAPI::splitRepo(const QString& repo) {
    // The plus sign rejects an empty part, as in "owner/". The dots match the pattern, so "." and
    // ".." are refused by name below: in a URL path they are steps, not names.
    static const QRegularExpression part(u"^[A-Za-z0-9_.-]+$"_s);
    const QStringList parts = repo.split(u'/');
    if (parts.size() != 2) return std::nullopt;
    for (const QString& p : parts)
        if (!part.match(p).hasMatch() || p == "."_L1 || p == ".."_L1) return std::nullopt;
    return std::pair{parts[0], parts[1]};
}

// ---- answers -----------------------------------------------------------------------------------

GitHubAPI::ReposPage GitHubAPI::reposPage(const QByteArray& body) {
    // No handler here: the DecodeError for a body that is no list goes to the caller.
    const RepoPage p = json::fromBytes<RepoPage>(body);
    ReposPage out;
    out.count = p.count;
    // Archived entries are dropped after the count is taken, so a page of 100 with 10 archived
    // returns 90 repositories and count 100.
    for (const RepoNode& n : p.nodes)
        if (!n.info.isArchived) out.repos << RepoInfo{n.info.fullName, n.info.isPrivate, false};
    return out;
}

std::optional<QUrl> GitHubAPI::reviewLink(const QByteArray& body) {
    std::optional<QString> link;
    try {
        link = json::fromBytes<ReviewNode>(body).htmlURL;
    } catch (const json::DecodeError&) {
    }
    if (!link) return std::nullopt;
    const QUrl url(*link, QUrl::StrictMode);
    // A relative address such as "/o/r/pull/7" can be valid for QUrl, so the scheme is tested as
    // well.
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}
