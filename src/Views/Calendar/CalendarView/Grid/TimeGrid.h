#pragma once

// The time grid's texts and small rules for its QML: time ranges, gutter
// labels, the start and reveal hours, day headings and whether the grid waits
// for data. A QML singleton over the central store.

#include "Models/DayStripSpec.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

class AppStore;

// Where the open prompt's card stands over the columns area, if it shows.
struct SlotCardPlace {
    Q_GADGET
    QML_VALUE_TYPE(slotCardPlace)
    Q_PROPERTY(bool shown MEMBER shown CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(bool flipped MEMBER flipped CONSTANT)

public:
    bool shown = false;
    double x = 0;
    double y = 0;
    bool flipped = false;

    bool operator==(const SlotCardPlace&) const = default;
};

// A label of the hour gutter at y; `zone` names the clocks' offset on an
// hour they show twice ("CEST", "CET"), else it is empty.
struct GutterHour {
    Q_GADGET
    QML_VALUE_TYPE(gutterHour)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(int hour MEMBER hour CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString zone MEMBER zone CONSTANT)

public:
    double y = 0;
    int hour = 0;
    QString text;
    QString zone;

    bool operator==(const GutterHour&) const = default;
};

// A step of the text-zoom indicator against the current scale.
class ZoomStepKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ZoomStepKind holds the kinds of a zoom step only")

public:
    enum Kind { Current, Normal, Other };
    Q_ENUM(Kind)
};

// One step's capsule in the text-zoom indicator.
struct ZoomStepLook {
    Q_GADGET
    QML_VALUE_TYPE(zoomStepLook)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(ZoomStepKind::Kind kind MEMBER kind CONSTANT)

public:
    double width = 0;
    double height = 0;
    ZoomStepKind::Kind kind = ZoomStepKind::Other;

    bool operator==(const ZoomStepLook&) const = default;
};

// The trash pill for the drag in progress; `symbol` is a bundled icon's name.
struct TrashLook {
    Q_GADGET
    QML_VALUE_TYPE(trashLook)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(bool filled MEMBER filled CONSTANT)
    Q_PROPERTY(bool confirmed MEMBER confirmed CONSTANT)

public:
    QString label;
    QString symbol;
    bool filled = false;
    bool confirmed = false;

    bool operator==(const TrashLook&) const = default;
};

