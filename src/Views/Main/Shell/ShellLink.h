#pragma once

// How a view reaches its main window's shell state: `ShellLink.shell` on any
// item gives the ShellState that the nearest enclosing item provides
// (`ShellLink.provide: shell`, set by the main window's root), else the one
// provided in the item's window, else a private state of the item's own that
// nothing shows, so a view outside the main window can write it harmlessly.
// The answer follows the item when it or an ancestor moves.

#include "Views/Main/Shell/ShellState.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickItem;
class QQuickWindow;

class ShellLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ShellLink is an attached property.")
    QML_ATTACHED(ShellLink)
    Q_PROPERTY(ShellState* shell READ shell NOTIFY shellChanged)
    // A shell state was provided: `shell` is not the item's private one.
    Q_PROPERTY(bool hasShell READ hasShell NOTIFY shellChanged)
    Q_PROPERTY(ShellState* provide READ provide WRITE setProvide NOTIFY provideChanged)

public:
    explicit ShellLink(QObject* attachee);
    ~ShellLink() override;
    static ShellLink* qmlAttachedProperties(QObject* object);

    ShellState* shell();
    bool hasShell() { return shell() != m_fallback; }
    ShellState* provide() const { return m_provided; }
    void setProvide(ShellState* shell);

signals:
    void shellChanged();
    void provideChanged();

private:
    ShellState* resolve();
    void track();
    void reresolve();
    void registerWithWindow();

    QQuickItem* m_item = nullptr;
    QPointer<ShellState> m_provided;
    QPointer<ShellState> m_resolved;
    ShellState* m_fallback = nullptr;
    QPointer<QQuickWindow> m_providerWindow;
    QList<QMetaObject::Connection> m_watches;
    bool m_tracking = false;
};
