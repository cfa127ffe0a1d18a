#pragma once

#include "Models/GitHubConnection.h"
#include "Support/ServiceError.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class GitHubAuth;

// A review GitHub refused. message() says why in the user's words.
class GitHubReviewError : public ServiceError {
public:
    GitHubReviewError(int status, QStringList reasons, QString login, QString repo, bool rateLimited);

    int status() const { return m_status; }
    const QStringList& reasons() const { return m_reasons; }
    const QString& login() const { return m_login; }
    const QString& repo() const { return m_repo; }
    bool rateLimited() const { return m_rateLimited; }
    QString message() const override;

private:
    int m_status;
    QStringList m_reasons;
    QString m_login;
    QString m_repo;
    bool m_rateLimited;
};

class GitHubAPIError : public ServiceError {
public:
    enum class Kind { http, unauthorized, unreadable };

    static GitHubAPIError http(int status);
    static GitHubAPIError of(Kind kind);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    QString message() const override;

private:
    GitHubAPIError(Kind kind, int status);
    Kind m_kind;
    int m_status;
};

// Where GitHubAPI's calls go and whose tokens they carry; every field defaults to the program's own.
struct GitHubAPISetup {
    // Null: GitHubAuth::shared().
    GitHubAuth* auth = nullptr;
    // Empty: the configured GitHub API root.
    QUrl root{};
};

// The program's direct calls to GitHub's REST API for one connected account:
// the repositories it can subscribe to, and a pull-request review. Tokens come
// from the GitHub sign-in for each call; a 401 renews the token once and
// repeats the request once. Time-out 30 s.
class GitHubAPI {
public:
    struct RepoInfo {
        QString fullName;
        bool isPrivate = false;
        bool isArchived = false;
        bool operator==(const RepoInfo&) const = default;
    };
    enum class ReviewEvent { approve, requestChanges, comment };

    static constexpr int kMaxRepoPages = 5;

    using Setup = GitHubAPISetup;

    // The account's repositories that are not archived, most recently pushed
    // first, from at most five pages of 100.
    static QCoro::Task<QList<RepoInfo>> repos(GitHubConnection connection, Setup setup = {});
    // Submits one review; the review's page when GitHub gives one. `repo` is
    // "owner/name", each part of letters, digits, "_", "." and "-" and neither
    // "." nor ".."; anything else fails as unreadable before any request.
    static QCoro::Task<std::optional<QUrl>> submitReview(GitHubConnection connection, QString repo, qint64 number,
                                                         ReviewEvent event, std::optional<QString> body,
                                                         Setup setup = {});

    // The wire word of a verdict ("APPROVE", "REQUEST_CHANGES", "COMMENT").
    static QString wireValue(ReviewEvent event);
    // The reasons of an error body: its "message", then each error item's text
    // (a bare string, or an object's "message"); items without text add none.
    static QStringList reasons(const QByteArray& body);
    // The repository's owner and name, when `repo` is a usable "owner/name".
    static std::optional<std::pair<QString, QString>> splitRepo(const QString& repo);

    // One page of the repository listing: the entries that read and are not
    // archived, and how many entries came. Throws json::DecodeError for a body
    // that is no list.
    struct ReposPage {
        QList<RepoInfo> repos;
        qsizetype count = 0;
    };
    static ReposPage reposPage(const QByteArray& body);
    // A submitted review's page, when the body names a usable one.
    static std::optional<QUrl> reviewLink(const QByteArray& body);

private:
    static QCoro::Task<QList<RepoInfo>> reposWithToken(QString token, QUrl root);
    static QCoro::Task<std::optional<QUrl>> reviewWithToken(QString token, QUrl root, QString login, QString repo,
                                                            qint64 number, ReviewEvent event,
                                                            std::optional<QString> body);
};
