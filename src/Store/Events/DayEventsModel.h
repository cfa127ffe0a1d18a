#pragma once

// One day's visible events as a list model keyed by event id, for the views
// that list a day (the Today schedule, a day column, a month cell's popover):
//   DayEventsModel { source: Store.events; day: someDate }
// It follows the store's derived version and rebuilds its rows once per turn
// of the event loop after it moved.

#include "Support/KeyedListModel.h"
#include "Support/SoonOnce.h"

#include <QDateTime>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class CalendarEvents;

class DayEventsModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CalendarEvents* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QDateTime day READ day WRITE setDay NOTIFY dayChanged)

public:
    explicit DayEventsModel(QObject* parent = nullptr);

    CalendarEvents* source() const { return m_source; }
    void setSource(CalendarEvents* source);
    QDateTime day() const { return m_day; }
    void setDay(const QDateTime& day);

    // Rebuilds the rows now.
    Q_INVOKABLE void refresh();

signals:
    void sourceChanged();
    void dayChanged();

private:
    void refreshSoon();

    QPointer<CalendarEvents> m_source;
    QDateTime m_day;
    SoonOnce m_soon;
};
