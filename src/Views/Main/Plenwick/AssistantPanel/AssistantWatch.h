#pragma once

// A chat model that follows some of the assistant store's state (AssistantWatch):
// given the central store, it refreshes once at once and again on every one of
// the store and chat signals the model names, and when the Slack connections or the
// names a Slack pass learns change; another store drops those connections.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class AppStore;
class AssistantChat;
class AssistantStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class AssistantWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    using Signal = void (AssistantStore::*)();
    using ChatSignal = void (AssistantChat::*)();

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    AssistantStore* assistant() const;

signals:
    void storeChanged();

protected:
    AssistantWatch(QList<Signal> watched, QObject* parent);
    AssistantWatch(QList<Signal> watched, QList<ChatSignal> chatWatched, QObject* parent);
    virtual void refresh() = 0;

private:
    QList<Signal> m_watched;
    QList<ChatSignal> m_chatWatched;
    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
};
