#pragma once

// What the resting card's tests share: a card of an event in a window, and
// counts of the nodes it draws with.

#include "Views/Calendar/CalendarView/Cards/Cards.h"
#include "Views/Calendar/CalendarView/Cards/RestCard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGNode>

#include <memory>

namespace restcardtests {

// A resting card of an event titled `title` in `window`, laid out at `size`.
inline RestCard* makeCard(QQmlEngine& engine, QQuickWindow& window, const QString& title, QSizeF size) {
    using namespace Qt::StringLiterals;
    CalendarEvent event;
    event.id = u"face"_s;
    event.title = title;
    event.start = QDateTime(QDate(2030, 5, 6), QTime(10, 0));
    event.end = event.start.addSecs(90 * 60);
    event.status = u"confirmed"_s;
    // The card rules come with the views' module.
    QQmlComponent module(&engine);
    module.setData("import QtQuick\nimport Plenwick.Views\nItem {}", QUrl());
    std::unique_ptr<QObject> imported(module.create());
    if (!imported || !Cards::of(&engine)) {
        qWarning("%s", qPrintable(module.errorString()));
        return nullptr;
    }
    auto* card = new RestCard(window.contentItem());
    card->setCards(Cards::of(&engine));
    card->setBlock(GridBlock(event));
    card->setNow(QDateTime(QDate(2030, 5, 6), QTime(8, 0)));
    card->setPosition(QPointF(10, 10));
    card->setSize(size);
    card->layoutFace();
    return card;
}

inline int nodesOfType(const QSGNode* node, QSGNode::NodeType type) {
    if (!node) return 0;
    int count = node->type() == type ? 1 : 0;
    for (const QSGNode* child = node->firstChild(); child; child = child->nextSibling())
        count += nodesOfType(child, type);
    return count;
}

inline int geometryNodes(const QSGNode* node) { return nodesOfType(node, QSGNode::GeometryNodeType); }

}  // namespace restcardtests
