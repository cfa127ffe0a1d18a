#pragma once

// A timed item of a day column (an event or a scheduled task), its placement
// in the column by the overlap layout, the orders that lists of blocks are
// kept in, and the live state of a card whose bottom edge is being dragged.

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <variant>

struct GridBlock {
    Q_GADGET
    QML_VALUE_TYPE(gridBlock)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(bool isEvent READ isEvent CONSTANT)
    Q_PROPERTY(QVariant event READ qmlEvent CONSTANT)
    Q_PROPERTY(QVariant task READ qmlTask CONSTANT)
    Q_PROPERTY(QDateTime start READ start CONSTANT)
    Q_PROPERTY(QDateTime end READ end CONSTANT)

public:
    // The case order is the case index used in hashing.
    std::variant<CalendarEvent, TaskItem> payload;

    GridBlock() = default;
    explicit GridBlock(CalendarEvent event) : payload(std::move(event)) {}
    explicit GridBlock(TaskItem task) : payload(std::move(task)) {}

    bool isEvent() const { return payload.index() == 0; }
    const CalendarEvent* event() const { return std::get_if<CalendarEvent>(&payload); }
    const TaskItem* task() const { return std::get_if<TaskItem>(&payload); }

    // "e:" and the event key, or "t:" and the task's upper-case UUID.
    QString id() const;
    // The task's scheduled start, or the distant past without one.
    QDateTime start() const;
    // At least 15 minutes after an event's start; a task's start plus its length.
    QDateTime end() const;

    // The earliest date a block can have: a task without a start sits there.
    static QDateTime distantPast();

    bool operator==(const GridBlock&) const = default;

private:
    QVariant qmlEvent() const;
    QVariant qmlTask() const;
};

size_t qHash(const GridBlock& block, size_t seed = 0);

// A block placed by layoutBlocks: its horizontal band as fractions of the
// column's width and how deep it sits inside longer blocks.
struct PositionedBlock {
    Q_GADGET
    QML_VALUE_TYPE(positionedBlock)
    Q_PROPERTY(GridBlock block MEMBER block CONSTANT)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(double lead MEMBER lead CONSTANT)
    Q_PROPERTY(double span MEMBER span CONSTANT)
    Q_PROPERTY(int depth MEMBER depth CONSTANT)
    Q_PROPERTY(bool atParentTop MEMBER atParentTop CONSTANT)

public:
    GridBlock block;
    double lead = 0;
    double span = 1;
    int depth = 0;
    // Nested, and starting less than the minimum duration after its parent.
    bool atParentTop = false;

    QString id() const { return block.id(); }
    bool operator==(const PositionedBlock&) const = default;
};

// Lays out one day column. `minDuration` (seconds) is the time the smallest
// drawn card stands for. Blocks of two hours or more hold the blocks they
// contain (30 minutes shorter at least) as nested children; overlapping
// siblings share their band in columns. The result holds every block once,
// shallower before deeper and longer before shorter; input order settles ties.
// O(n log n) in the number of blocks.
QList<PositionedBlock> layoutBlocks(const QList<GridBlock>& blocks, double minDuration);

namespace gridorder {

// The later of the block's end and its start plus `minDuration`.
QDateTime drawnEnd(const GridBlock& block, double minDuration);
// Seconds from the start to the drawn end.
double drawnDuration(const GridBlock& block, double minDuration);

// Siblings before the layout packs them: earlier start first, then the later drawn end.
bool placementBefore(const GridBlock& a, const GridBlock& b, double minDuration);
// The layout's result (and the day column's stacking): shallower first, then the longer drawn block.
bool resultBefore(const PositionedBlock& a, const PositionedBlock& b, double minDuration);
// A month cell's rows: all-day first, then by start.
bool monthCellBefore(const GridBlock& a, const GridBlock& b);
// Stable sorts by those orders.
void sortForPlacement(QList<GridBlock>& blocks, double minDuration);
void sortForMonthCell(QList<GridBlock>& blocks);
// Blocks by id; of two with one id the first is kept.
QHash<QString, GridBlock> indexById(const QList<GridBlock>& blocks);

}  // namespace gridorder

// A card whose bottom edge is being dragged: its block id, the proposed end on
// the quarter-hour grid, and the edge's live y while the pointer holds it.
struct BlockResize {
    QString id;
    QDateTime end;
    std::optional<double> edgeY;

    bool operator==(const BlockResize&) const = default;
};
