#pragma once

// A list of row maps as a keyed list model, so a Repeater keeps a row's
// delegate (its hover, a check being drawn, an entrance played) while the row's
// key stays on the list and only its record changes. `rows` takes maps that each
// hold a "key" (or `keyRole`). Roles: "key", "item".

#include "Support/KeyedListModel.h"

#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class KeyedRows : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rowMaps WRITE setRowMaps NOTIFY rowsChanged)
    // At most this many rows; negative for all.
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY rowsChanged)
    // The member of each map that is its key.
    Q_PROPERTY(QString keyRole READ keyRole WRITE setKeyRole NOTIFY rowsChanged)

public:
    using KeyedListModel::KeyedListModel;

    QVariantList rowMaps() const { return m_maps; }
    void setRowMaps(const QVariantList& rows);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    QString keyRole() const { return m_keyRole; }
    void setKeyRole(const QString& role);

signals:
    void rowsChanged();

private:
    void rebuild();

    QVariantList m_maps;
    int m_limit = -1;
    QString m_keyRole = QStringLiteral("key");
};
