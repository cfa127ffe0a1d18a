#pragma once

// One change the assistant proposes or asks this machine to carry out. Read
// tolerantly: apart from "id" every field has a default, and kinds, statuses
// and scopes this client does not know map to fixed cases.

#include "Models/PlenwickWire.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <array>
#include <optional>

// QML reads an action as a value of this type and hands it back to the
// store's operations as it was drawn; kind, status and scope as their wire texts.
struct PlenwickAction {
    Q_GADGET
    QML_VALUE_TYPE(plenwickAction)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString kind READ qmlKind CONSTANT)
    Q_PROPERTY(QString status READ qmlStatus CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    // The payload as its JSON object.
    Q_PROPERTY(QVariant payload READ qmlPayload CONSTANT)

public:
    enum class Kind {
        holdTime,
        createTask,
        scheduleTask,
        moveEvent,
        createEvent,
        rsvp,
        replySlack,
        updateLinearIssue,
        createLinearIssue,
        reviewGitHubPR,
        completeTask,
        deleteTask,
        updateTask,
        updateEvent,
        deleteEvent,
        unknown,
    };
    enum class Scope { own, shared };
    // `unknown`: a status text this version does not know; never carried out.
    enum class Status { pending, proposed, applied, accepted, declined, undone, failed, unknown };

    struct SlackRecipient {
        QString userId;
        QString name;
        std::optional<QTimeZone> timeZone;

        // The first space-separated word of the name; the name itself when it has none.
        QString firstName() const;
        bool operator==(const SlackRecipient&) const = default;
    };

    struct Span {
        QDateTime start;
        QDateTime end;
        bool operator==(const Span&) const = default;
    };

    struct Link {
        QString title;
        std::optional<QUrl> url;
        bool operator==(const Link&) const = default;
    };

    QString id;
    std::optional<QString> handle;
    Kind kind = Kind::unknown;
    PlenwickJSON payload = PlenwickJSON::Object{};
    Scope scope = Scope::shared;
    Status status = Status::pending;
    QString summary;
    std::optional<QString> detail;
    std::optional<QString> threadId;
    std::optional<QString> triageItemId;
    std::optional<QDateTime> createdAt;
    std::optional<QString> error;
    std::optional<bool> pendingUndo;
    std::optional<PlenwickJSON> result;

    bool operator==(const PlenwickAction&) const = default;

    // Fails only when the value is no object or "id" is not a text.
    static PlenwickAction decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;

    // The time block the payload describes: "start" plus "end" or "durationMinutes".
    std::optional<Span> span() const;
    QString blockTitle() const;
    bool isWorkTime() const;
    QString acceptLabel() const;
    bool isLive() const { return status == Status::applied || status == Status::accepted; }
    // Whether an undo may be offered at `now`.
    bool isUndoable(const QDateTime& now) const;
    QList<SlackRecipient> slackRecipients() const;
    // The created issue's identifier ("title") and link.
    std::optional<Link> createdLinearIssue() const;
    std::optional<Link> sentGitHubReview() const;

    static QString wireText(Kind kind);
    static QString wireText(Status status);
    static QString wireText(Scope scope);
    static std::optional<Status> statusFromWire(QStringView text);

private:
    QString qmlKind() const { return wireText(kind); }
    QString qmlStatus() const { return wireText(status); }
    QVariant qmlPayload() const { return payload.anyValue(); }
};

constexpr auto jsonRawValues(PlenwickAction::Kind) {
    using K = PlenwickAction::Kind;
    return std::array{
        json::Raw<K>{K::holdTime, "hold_time"},
        json::Raw<K>{K::createTask, "create_task"},
        json::Raw<K>{K::scheduleTask, "schedule_task"},
        json::Raw<K>{K::moveEvent, "move_event"},
        json::Raw<K>{K::createEvent, "create_event"},
        json::Raw<K>{K::rsvp, "rsvp"},
        json::Raw<K>{K::replySlack, "reply_slack"},
        json::Raw<K>{K::updateLinearIssue, "update_linear_issue"},
        json::Raw<K>{K::createLinearIssue, "create_linear_issue"},
        json::Raw<K>{K::reviewGitHubPR, "review_github_pr"},
        json::Raw<K>{K::completeTask, "complete_task"},
        json::Raw<K>{K::deleteTask, "delete_task"},
        json::Raw<K>{K::updateTask, "update_task"},
        json::Raw<K>{K::updateEvent, "update_event"},
        json::Raw<K>{K::deleteEvent, "delete_event"},
        json::Raw<K>{K::unknown, "unknown"},
    };
}

constexpr auto jsonRawValues(PlenwickAction::Status) {
    using S = PlenwickAction::Status;
    return std::array{
        json::Raw<S>{S::pending, "pending"},   json::Raw<S>{S::proposed, "proposed"},
        json::Raw<S>{S::applied, "applied"},   json::Raw<S>{S::accepted, "accepted"},
        json::Raw<S>{S::declined, "declined"}, json::Raw<S>{S::undone, "undone"},
        json::Raw<S>{S::failed, "failed"},     json::Raw<S>{S::unknown, "unknown"},
    };
}

constexpr auto jsonRawValues(PlenwickAction::Scope) {
    using S = PlenwickAction::Scope;
    return std::array{json::Raw<S>{S::own, "own"}, json::Raw<S>{S::shared, "shared"}};
}
