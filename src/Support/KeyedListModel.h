#pragma once

// A list model of records keyed by a text id, for long lists in the views.
// A new list replaces the rows with the fewest row signals: rows whose key is
// gone are removed, new keys inserted, rows whose key moved are moved, and a
// row whose record changed reports just that, so a change of one record moves
// or redraws one delegate and the rest stay as they are.
//
// Roles: "key" (the id) and "item" (the record as a QML value).

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { KeyRole = Qt::UserRole + 1, ItemRole };

    struct Row {
        QString key;
        QVariant item;

        bool operator==(const Row&) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Row>& rows() const { return m_rows; }
    // The record of a row, or undefined outside the list.
    Q_INVOKABLE QVariant get(int row) const;

signals:
    void countChanged();

protected:
    // Makes `rows` the model's rows. A key that repeats is told apart by its
    // occurrence, so repeated keys keep their rows in order.
    void setRows(QList<Row> rows);

private:
    QList<Row> m_rows;
};
