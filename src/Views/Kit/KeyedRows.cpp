#include "Views/Kit/KeyedRows.h"

#include <QVariantMap>


void KeyedRows::setRowMaps(const QVariantList& rows) {
    if (rows == m_maps) return;
    m_maps = rows;
    rebuild();
    emit rowsChanged();
}

void KeyedRows::setLimit(int limit) {
    if (limit == m_limit) return;
    m_limit = limit;
    rebuild();
    emit rowsChanged();
}

void KeyedRows::setKeyRole(const QString& role) {
    if (role == m_keyRole) return;
    m_keyRole = role;
    rebuild();
    emit rowsChanged();
}

void KeyedRows::rebuild() {
    QList<Row> rows;
    for (const QVariant& each : std::as_const(m_maps)) {
        if (m_limit >= 0 && rows.size() >= m_limit) break;
        rows << Row{each.toMap().value(m_keyRole).toString(), each};
    }
    setRows(std::move(rows));
}
