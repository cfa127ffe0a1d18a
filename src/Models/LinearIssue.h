#pragma once

#include "Models/JsonCodec.h"
#include "Models/LinearLabel.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <optional>

// One Linear issue as the server mirrors it into the change feed. Read
// leniently: only "id", "identifier", "title" and "url" are required.
struct LinearIssue {
    // Linear's id of the issue; the record's identity.
    QString id;
    // The human-readable identifier ("ENG-42").
    QString identifier;
    QString title;
    std::optional<QString> description;
    QUrl url;
    qint64 priority = 0;
    // Midnight starting the due day, in the time zone current when it was read.
    std::optional<QDateTime> dueDate;
    QString stateName;
    QString stateType;
    QString teamId;
    QList<LinearLabel> labels;
    QDateTime updatedAt;

    bool operator==(const LinearIssue&) const = default;

    static LinearIssue decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const LinearIssue& issue, size_t seed = 0);
