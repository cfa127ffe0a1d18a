#pragma once

#include "Models/FirefliesRef.h"
#include "Models/JsonCodec.h"
#include "Models/PlenwickTriageSource.h"
#include "Models/QmlValue.h"
#include "Models/SharedOptional.h"
#include "Models/TaskSource.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QUuid>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class QMimeData;

// One task: typed by the user, made by the assistant, or mirrored from a work tool.
// Built in code it gets a fresh id; the operation that creates it stamps it from
// the store's clock (created()), and a task without a creation time cannot be
// saved. Read from JSON every missing key takes a default (see decode).
struct TaskItem {
    Q_GADGET
    QML_VALUE_TYPE(taskItem)
    Q_PROPERTY(QString id READ qmlId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)
    Q_PROPERTY(QVariant dueDate READ qmlDueDate CONSTANT)
    Q_PROPERTY(QVariant scheduledStart READ qmlScheduledStart CONSTANT)
    Q_PROPERTY(qint64 durationMinutes MEMBER durationMinutes CONSTANT)
    Q_PROPERTY(bool isCompleted MEMBER isCompleted CONSTANT)
    Q_PROPERTY(QVariant completedAt READ qmlCompletedAt CONSTANT)
    Q_PROPERTY(bool isSomeday MEMBER isSomeday CONSTANT)
    Q_PROPERTY(QVariant deletedAt READ qmlDeletedAt CONSTANT)
    // "local", "linear", "slack" or "github".
    Q_PROPERTY(QString source READ qmlSource CONSTANT)
    Q_PROPERTY(bool isLinear READ isLinear CONSTANT)
    Q_PROPERTY(bool isSlack READ isSlack CONSTANT)
    Q_PROPERTY(bool isGitHub READ isGitHub CONSTANT)
    Q_PROPERTY(double sortOrder MEMBER sortOrder CONSTANT)
    Q_PROPERTY(QDateTime updatedAt MEMBER updatedAt CONSTANT)
    Q_PROPERTY(QVariant blockCalendarKey READ qmlBlockCalendarKey CONSTANT)
    Q_PROPERTY(QVariant blockEventId READ qmlBlockEventId CONSTANT)
    Q_PROPERTY(QVariant blockOnCalendar READ qmlBlockOnCalendar CONSTANT)
    Q_PROPERTY(QVariant blockCalendarChoice READ qmlBlockCalendarChoice CONSTANT)
    Q_PROPERTY(QVariant work READ qmlWork CONSTANT)
    // The raw value of todaySource(), its name and reference; undefined when absent.
    Q_PROPERTY(QVariant todaySource READ qmlTodaySource CONSTANT)
    Q_PROPERTY(QVariant todaySourceName READ qmlTodaySourceName CONSTANT)
    Q_PROPERTY(QVariant todaySourceRef READ qmlTodaySourceRef CONSTANT)

public:
    QUuid id = QUuid::createUuid();
    QString title;
    QString notes;
    QDateTime createdAt;
    std::optional<QDateTime> dueDate;  // a deadline only for Linear tasks
    std::optional<QDateTime> scheduledStart;
    qint64 durationMinutes = 30;
    bool isCompleted = false;
    std::optional<QDateTime> completedAt;
    bool isSomeday = false;
    std::optional<QDateTime> deletedAt;  // set while in the trash
    TaskSource source;
    double sortOrder = 0;  // manual order key
    QDateTime updatedAt;
    // The task's time block as last written by the block reconciliation.
    SharedOptional<QString> blockCalendarKey;
    std::optional<QString> blockEventId;
    std::optional<QString> blockSignature;
    // The user's per-task block choices; absent means no choice made.
    std::optional<bool> blockOnCalendar;
    SharedOptional<QString> blockCalendarChoice;
    // Out of line: seldom set, and large.
    SharedOptional<FirefliesRef> fireflies;
    std::optional<QString> work;  // work-item key

    bool operator==(const TaskItem&) const = default;

    // A new task made at `at`: created and changed then, and ordered by that time.
    static TaskItem created(const QDateTime& at);

    std::optional<LinearRef> linear() const;
    bool isLinear() const { return source.kind() == TaskSource::Kind::linear; }
    bool isSlack() const { return source.kind() == TaskSource::Kind::slack; }
    bool isGitHub() const { return source.kind() == TaskSource::Kind::github; }
    bool isFireflies() const { return fireflies.has_value(); }
    // The due date of a Linear task; tasks of other sources have no deadline.
    std::optional<QDateTime> deadline() const;

    // The work tool the task came from, for the Today rows and the inbox tray:
    // its own source (Slack, Linear, GitHub) before a Fireflies action item it
    // also carries; none for a local task without one.
    std::optional<PlenwickTriageSource> todaySource() const;
    // "Slack", "Linear", "GitHub" or "Fireflies", with todaySource().
    std::optional<QString> todaySourceName() const;
    // A short reference: the Linear identifier, "repo#42", "#channel", or the
    // Fireflies transcript's title for a local task.
    std::optional<QString> todaySourceRef() const;
    // Open and with a deadline or planned start before the day of asOf began in that zone.
    bool isOverdue(const QDateTime& asOf, const QTimeZone& zone = QTimeZone::systemTimeZone()) const;

    // Drag and drop inside the program: the task's JSON with dates as seconds
    // since 2001-01-01 under the content type below.
    static constexpr const char* dragMimeType = "app.plenwick.mac.task";
    QByteArray dragPayload() const;
    // Throws json::DecodeError when the payload is not a task.
    static TaskItem fromDragPayload(const QByteArray& payload);
    void writeDragData(QMimeData& mime) const;
    // Absent when the data holds no readable task.
    static std::optional<TaskItem> fromDragData(const QMimeData& mime);

    static TaskItem decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;

private:
    QString qmlId() const { return qmlvalue::id(id); }
    QVariant qmlDueDate() const { return qmlvalue::optional(dueDate); }
    QVariant qmlScheduledStart() const { return qmlvalue::optional(scheduledStart); }
    QVariant qmlCompletedAt() const { return qmlvalue::optional(completedAt); }
    QVariant qmlDeletedAt() const { return qmlvalue::optional(deletedAt); }
    QString qmlSource() const;
    QVariant qmlBlockCalendarKey() const { return qmlvalue::optional(blockCalendarKey); }
    QVariant qmlBlockEventId() const { return qmlvalue::optional(blockEventId); }
    QVariant qmlBlockOnCalendar() const { return qmlvalue::optional(blockOnCalendar); }
    QVariant qmlBlockCalendarChoice() const { return qmlvalue::optional(blockCalendarChoice); }
    QVariant qmlWork() const { return qmlvalue::optional(work); }
    QVariant qmlTodaySource() const;
    QVariant qmlTodaySourceName() const { return qmlvalue::optional(todaySourceName()); }
    QVariant qmlTodaySourceRef() const { return qmlvalue::optional(todaySourceRef()); }
};

size_t qHash(const TaskItem& task, size_t seed = 0);
