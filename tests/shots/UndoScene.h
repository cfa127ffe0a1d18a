#pragma once

// What the undo toasts' scenes lay over the fixture store (QML singleton
// UndoScene of Plenwick.Shots): the store's own offers, as its operations make
// them, and their withdrawal.

#include <QObject>
#include <QQmlEngine>

class UndoScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // A held-back cancel of Tuesday's team lunch, a created lunch with Sam and a moved design review.
    Q_INVOKABLE void offerAll();
    // Withdraws every offer; the events are as they were.
    Q_INVOKABLE void reset();
};
