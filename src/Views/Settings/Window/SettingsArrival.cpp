/*
 * Lets an item read the arrival count and direction of the nearest provider, found by walking up
 * its parent items. Nothing is tracked until count or direction is read or arrivalChanged is
 * connected. From then on, a changed parent or provider repeats the walk, and arrivalChanged is
 * emitted if the values differ from those last seen.
 */
#include "Views/Settings/Window/SettingsArrival.h"

#include <QMetaMethod>
#include <QQmlEngine>
#include <QQuickItem>

SettingsArrival::SettingsArrival(QObject* attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee)) {}

SettingsArrival* SettingsArrival::qmlAttachedProperties(QObject* object) { return new SettingsArrival(object); }

void SettingsArrival::setProvides(bool provides) {
    if (provides == m_provides) return;
    m_provides = provides;
    emit providedChanged();
}

void SettingsArrival::setProvideCount(int count) {
    if (count == m_provideCount) return;
    m_provideCount = count;
    emit providedChanged();
}

void SettingsArrival::setProvideDirection(int direction) {
    if (direction == m_provideDirection) return;
    m_provideDirection = direction;
    emit providedChanged();
}

int SettingsArrival::count() {
    SettingsArrival* from = source();
    return from ? from->m_provideCount : 0;
}

int SettingsArrival::direction() {
    SettingsArrival* from = source();
    return from ? from->m_provideDirection : 1;
}

void SettingsArrival::connectNotify(const QMetaMethod& signal) {
    // Connecting counts as a first read. Without it, reresolve() would return early and the
    // listener would hear nothing.
    if (signal == QMetaMethod::fromSignal(&SettingsArrival::arrivalChanged)) source();
}

SettingsArrival* SettingsArrival::source() {
    if (!m_tracking) {
        m_tracking = true;
        track();
        // Records the starting values, so that the next change has something to be compared with.
        m_seenCount = m_source ? m_source->m_provideCount : 0;
        m_seenDirection = m_source ? m_source->m_provideDirection : 1;
    }
    return m_source;
}

// Watches the item's ancestors and what each provides, and finds the nearest provider.
void SettingsArrival::track() {
    for (const QMetaObject::Connection& watch : std::as_const(m_watches)) disconnect(watch);
    m_watches.clear();
    m_source = nullptr;
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        // The walk begins at the item itself, so a provider reads its own values. Attached objects
        // are created on ancestors where absent, so that one which starts to provide later is
        // heard.
        auto* link = item == m_item
                         ? this
                         : qobject_cast<SettingsArrival*>(qmlAttachedPropertiesObject<SettingsArrival>(item, true));
        m_watches << connect(item, &QQuickItem::parentChanged, this, &SettingsArrival::reresolve);
        if (link != this)
            m_watches << connect(link, &SettingsArrival::providedChanged, this, &SettingsArrival::reresolve);
        if (link->m_provides) {
            m_source = link;
            break;
        }
    }
}

void SettingsArrival::reresolve() {
    if (!m_tracking) return;
    // Old watches are replaced as well, since a move can change the whole chain of ancestors.
    track();
    const int count = m_source ? m_source->m_provideCount : 0;
    const int direction = m_source ? m_source->m_provideDirection : 1;
    // Moving between providers with equal values stays silent.
    if (count == m_seenCount && direction == m_seenDirection) return;
    m_seenCount = count;
    m_seenDirection = direction;
    emit arrivalChanged();
}
