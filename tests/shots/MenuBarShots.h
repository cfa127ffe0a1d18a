#pragma once

// What the menu-bar panel's scene lays over the fixture store (QML singleton
// MenuBarShots of Plenwick.Shots): tasks due today, one of them overdue, and
// an assistant with two items for the strip. `release` takes it all back.

#include "FixtureTriage.h"
#include "Models/TaskItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class MenuBarShots : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    ~MenuBarShots() override;
    // Gives the panel's model (`MenuBarView.model`) the scene's assistant.
    Q_INVOKABLE void attach(QObject* model);
    // Two of the inbox's tasks planned earlier today and one overdue Linear issue.
    Q_INVOKABLE void layDueTasks();
    Q_INVOKABLE void release();

private:
    FixtureTriage m_triage;
    QList<QPointer<QObject>> m_models;
    std::optional<QList<TaskItem>> m_tasks;
};