class TimeGrid : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TimeGrid(AppStore& store, QObject* parent = nullptr);
    static TimeGrid* create(QQmlEngine* engine, QJSEngine* script);

    Q_INVOKABLE QString gridRange(const QDateTime& start, const QDateTime& end) const;
    Q_INVOKABLE QString compactGridRange(const QDateTime& start, const QDateTime& end) const;
    Q_INVOKABLE QString gutterHourLabel(int hour) const;
    Q_INVOKABLE QString shortTime(const QDateTime& t) const;
    Q_INVOKABLE QString duration(int minutes) const;
    Q_INVOKABLE QString dayNumber(const QDateTime& day) const;
    Q_INVOKABLE QString weekday(const QDateTime& day) const;
    Q_INVOKABLE bool isWeekend(const QDateTime& day) const;
    Q_INVOKABLE bool isSameDay(const QDateTime& a, const QDateTime& b) const;
    // Whole minutes since midnight on the wall clock.
    Q_INVOKABLE int minutesSinceMidnight(const QDateTime& t) const;
    // The y of t in the column of `day`, on that column's axis (real time from
    // the day's start: its top for anything before the day, its bottom after).
    Q_INVOKABLE double dayY(const QDateTime& t, const QDateTime& day, double hourHeight) const;
    // The y of t in the column of its own day.
    Q_INVOKABLE double timeY(const QDateTime& t, double hourHeight) const;
    // The drop preview's box in the column of `day` (y and height; x 4), or an
    // empty one when the preview is not over that column.
    Q_INVOKABLE QRectF dropBox(const QVariant& preview, const QDateTime& day, double hourHeight) const;
    // The hour row (an hour of the content's height) the grid opens at: the one
    // before now's on today's column. And the row a reveal scrolls to, three
    // before the date's on its column.
    Q_INVOKABLE int startHour() const;
    Q_INVOKABLE int revealHour(const QDateTime& date) const;
    // The day whose own hours the gutter beside a single day shows, as
    // milliseconds since the epoch; -1 beside several days. A number, so a
    // gutter bound to it is made again only when it changes, not with every
    // step of a sideways scroll.
    Q_INVOKABLE double gutterDay(const DayStripSpec& strip) const;
    // The hour gutter's labels, a gutterHour each: a single day's own hours as
    // they occur that day; several days' (gutterDay -1) an ordinary day's 24.
    Q_INVOKABLE QVariantList gutterHours(double gutterDay, double hourHeight) const;
    // The grid's height: its tallest visible column's, 25 hours on the day the clocks go back.
    Q_INVOKABLE double contentHeight(const DayStripSpec& strip, double hourHeight) const;
    // The hour the calendar page's grid showed at its top, kept while the page
    // is made again (another page and back, New): a new page's grid opens there,
    // else at startHour(). Forgotten once the calendar shows a month.
    Q_INVOKABLE int openingHour() const;
    Q_INVOKABLE void keepHour(int hour);
    // The gutter's pill of now: shown when today is among the strip's visible days.
    Q_INVOKABLE bool showsToday(const DayStripSpec& strip) const;
    // A pill centred at `pillY` covers the gutter label at `labelY`, which then gives way.
    Q_INVOKABLE bool labelCovered(double labelY, double pillY) const;
    // The veil over empty visible days while data is still on its way.
    static bool showLoading(const AppStore& store, const QList<QDateTime>& visibleDays);
    // Where the open prompt's card stands over the columns area (its coordinates:
    // the first column's left edge, midnight), scrolled by scrollY. Nothing
    // shows without a prompt, for a docked one, for a day not in the strip, or
    // in an area 1 point wide or less.
    Q_INVOKABLE SlotCardPlace slotCard(const QVariant& prompt, const DayStripSpec& strip, double width,
                                       double cardWidth, double cardHeight, double hourHeight, double scrollY,
                                       double viewportHeight, double topInset) const;
    // The card's top after its height changed under the pointer (pointerY from the
    // card's top, NaN without the pointer over it), between `minY` and a bottom at
    // `maxBottom`: NaN when it is placed by its rule.
    Q_INVOKABLE double keptSlotCardY(double y, double oldHeight, double newHeight, double pointerY, double minY,
                                     double maxBottom) const;
    // Whether the prompt's card shows at all; unlike the place, the card's size plays no part.
    Q_INVOKABLE bool showsSlotCard(const QVariant& prompt, const DayStripSpec& strip, double width) const;

    // The text-zoom indicator: "120%", the scale steps, and one step's capsule
    // against the current scale.
    Q_INVOKABLE QString zoomLabel(double scale) const;
    Q_INVOKABLE QList<double> zoomSteps() const;
    Q_INVOKABLE ZoomStepLook zoomStep(double step, double scale) const;

    // The trash pill for the drag in progress: the selection's dragging event
    // and task (calendarEvent and taskItem, or undefined).
    Q_INVOKABLE TrashLook trashLook(bool confirmed, bool targeted, const QString& confirmedText,
                                    const QVariant& draggingEvent, const QVariant& draggingTask) const;

    // A crumb of the trash's swallow burst at progress t in a pill of width × height.
    Q_INVOKABLE QPointF crumbCentre(int index, double t, double width, double height) const;
    Q_INVOKABLE double crumbSize(int index) const;
    Q_INVOKABLE double crumbRotation(int index, double t) const;
    Q_INVOKABLE double crumbOpacity(double t) const;

private:
    AppStore& m_store;
    int m_keptHour = -1;
};
