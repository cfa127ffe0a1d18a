/*
 * Finds the shell state for an item and keeps the answer current. The first call of shell() starts
 * the tracking; from then on a change of ancestor, window or provided state rebuilds the watches,
 * resolves again and emits shellChanged if the answer differs. All links share one table from
 * window to provided state, filled by setProvide() and on window changes, for items that no
 * provider encloses.
 */
#include "Views/Main/Shell/ShellLink.h"

#include <QHash>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The shell state provided in each window, for items outside the provider's tree (popups).
QHash<QQuickWindow*, QPointer<ShellState>>& windowShells() {
    static QHash<QQuickWindow*, QPointer<ShellState>> shells;
    return shells;
}

// False means look only: the result is null when the object has no link yet.
ShellLink* existingLink(QObject* object) {
    return qobject_cast<ShellLink*>(qmlAttachedPropertiesObject<ShellLink>(object, false));
}

}  // namespace

ShellLink::ShellLink(QObject* attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee)) {
    if (m_item) connect(m_item, &QQuickItem::windowChanged, this, &ShellLink::registerWithWindow);
}

ShellLink::~ShellLink() {
    // Another provider may have taken over the window's entry, which then must stay.
    if (m_providerWindow && windowShells().value(m_providerWindow) == m_provided)
        windowShells().remove(m_providerWindow);
}

ShellLink* ShellLink::qmlAttachedProperties(QObject* object) { return new ShellLink(object); }

ShellState* ShellLink::shell() {
    if (!m_tracking) {
        m_tracking = true;
        track();
        m_resolved = resolve();
    }
    return m_resolved;
}

void ShellLink::setProvide(ShellState* shell) {
    if (shell == m_provided) return;
    m_provided = shell;
    registerWithWindow();
    emit provideChanged();
    reresolve();
}

void ShellLink::registerWithWindow() {
    if (m_providerWindow && windowShells().value(m_providerWindow) == m_provided)
        windowShells().remove(m_providerWindow);
    m_providerWindow = nullptr;
    if (m_provided && m_item && m_item->window()) {
        m_providerWindow = m_item->window();
        // A window has one entry, so the provider registered last wins.
        windowShells().insert(m_providerWindow, m_provided);
    }
    if (m_tracking) reresolve();
}

ShellState* ShellLink::resolve() {
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        const ShellLink* link = item == m_item ? this : existingLink(item);
        if (link && link->m_provided) return link->m_provided;
    }
    if (m_item && m_item->window())
        if (ShellState* shell = windowShells().value(m_item->window())) return shell;
    // Created on first need and kept, so hasShell() can recognise it by its address.
    if (!m_fallback) m_fallback = new ShellState(this);
    return m_fallback;
}

// Watches what the answer depends on: the item's ancestors and what they provide.
void ShellLink::track() {
    // The old watches may belong to former ancestors, so the whole set is rebuilt.
    for (const QMetaObject::Connection& watch : std::as_const(m_watches)) disconnect(watch);
    m_watches.clear();
    if (!m_item) return;
    m_watches << connect(m_item, &QQuickItem::windowChanged, this, &ShellLink::reresolve);
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        m_watches << connect(item, &QQuickItem::parentChanged, this, &ShellLink::reresolve);
        if (item == m_item) continue;
        // Here links are created on ancestors that have none, so that one which starts to provide
        // a state later can announce it.
        auto* link = qobject_cast<ShellLink*>(qmlAttachedPropertiesObject<ShellLink>(item, true));
        m_watches << connect(link, &ShellLink::provideChanged, this, &ShellLink::reresolve);
    }
}

void ShellLink::reresolve() {
    if (!m_tracking) return;
    track();
    ShellState* shell = resolve();
    if (shell == m_resolved) return;
    m_resolved = shell;
    emit shellChanged();
}
