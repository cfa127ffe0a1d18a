#pragma once

// How a settings page's elements learn that their page arrived: a page slot
// provides its arrival (`SettingsArrival.provides: true` with `provideCount`
// and `provideDirection`), and `SettingsArrival.count` and `.direction` on any
// item inside it read the nearest enclosing slot's. Outside any slot they read
// count 0 and direction +1. The answer follows the item when it moves.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickItem;

class SettingsArrival : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SettingsArrival is an attached property.")
    QML_ATTACHED(SettingsArrival)
    Q_PROPERTY(bool provides READ provides WRITE setProvides NOTIFY providedChanged)
    Q_PROPERTY(int provideCount READ provideCount WRITE setProvideCount NOTIFY providedChanged)
    Q_PROPERTY(int provideDirection READ provideDirection WRITE setProvideDirection NOTIFY providedChanged)
    // How many times the enclosing page has arrived, and from which side.
    Q_PROPERTY(int count READ count NOTIFY arrivalChanged)
    Q_PROPERTY(int direction READ direction NOTIFY arrivalChanged)

public:
    explicit SettingsArrival(QObject* attachee);
    static SettingsArrival* qmlAttachedProperties(QObject* object);

    bool provides() const { return m_provides; }
    void setProvides(bool provides);
    int provideCount() const { return m_provideCount; }
    void setProvideCount(int count);
    int provideDirection() const { return m_provideDirection; }
    void setProvideDirection(int direction);

    int count();
    int direction();

signals:
    void providedChanged();
    void arrivalChanged();

protected:
    // Whoever listens for arrivals is told of the next one, read or not before.
    void connectNotify(const QMetaMethod& signal) override;

private:
    SettingsArrival* source();
    void track();
    void reresolve();

    QQuickItem* m_item = nullptr;
    bool m_provides = false;
    int m_provideCount = 0;
    int m_provideDirection = 1;
    bool m_tracking = false;
    // What the item last read, to tell a new arrival (the provider's count moves
    // before it says so) from a provider that changed nothing.
    int m_seenCount = 0;
    int m_seenDirection = 1;
    QPointer<SettingsArrival> m_source;
    QList<QMetaObject::Connection> m_watches;
};
