#pragma once

// The notices centre's watch on its window while it is shown: every wheel
// event (a row swipe may take it before the list scrolls) and every key press
// (the centre's keys, Escape among them) go to its model first. Installed when
// the centre comes on screen, after the window's other key handlers, so the
// centre sees its keys before the shell's and the calendar's do; removed when
// it leaves. Keys are left alone while a text field or a popup outside the
// centre has the focus (the palette or a prompt over the card, typing and
// closing with Escape on its own). A touchpad gesture without phases ends after
// swipe::Tracker::kIdleGapMs without events.

#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class NotificationCenterModel;
class QQuickWindow;
Q_MOC_INCLUDE("Views/Main/NotificationCenter/NotificationCenterModel.h")

class NoticeEventMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotificationCenterModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit NoticeEventMonitor(QQuickItem* parent = nullptr);
    ~NoticeEventMonitor() override;

    NotificationCenterModel* model() const { return m_model; }
    void setModel(NotificationCenterModel* model);
    // Whether the monitor watches a window now.
    bool isWatching() const { return m_window != nullptr; }

signals:
    void modelChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);
    bool focusElsewhere() const;

    QPointer<NotificationCenterModel> m_model;
    QPointer<QQuickWindow> m_window;
    QTimer m_idle;
    qint64 m_lastWheelMs = 0;
};
