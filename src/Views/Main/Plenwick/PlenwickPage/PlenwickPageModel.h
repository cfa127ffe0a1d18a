#pragma once

// The assistant page's state from the stores (PlenwickPage): the counts on its
// tabs, whether a new chat has anything to clear, the tab it opens on, and the
// new chat itself.

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

class PlenwickPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ShellState* shell MEMBER m_shell NOTIFY storeChanged)
    Q_PROPERTY(int needsYouCount READ needsYouCount NOTIFY changed)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY changed)
    Q_PROPERTY(bool canClearChat READ canClearChat NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    explicit PlenwickPageModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    int needsYouCount() const;
    int doneCount() const;
    bool canClearChat() const;
    bool sending() const;

    // "chat", "needsYou" or "done", from the side panel's tab.
    Q_INVOKABLE QString tabOnShow() const;
    // Clears the chat and asks the composer for the focus.
    Q_INVOKABLE void newChat();

signals:
    void storeChanged();
    void changed();
    void sendingChanged();

private:
    QPointer<AppStore> m_store;
    QPointer<ShellState> m_shell;
    QList<QMetaObject::Connection> m_connections;
};
