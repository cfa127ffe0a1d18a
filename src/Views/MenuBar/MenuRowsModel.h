#pragma once

// One of the panel's lists as a keyed list model, so a row keeps its delegate
// (and its hover and a check being drawn) while its key stays on the list.
// `rows` takes the model's row maps, each with a "key". Roles: "key", "item".

#include "Support/KeyedListModel.h"

#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class MenuRowsModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rowMaps WRITE setRowMaps NOTIFY rowsChanged)
    // At most this many rows; negative for all.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY rowsChanged)

public:
    using KeyedListModel::KeyedListModel;

    QVariantList rowMaps() const { return m_maps; }
    void setRowMaps(const QVariantList& rows);
    int limit() const { return m_limit; }
    void setLimit(int limit);

signals:
    void rowsChanged();

private:
    void rebuild();

    QVariantList m_maps;
    int m_limit = -1;
};
