#pragma once

// The calendar's own keys, while it is in a window: Ctrl+Shift+plus makes the
// cards' text larger, Delete (or Backspace) removes what is selected on the
// calendar unless text is being edited. An invisible item that watches its
// window's key presses before any item does; other windows' keys pass it by.

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")
class QQuickWindow;

class CalendarKeys : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)

public:
    explicit CalendarKeys(QQuickItem* parent = nullptr);
    ~CalendarKeys() override;

    AppStore* store() const;
    void setStore(AppStore* store);

signals:
    void storeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void watch(QQuickWindow* window);

    QPointer<AppStore> m_store;
    QPointer<QQuickWindow> m_window;
};
