#pragma once

#include "Models/JsonCodec.h"
#include "Models/LinearLabel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <optional>

// One GitHub issue or pull request as the server mirrors it for a connected
// account. Read leniently: only "id", "title" and "url" are required.
struct GitHubItem {
    QString id;
    qint64 number = 0;
    QString title;
    std::optional<QString> body;
    QUrl url;
    // The repository's full name, "owner/name".
    QString repo;
    // "pull" for a pull request; anything else is an issue.
    QString kind = QStringLiteral("issue");
    // "closed" once done.
    QString state = QStringLiteral("open");
    bool isDraft = false;
    bool merged = false;
    QString authorLogin;
    // Why the item is the user's business ("assigned", "review_requested", …).
    QStringList reasons;
    QList<LinearLabel> labels;
    QDateTime updatedAt;

    bool operator==(const GitHubItem&) const = default;

    static GitHubItem decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const GitHubItem& item, size_t seed = 0);
