#pragma once

// Keeps the control the keyboard reaches in view: an invisible item that,
// while it is in a window, scrolls every list around the item that takes the
// keys by Tab or Shift+Tab (or by a view's request, follow()) so that it shows
// with a margin around it. Lists scrolled by the pointer are left alone.

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class QQuickWindow;

class FocusFollower : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    // The room kept around the control, in points.
    static constexpr double kMargin = 12;

    explicit FocusFollower(QQuickItem* parent = nullptr);
    ~FocusFollower() override;

    // Brings `item` into view in every list around it.
    Q_INVOKABLE static void follow(QQuickItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> m_window;
};
