#pragma once

// The one controller of in-window drags of events and tasks over the calendar:
// the drag source announces the item, the day columns report the pointer and
// the drop, the trash takes what is dropped on it. It keeps the store's drag
// state (dragged item, grab offset, drop preview) and calls the store's move,
// schedule, cancel and delete operations. It also keeps the table of events
// just dropped, from which a card draws its landing look.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <chrono>
#include <optional>

class QJSEngine;
class QQmlEngine;

class AppStore;

// What a drop on the trash did.
struct TrashDrop {
    Q_GADGET
    QML_VALUE_TYPE(trashDrop)
    Q_PROPERTY(bool taken MEMBER taken CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    // Anything was dragged.
    bool taken = false;
    // The confirmation to show, empty when the store has more to ask or refused.
    QString text;

    bool operator==(const TrashDrop&) const = default;
};

class DragController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The pointer of the drag in progress, in window coordinates (set by the drag layer).
    Q_PROPERTY(QPointF pointer READ pointer WRITE setPointer NOTIFY pointerChanged)
    // A drop target laid over the grid (the trash) holds the pointer: the columns
    // under it let go of the drag, and a release drops on that target.
    Q_PROPERTY(bool overTrash READ overTrash WRITE setOverTrash NOTIFY overTrashChanged)
    // The ids of the events dropped on the grid less than a second ago.
    Q_PROPERTY(QStringList landedEvents READ landedEvents NOTIFY landedEventsChanged)

public:
    // How long after the pointer is released a drag that no target took is cleared.
    static constexpr int kAbandonMs = 350;
    // How long a dropped event counts as just landed.
    static constexpr qint64 kLandingMs = 1000;

    explicit DragController(AppStore& store, QObject* parent = nullptr);
    static DragController* create(QQmlEngine* engine, QJSEngine* script);

    // The user organises the event, may write its calendar, and it is timed.
    // `calendar` is the event's gCalendar, or undefined while it is not known.
    Q_INVOKABLE bool canDrag(const QVariant& event, const QVariant& calendar) const;
    bool canDrag(const CalendarEvent& event) const;
    static bool canDrag(const CalendarEvent& event, const std::optional<GCalendar>& calendar);

    // A drag source lifted an item: the store holds it, with no preview and no grab offset yet.
    Q_INVOKABLE void beginEventDrag(const QVariant& event);
    Q_INVOKABLE void beginTaskDrag(const QVariant& task);
    // The pointer is at y (points from midnight) over the column of `day`.
    Q_INVOKABLE void dragOver(const QDateTime& day, double y, double hourHeight);
    // The pointer left the column of `day`: its preview goes, another column's stays.
    Q_INVOKABLE void dragExit(const QDateTime& day);
    // Dropped over the column of `day`: moves the event or schedules the task there.
    Q_INVOKABLE bool drop(const QDateTime& day, double y, double hourHeight);
    // The drag source let go; a drag no target took is cleared a moment later.
    Q_INVOKABLE void release();

    // Dropped on the trash: cancels the event or deletes the task.
    Q_INVOKABLE TrashDrop dropOnTrash();

    QPointF pointer() const { return m_pointer; }
    void setPointer(const QPointF& pointer);
    bool overTrash() const { return m_overTrash; }
    void setOverTrash(bool over);
    // The drag layer's release over the trash: the trash takes the drop.
    Q_INVOKABLE void releaseOverTrash() { emit trashDropRequested(); }

    // The event was dropped on the grid less than a second ago (on the store's clock).
    Q_INVOKABLE bool justLanded(const QString& eventId) const;
    QStringList landedEvents() const;
    void recordLanding(const QString& eventId);

signals:
    void landed(const QString& eventId);
    void landedEventsChanged();
    void pointerChanged();
    void overTrashChanged();
    void trashDropRequested();

private:
    AppStore& m_store;
    // When each event was last dropped, in the store clock's elapsed time.
    QHash<QString, std::chrono::milliseconds> m_landings;
    QPointF m_pointer;
    bool m_overTrash = false;
};
