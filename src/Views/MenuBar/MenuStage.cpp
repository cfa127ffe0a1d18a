#include "MenuStage.h"

#include <QMetaObject>
#include <private/qquickitem_p.h>
#include <private/qquickpositioners_p.h>
#include <private/qquickpositioners_p_p.h>

namespace {

// Lays out the rows and columns under `item` that asked for it, each after its
// children (a column sizes itself from its rows); says whether any did. Only
// positioners: other items may polish against a window this one has not.
bool layOutWaiting(QQuickItem* item) {
    bool any = false;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) any = layOutWaiting(child) || any;
    QQuickItemPrivate* d = QQuickItemPrivate::get(item);
    if (d->polishScheduled && item->inherits("QQuickBasePositioner")) {
        d->polishScheduled = false;
        QMetaObject::invokeMethod(item, "forceLayout");
        any = true;
    }
    return any;
}

// As above for every item below `item`, the pieces still kept out of the window
// included (their holder is an object of their entrance, not one of its items).
// In a window a positioner stays on the window's list to polish (a no-op by
// then), so what counts is whether it still had to lay out.
bool layOutDirty(QQuickItem* item) {
    bool any = false;
    for (QQuickItem* child : item->childItems()) any = layOutDirty(child) || any;
    for (QObject* child : item->children()) {
        auto* waiting = qobject_cast<MenuStage*>(child);
        if (waiting && !waiting->parentItem()) any = layOutDirty(waiting) || any;
    }
    if (auto* positioner = qobject_cast<QQuickBasePositioner*>(item)) {
        auto* d = static_cast<QQuickBasePositionerPrivate*>(QQuickItemPrivate::get(positioner));
        if (d->positioningDirty) {
            if (!positioner->window()) d->polishScheduled = false;
            positioner->forceLayout();
            any = true;
        }
    }
    return any;
}

}  // namespace

MenuStage::MenuStage(QQuickItem* parent) : QQuickItem(parent) {}

void MenuStage::layOut() {
    if (window()) return;
    // A column that moved its rows can ask its own column for a pass: a few
    // rounds settle the nesting the panel has.
    for (int round = 0; round < 8 && layOutWaiting(this); ++round) {
    }
}

void MenuStage::layOutNow() {
    for (int round = 0; round < 8 && layOutDirty(this); ++round) {
    }
}
