/*
 * Turns a list of days into rows keyed by their UTC ISO text; an unchanged list does nothing.
 */
#include "DayListModel.h"

void DayListModel::setDays(const QList<QDateTime>& days) {
    if (m_days == days) return;
    m_days = days;
    QList<Row> rows;
    rows.reserve(days.size());
    for (const QDateTime& day : days) rows.append(Row{day.toUTC().toString(Qt::ISODate), day});
    setRows(std::move(rows));
    emit daysChanged();
}
