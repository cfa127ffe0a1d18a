#pragma once

// What the parts of the Tasks page's list know of its scrolling: the scroll
// geometry (offset, content height, visible height) and whether the list is
// moving. The list moves while its flickable does (a drag or a flick) and,
// for wheel and touchpad scrolls that the desktop reports without phases,
// until a short quiet time after the last wheel step. A write of an equal
// value notifies nobody, so a scroll redraws only what really changed.
//
//   ScrollTracker { id: tracker }
//   Flickable { onMovingChanged: tracker.flickMoving = moving
//               onContentYChanged: tracker.setMetrics(contentY, contentHeight, height) }

#include <QObject>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class ScrollTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double offset READ offset NOTIFY metricsChanged)
    Q_PROPERTY(double content READ content NOTIFY metricsChanged)
    Q_PROPERTY(double visible READ visible NOTIFY metricsChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)
    Q_PROPERTY(bool flickMoving READ flickMoving WRITE setFlickMoving NOTIFY flickMovingChanged)

public:
    // How long after the last wheel step the list still counts as moving.
    static constexpr int kWheelQuietMs = 150;

    explicit ScrollTracker(QObject* parent = nullptr);

    double offset() const { return m_offset; }
    double content() const { return m_content; }
    double visible() const { return m_visible; }
    Q_INVOKABLE void setMetrics(double offset, double content, double visible);

    bool moving() const { return m_flickMoving || m_wheelTimer.isActive(); }
    bool flickMoving() const { return m_flickMoving; }
    void setFlickMoving(bool moving);
    // A wheel step moved the list.
    Q_INVOKABLE void wheel();

signals:
    void metricsChanged();
    void movingChanged();
    void flickMovingChanged();

private:
    double m_offset = 0;
    double m_content = 0;
    double m_visible = 0;
    bool m_flickMoving = false;
    QTimer m_wheelTimer;
};
