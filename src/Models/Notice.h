#pragma once

// One entry of the in-app notices centre.

#include "Models/JsonCodec.h"
#include "Models/QmlValue.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QtQmlIntegration/qqmlintegration.h>

#include <array>
#include <cstddef>
#include <optional>

struct Notice {
    Q_GADGET
    QML_VALUE_TYPE(notice)
    Q_PROPERTY(QString id READ qmlId CONSTANT)
    // "morning", "eod", "invite", "newTask" or "reauth".
    Q_PROPERTY(QString kind READ qmlKind CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString body MEMBER body CONSTANT)
    Q_PROPERTY(QDateTime date MEMBER date CONSTANT)
    Q_PROPERTY(QVariant eventID READ qmlEventID CONSTANT)
    Q_PROPERTY(QVariant taskID READ qmlTaskID CONSTANT)
    Q_PROPERTY(QVariant reauthID READ qmlReauthID CONSTANT)
    Q_PROPERTY(bool isRead MEMBER isRead CONSTANT)
    Q_PROPERTY(QVariant source READ qmlSource CONSTANT)
    Q_PROPERTY(QVariant isMention READ qmlIsMention CONSTANT)

public:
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
        return std::array{json::Raw<Kind>{Kind::morning, "morning"}, json::Raw<Kind>{Kind::eod, "eod"},
                          json::Raw<Kind>{Kind::invite, "invite"}, json::Raw<Kind>{Kind::newTask, "newTask"},
                          json::Raw<Kind>{Kind::reauth, "reauth"}};
    }

    // A new notice gets a fresh id; whoever posts it dates it from the store's clock.
    QUuid id = QUuid::createUuid();
    Kind kind = Kind::morning;
    QString title;
    QString body;
    QDateTime date;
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

private:
    QString qmlId() const { return qmlvalue::id(id); }
    QString qmlKind() const { return json::rawValue(kind); }
    QVariant qmlEventID() const { return qmlvalue::optional(eventID); }
    QVariant qmlTaskID() const { return qmlvalue::optional(taskID); }
    QVariant qmlReauthID() const { return qmlvalue::optional(reauthID); }
    QVariant qmlSource() const { return qmlvalue::optional(source); }
    QVariant qmlIsMention() const { return qmlvalue::optional(isMention); }
};

inline size_t qHash(Notice::Kind kind, size_t seed = 0) { return qHash(int(kind), seed); }
size_t qHash(const Notice& notice, size_t seed = 0);
