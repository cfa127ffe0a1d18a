#pragma once

// One day column of the time grid as a list model keyed by block id: the day's
// timed events and scheduled tasks placed by the overlap layout, so a change of
// one event moves one card. It also carries the column's gestures (click,
// double click, sweep, resize) and tells the store what they decide.
//
// Roles: "key" (the block id) and "item", a dayColumnCard.

#include "DayAxis.h"
#include "DayColumnGestures.h"
#include "Models/PlenwickAction.h"
#include "Models/SlotPrompt.h"
#include "Store/AppStore.h"
#include "Support/KeyedListModel.h"
#include "Support/SoonOnce.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QtQmlIntegration/qqmlintegration.h>

// One card of the column: its block, where it is drawn in a column of the
// model's width, and how it may be changed.
struct DayColumnCard {
    Q_GADGET
    QML_VALUE_TYPE(dayColumnCard)
    Q_PROPERTY(GridBlock block MEMBER block CONSTANT)
    Q_PROPERTY(bool isEvent MEMBER isEvent CONSTANT)
    Q_PROPERTY(QRectF frame MEMBER frame CONSTANT)
    Q_PROPERTY(int depth MEMBER depth CONSTANT)
    Q_PROPERTY(bool canResize MEMBER canResize CONSTANT)
    Q_PROPERTY(bool resizing MEMBER resizing CONSTANT)
    // The bottom edge follows the pointer (no animation then).
    Q_PROPERTY(bool live MEMBER live CONSTANT)

public:
    GridBlock block;
    bool isEvent = true;
    QRectF frame;
    int depth = 0;
    bool canResize = false;
    bool resizing = false;
    bool live = false;

    bool operator==(const DayColumnCard&) const = default;
};

// One of the assistant's proposals drawn over the column's cards.
struct DayColumnGhost {
    Q_GADGET
    QML_VALUE_TYPE(dayColumnGhost)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(PlenwickAction action MEMBER action CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool workTime MEMBER workTime CONSTANT)
    Q_PROPERTY(QDateTime start MEMBER start CONSTANT)
    Q_PROPERTY(QDateTime end MEMBER end CONSTANT)
    Q_PROPERTY(QString secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QRectF frame MEMBER frame CONSTANT)
    Q_PROPERTY(bool overlapping MEMBER overlapping CONSTANT)
    // Set while the ghost plays its way out (KeyedRows' linger).
    Q_PROPERTY(bool leaving MEMBER leaving)

public:
    // The action's id.
    QString key;
    PlenwickAction action;
    // The block's title.
    QString title;
    bool workTime = false;
    QDateTime start;
    QDateTime end;
    // The tall ghost's second line.
    QString secondary;
    // The details' line.
    QString detail;
    QRectF frame;
    bool overlapping = false;
    bool leaving = false;

    bool operator==(const DayColumnGhost&) const = default;
};

// A change of the clocks within the column's day: a line where it happens,
// and its text at labelY, clear of the cards.
struct DayColumnClockMark {
    Q_GADGET
    QML_VALUE_TYPE(dayColumnClockMark)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double labelY MEMBER labelY CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    double y = 0;
    double labelY = 0;
    QString text;

    bool operator==(const DayColumnClockMark&) const = default;
};

