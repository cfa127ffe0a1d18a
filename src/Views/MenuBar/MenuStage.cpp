#include "MenuStage.h"

#include <QMetaObject>
#include <private/qquickitem_p.h>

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

}  // namespace

MenuStage::MenuStage(QQuickItem* parent) : QQuickItem(parent) {}

void MenuStage::layOut() {
    if (window()) return;
    // A column that moved its rows can ask its own column for a pass: a few
    // rounds settle the nesting the panel has.
    for (int round = 0; round < 8 && layOutWaiting(this); ++round) {
    }
}
