/*
 * Scrolls the lists around an item that gains focus by Tab or Backtab so that the item shows.
 * While it sits in a window, the follower filters the application's events, and a focus event that
 * passes its checks starts a walk up the item's parents. It consumes no event.
 */
#include "Views/Kit/FocusFollower.h"

#include "Support/Kit/FocusInView.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cmath>

FocusFollower::FocusFollower(QQuickItem* parent) : QQuickItem(parent) {}

FocusFollower::~FocusFollower() { watch(nullptr); }

void FocusFollower::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) watch(data.window);
    QQuickItem::itemChange(change, data);
}

void FocusFollower::watch(QQuickWindow* window) {
    if (window == m_window) return;
    // Focus events go straight to the items: only the application sees them all.
    if (m_window) qApp->removeEventFilter(this);
    m_window = window;
    if (m_window) qApp->installEventFilter(this);
}

bool FocusFollower::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !m_window) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) return false;
    auto* item = qobject_cast<QQuickItem*>(watched);
    // Every scope on the way gets the event too; the item that holds the keys is the one to show.
    if (item && item->window() == m_window && item == m_window->activeFocusItem()) follow(item);
    return false;
}

void FocusFollower::follow(QQuickItem* item) {
    if (!item) return;
    // Goes from the innermost list outwards: the box is mapped afresh for each list, so an outer
    // one counts the scroll just made inside it.
    for (QQuickItem* list = item->parentItem(); list; list = list->parentItem()) {
        // QQuickFlickable is a private Qt class, hence the match by class name and the properties
        // read by name.
        if (!list->inherits("QQuickFlickable")) continue;
        auto* content = list->property("contentItem").value<QQuickItem*>();
        if (!content) continue;
        const double contentHeight = list->property("contentHeight").toDouble();
        if (contentHeight <= list->height()) continue;
        const double originY = list->property("originY").toDouble();
        // Margins widen the range: origin 0, content 1000, height 400, top margin 20 and bottom
        // margin 10 give offsets from -20 to 610.
        const kit::focusinview::View view{
            .offset = list->property("contentY").toDouble(),
            .length = list->height(),
            .minOffset = originY - list->property("topMargin").toDouble(),
            .maxOffset = originY + contentHeight + list->property("bottomMargin").toDouble() - list->height(),
        };
        const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const double offset = kit::focusinview::offsetShowing(view, box.y(), box.height(), kMargin);
        // Differences of up to half a unit leave the list alone.
        if (std::abs(offset - view.offset) > 0.5) list->setProperty("contentY", offset);
    }
}
