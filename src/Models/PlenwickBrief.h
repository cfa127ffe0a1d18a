#pragma once

// The assistant's written picture of one day. Read tolerantly: a bad field
// never costs the rest of the brief.

#include "Models/PlenwickWire.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct PlenwickBrief {
    struct Stats {
        qint64 meetingMinutes = 0;
        qint64 focusMinutes = 0;
        qint64 taskCount = 0;
        bool operator==(const Stats&) const = default;
    };

    struct Segment {
        QDateTime start;
        QDateTime end;
        QString kind = QStringLiteral("free");
        QString color = QStringLiteral("grid");
        bool operator==(const Segment&) const = default;
    };

    QString date;
    std::optional<QDateTime> generatedAt;
    QString headline;
    QString summary;
    Stats stats;
    QList<Segment> segments;
    QMap<QString, QString> eventNotes;

    bool operator==(const PlenwickBrief&) const = default;

    // Fails only when the value is no object.
    static PlenwickBrief decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};