class DayColumnModel : public KeyedListModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QDateTime day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    // The column's width, which the cards' frames are computed for.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    // Whether the rows are kept: a column that shows no cards yet lays out none.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // The column's axis: real time from the day's start, so the day the clocks
    // go forward is 23 hours tall and the day they go back 25. Its height, the
    // y of each hour line of its wall clock, and where the clocks change.
    Q_PROPERTY(double columnHeight READ columnHeight NOTIFY axisChanged)
    Q_PROPERTY(QList<double> hourLines READ hourLines NOTIFY axisChanged)
    Q_PROPERTY(QVariantList clockMarks READ clockMarks NOTIFY clockMarksChanged)
    // The sweep's box and texts, while a sweep is on.
    Q_PROPERTY(bool sweeping READ sweeping NOTIFY sweepChanged)
    Q_PROPERTY(QRectF sweepBox READ sweepBox NOTIFY sweepChanged)
    Q_PROPERTY(QDateTime sweepStart READ sweepStart NOTIFY sweepChanged)
    Q_PROPERTY(QDateTime sweepEnd READ sweepEnd NOTIFY sweepChanged)
    // The store's slot prompt when it falls on this day: where its marker goes.
    Q_PROPERTY(bool promptShown READ promptShown NOTIFY promptChanged)
    Q_PROPERTY(bool promptSchedulesTask READ promptSchedulesTask NOTIFY promptChanged)
    Q_PROPERTY(QDateTime promptStart READ promptStart NOTIFY promptChanged)
    Q_PROPERTY(QDateTime promptEnd READ promptEnd NOTIFY promptChanged)
    Q_PROPERTY(int promptDuration READ promptDuration NOTIFY promptChanged)
    Q_PROPERTY(double promptY READ promptY NOTIFY promptChanged)
    // Whether a card's edge follows the pointer (no animation then).
    Q_PROPERTY(bool resizeLive READ resizeLive NOTIFY resizeChanged)
    // The assistant's proposals that start on this day, drawn over the cards,
    // a dayColumnGhost each.
    Q_PROPERTY(QVariantList ghosts READ ghosts NOTIFY ghostsChanged)

public:
    explicit DayColumnModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    const QDateTime& day() const { return m_day; }
    void setDay(const QDateTime& day);
    double hourHeight() const { return m_gestures.hourHeight(); }
    void setHourHeight(double hourHeight);
    double width() const { return m_width; }
    void setWidth(double width);
    bool active() const { return m_active; }
    void setActive(bool active);

    double columnHeight() const { return m_axis.height(); }
    QList<double> hourLines() const { return m_hourLines; }
    QVariantList clockMarks() const { return m_clockMarks; }

    bool sweeping() const { return m_gestures.sweep().has_value(); }
    QRectF sweepBox() const;
    QDateTime sweepStart() const;
    QDateTime sweepEnd() const;
    bool resizeLive() const { return m_gestures.resize() && m_gestures.resize()->edgeY; }

    bool promptShown() const { return prompt().has_value(); }
    bool promptSchedulesTask() const { return prompt() && prompt()->taskID.has_value(); }
    QDateTime promptStart() const { return prompt() ? prompt()->start : QDateTime(); }
    QDateTime promptEnd() const { return prompt() ? prompt()->start.addSecs(prompt()->duration * 60) : QDateTime(); }
    int promptDuration() const { return prompt() ? int(prompt()->duration) : 0; }
    double promptY() const;

    const QList<PositionedBlock>& blocks() const { return m_blocks; }
    QVariantList ghosts() const { return m_ghosts; }

    Q_INVOKABLE void handleGridTap(double x, double y);
    Q_INVOKABLE void updateSweep(double y0, double y1);
    Q_INVOKABLE void commitSweep();
    Q_INVOKABLE void updateResize(const QString& id, double dy);
    Q_INVOKABLE void commitResize();

    // Rebuilds the rows now.
    Q_INVOKABLE void refresh();

    void classBegin() override;
    void componentComplete() override;

signals:
    void storeChanged();
    void dayChanged();
    void hourHeightChanged();
    void widthChanged();
    void activeChanged();
    void axisChanged();
    void clockMarksChanged();
    void sweepChanged();
    void resizeChanged();
    void promptChanged();
    void ghostsChanged();

private:
    // Makes the axis again for the current zone, day and hour height.
    void updateAxis();
    // The marks of the day's changes of the clocks, their texts clear of the cards.
    void updateClockMarks();
    void updateGhosts();
    void refreshSoon();
    DayColumnGestures::PromptState promptState() const;
    // The store's prompt when its day is this column's.
    std::optional<SlotPrompt> prompt() const;
    void clearSelection();

    QPointer<AppStore> m_store;
    QDateTime m_day;
    double m_width = 0;
    bool m_active = true;
    // Made by QML: no rows until every property has its first value.
    bool m_building = false;
    DayColumnGestures m_gestures;
    gridgeo::DayAxis m_axis;
    QList<double> m_hourLines;
    QVariantList m_clockMarks;
    QList<QRectF> m_cardFrames;
    QList<PositionedBlock> m_blocks;
    QVariantList m_ghosts;
    QElapsedTimer m_clock;
    SoonOnce m_soon;
    QList<QMetaObject::Connection> m_connections;
};
