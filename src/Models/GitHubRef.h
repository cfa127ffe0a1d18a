#pragma once

#include "Models/JsonCodec.h"

#include <QList>
#include <QString>
#include <QUrl>

// The GitHub issue or pull request a task mirrors.
struct GitHubRef {
    QString itemId;
    qint64 number = 0;
    QString repo;  // as the feed delivers it, parts separated by "/"
    QString kind;  // "pull" marks a pull request; anything else is an issue
    QUrl url;
    QString state;
    QList<QString> reasons;  // GitHub notification reasons
    QString connectionID;

    bool operator==(const GitHubRef&) const = default;

    // Why the item reached the user, for display.
    QString reasonText() const;
    // Short reference such as "widgets#42" for the repository "acme/widgets".
    static QString identifier(const QString& repo, qint64 number);

    static GitHubRef decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const GitHubRef& ref, size_t seed = 0);
