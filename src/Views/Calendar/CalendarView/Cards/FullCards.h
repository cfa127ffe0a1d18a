#pragma once

// The grid's full cards (an EventBlock and a TaskBlock), one component each per
// engine. They are compiled on the loader thread from the moment the first
// column is made, so the window's content does not wait for them: a card that
// wants its full card before they are ready gets it once they are.

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQmlIntegration/qqmlintegration.h>

class QQmlEngine;

class FullCards : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQmlComponent* eventCard READ eventCard CONSTANT)
    Q_PROPERTY(QQmlComponent* taskCard READ taskCard CONSTANT)

public:
    explicit FullCards(QQmlEngine* engine, QObject* parent = nullptr);
    static FullCards* create(QQmlEngine* engine, QJSEngine* script);

    QQmlComponent* eventCard() const { return m_eventCard; }
    QQmlComponent* taskCard() const { return m_taskCard; }

    // `component` itself once ready; while it still compiles, a copy finished on
    // this thread (for a card the user presses before it is ready), or null.
    static QQmlComponent* readyNow(QQmlComponent* component, QObject* owner);

private:
    QQmlComponent* load(QQmlEngine* engine, const QString& file);

    QQmlComponent* m_eventCard = nullptr;
    QQmlComponent* m_taskCard = nullptr;
};
