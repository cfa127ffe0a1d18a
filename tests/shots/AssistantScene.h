#pragma once

// What the assistant scenes lay over the fixture store (QML singleton
// AssistantScene of Plenwick.Shots).

#include <QObject>
#include <QQmlEngine>
#include <QString>

class AssistantScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The assistant holds the fixture's event of this title: an applied hold on it.
    Q_INVOKABLE void holdEvent(const QString& title);
    // The assistant holds the fixture's scheduled task of this title: an applied scheduling of it.
    Q_INVOKABLE void holdTask(const QString& title);
    // Takes the holds back.
    Q_INVOKABLE void release();
};
