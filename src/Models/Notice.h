#pragma once

// One entry of the in-app notices centre.

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <array>
#include <cstddef>
#include <optional>

struct Notice {
    enum class Kind {
        // The morning brief.
        morning,
        // The end-of-day summary.
        eod,
        invite,
        // A task that arrived from a work tool.
        newTask,
        // An account or workspace that needs connecting again.
        reauth,
    };
    friend constexpr auto jsonRawValues(Kind) {
        return std::array{json::Raw{Kind::morning, "morning"}, json::Raw{Kind::eod, "eod"},
                          json::Raw{Kind::invite, "invite"}, json::Raw{Kind::newTask, "newTask"},
                          json::Raw{Kind::reauth, "reauth"}};
    }

    // A new notice gets a fresh id and the current time unless they are given.
    QUuid id = QUuid::createUuid();
    Kind kind = Kind::morning;
    QString title;
    QString body;
    QDateTime date = QDateTime::currentDateTimeUtc();
    // The CalendarEvent::id it refers to (invitations).
    std::optional<QString> eventID;
    // The task it refers to (new tasks).
    std::optional<QUuid> taskID;
    // The ReauthNeed id of what must be connected again.
    std::optional<QString> reauthID;
    bool isRead = false;
    // The work tool a new task came from: "linear", "slack", "github" or "fireflies".
    std::optional<QString> source;
    // Absent when the creator did not say.
    std::optional<bool> isMention;

    bool operator==(const Notice&) const = default;

    static Notice decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

inline size_t qHash(Notice::Kind kind, size_t seed = 0) { return qHash(int(kind), seed); }
size_t qHash(const Notice& notice, size_t seed = 0);
