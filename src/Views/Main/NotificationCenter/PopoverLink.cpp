/*
 * Finds the nearest callable action by walking up the visual parents, starting with the item the
 * link is attached to. The setters only store the actions; runClose() and runOpenSettings() pass
 * the member to look for to run().
 */
#include "Views/Main/NotificationCenter/PopoverLink.h"

#include <QQmlEngine>
#include <QQuickItem>

PopoverLink::PopoverLink(QObject* attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee)) {}

PopoverLink* PopoverLink::qmlAttachedProperties(QObject* object) { return new PopoverLink(object); }

void PopoverLink::setPopoverClose(const QJSValue& action) {
    m_close = action;
    emit popoverCloseChanged();
}

void PopoverLink::setPopoverOpenSettings(const QJSValue& action) {
    m_openSettings = action;
    emit popoverOpenSettingsChanged();
}

bool PopoverLink::runClose() const { return run(&PopoverLink::m_close); }

bool PopoverLink::runOpenSettings() const { return run(&PopoverLink::m_openSettings); }

// An attachee that is no QQuickItem leaves m_item null, so this returns false.
bool PopoverLink::run(QJSValue PopoverLink::*action) const {
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        // False keeps the search from creating links on items that have none.
        const auto* link =
            item == m_item ? this : qobject_cast<PopoverLink*>(qmlAttachedPropertiesObject<PopoverLink>(item, false));
        if (!link || !(link->*action).isCallable()) continue;
        // A copy, so the call does not depend on the link outliving it.
        QJSValue callable = link->*action;
        callable.call();
        return true;
    }
    return false;
}
