#pragma once

// A list of rows as a keyed list model, so a Repeater keeps a row's delegate
// (its hover, a check being drawn, an entrance played) while the row's key stays
// on the list and only its record changes. `rows` takes maps or value types that
// each hold a "key" (or `keyRole`). Roles: "key", "item".
//
// With `linger`, a row that leaves the list stays for that many milliseconds
// first, in its place among the others, marked "leaving" (true; a value type
// needs a writable `leaving` for it), so its delegate can play its way out; a
// row that comes back meanwhile just stays.

#include "Support/KeyedListModel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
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
    // How long a row that goes stays, marked leaving; 0 removes it at once.
    Q_PROPERTY(int linger READ linger WRITE setLinger NOTIFY rowsChanged)

public:
    explicit KeyedRows(QObject* parent = nullptr);

    QVariantList rowMaps() const { return m_maps; }
    void setRowMaps(const QVariantList& rows);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    QString keyRole() const { return m_keyRole; }
    void setKeyRole(const QString& role);
    int linger() const { return m_linger; }
    void setLinger(int ms);

signals:
    void rowsChanged();

private:
    void rebuild();
    // Keeps the rows that went in `before` but not in `rows` for a while.
    void keepLeaving(const QList<Row>& before, QList<Row>& rows);

    struct Leaving {
        Row row;
        qint64 until = 0;  // on m_clock, milliseconds
    };

    QVariantList m_maps;
    int m_limit = -1;
    QString m_keyRole = QStringLiteral("key");
    int m_linger = 0;
    QHash<QString, Leaving> m_leaving;
    QElapsedTimer m_clock;
    QTimer m_expiry;
};
