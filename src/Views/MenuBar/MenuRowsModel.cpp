/*
 * Rebuilds the keyed rows from the stored maps whenever the maps or the limit change, pairing each
 * map with the string under its "key".
 */
#include "Views/MenuBar/MenuRowsModel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

void MenuRowsModel::setRowMaps(const QVariantList& rows) {
    if (rows == m_maps) return;
    m_maps = rows;
    rebuild();
    emit rowsChanged();
}

void MenuRowsModel::setLimit(int limit) {
    if (limit == m_limit) return;
    m_limit = limit;
    rebuild();
    emit rowsChanged();
}

void MenuRowsModel::rebuild() {
    QList<Row> rows;
    for (const QVariant& each : std::as_const(m_maps)) {
        // A limit of 0 stops before the first row and leaves the list empty.
        if (m_limit >= 0 && rows.size() >= m_limit) break;
        rows << Row{each.toMap().value(u"key"_s).toString(), each};
    }
    setRows(std::move(rows));
}
