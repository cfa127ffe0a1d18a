#pragma once

// What the notices card gives the centre it shows, as ShellLink gives the
// shell: `PopoverLink.popoverClose` (an action that closes the card) and
// `PopoverLink.popoverOpenSettings` (one that opens the settings window), set
// on the card's item and reached from anything inside it. `runClose()` and
// `runOpenSettings()` on any item run the nearest action set above it (the
// item itself included) and say whether there was one; outside the card
// there is none, and the centre falls back on its presentation's own.

#include <QJSValue>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickItem;

class PopoverLink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PopoverLink is an attached property.")
    QML_ATTACHED(PopoverLink)
    Q_PROPERTY(QJSValue popoverClose READ popoverClose WRITE setPopoverClose NOTIFY popoverCloseChanged)
    Q_PROPERTY(QJSValue popoverOpenSettings READ popoverOpenSettings WRITE setPopoverOpenSettings NOTIFY
                   popoverOpenSettingsChanged)

public:
    explicit PopoverLink(QObject* attachee);
    static PopoverLink* qmlAttachedProperties(QObject* object);

    QJSValue popoverClose() const { return m_close; }
    void setPopoverClose(const QJSValue& action);
    QJSValue popoverOpenSettings() const { return m_openSettings; }
    void setPopoverOpenSettings(const QJSValue& action);

    Q_INVOKABLE bool runClose() const;
    Q_INVOKABLE bool runOpenSettings() const;

signals:
    void popoverCloseChanged();
    void popoverOpenSettingsChanged();

private:
    bool run(QJSValue PopoverLink::*action) const;

    QQuickItem* m_item = nullptr;
    QJSValue m_close;
    QJSValue m_openSettings;
};
