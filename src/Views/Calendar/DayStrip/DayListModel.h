#pragma once

// A strip's days as a list model keyed by the day, so a Repeater keeps the
// columns it has when the strip scrolls or moves by a day: only the days that
// come or go make or drop a column. Roles: "key" and "item" (the day).

#include "Support/KeyedListModel.h"

#include <QDateTime>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

class DayListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QDateTime> days READ days WRITE setDays NOTIFY daysChanged)

public:
    using KeyedListModel::KeyedListModel;

    const QList<QDateTime>& days() const { return m_days; }
    void setDays(const QList<QDateTime>& days);

signals:
    void daysChanged();

private:
    QList<QDateTime> m_days;
};
