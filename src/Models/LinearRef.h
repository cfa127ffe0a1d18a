#pragma once

#include "Models/JsonCodec.h"
#include "Models/LinearLabel.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The Linear issue a task mirrors.
struct LinearRef {
    QString issueId;
    QString identifier;  // the issue's human key as Linear shows it
    QUrl url;
    QString teamId;
    QString stateName;
    QList<LinearLabel> labels;
    qint64 priority = 0;  // as delivered
    std::optional<QString> connectionID;

    bool operator==(const LinearRef&) const = default;

    static LinearRef decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const LinearRef& ref, size_t seed = 0);
