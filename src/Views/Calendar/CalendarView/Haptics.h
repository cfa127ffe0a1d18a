#pragma once

// The grid's haptic feedback. The desktop has no haptic device, so performing
// a pattern does nothing beyond announcing it (tests count the ticks).

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class QJSEngine;
class QQmlEngine;

class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // "alignment" for each new quarter hour of a live gesture, "levelChange" for a drop.
    static Haptics& shared();
    static Haptics* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void perform(const QString& pattern) { emit performed(pattern); }

signals:
    void performed(const QString& pattern);

private:
    Haptics() = default;
};
