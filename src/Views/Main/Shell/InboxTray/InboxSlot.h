#pragma once

// The next free slot an inbox row offers for its task:
//   InboxSlot { store: Store; task: row.task; active: row.offersSlot }
// `slot` is the slot's start while active, undefined while not; it notifies
// when the store's clock, the tasks or the calendar move.

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;

class InboxSlot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QVariant slot READ slot NOTIFY slotChanged)

public:
    explicit InboxSlot(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    QVariant task() const { return m_task; }
    void setTask(const QVariant& task);
    bool active() const { return m_active; }
    void setActive(bool active);
    QVariant slot() const;

signals:
    void storeChanged();
    void taskChanged();
    void activeChanged();
    void slotChanged();

private:
    void invalidate();

    QPointer<AppStore> m_store;
    QVariant m_task;
    bool m_active = false;
    // Found on the first read after what it reads moved.
    mutable std::optional<QVariant> m_slot;
};
