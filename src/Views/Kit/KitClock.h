#pragma once

// Time for the kit's views: the clock the continuous indicators draw from (one
// shared timeline of at most 30 frames a second that runs only while some
// indicator shows movement in an active window), and the monotonic time the
// click counter measures with. Tests and screenshots stop the clock and move it
// by hand.

#include "Support/Kit/ClickCounter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QTimer>

#include <optional>

class FrameTicker;

class KitClock : public QObject {
    Q_OBJECT
public:
    static KitClock& instance();

    // Seconds since 1 January 2001 UTC.
    double now() const;
    // Monotonic milliseconds, for measuring between events.
    qint64 elapsedMs() const;

    // Hand-driven time (tests, screenshots): frames come only from advance().
    // nullopt returns to the wall clock.
    void setManual(std::optional<double> referenceSeconds);
    bool isManual() const { return m_manualNow.has_value(); }
    // Moves hand-driven time forward and delivers one frame.
    void advance(double seconds);

    // Treats every window as active or inactive whatever the desktop says (tests,
    // screenshots); nullopt follows the windows again.
    void setWindowsActiveOverride(std::optional<bool> active);
    std::optional<bool> windowsActiveOverride() const { return m_windowsActive; }

    // Whether the shared timeline runs (some ticker needs frames).
    bool isTicking() const { return !m_tickers.isEmpty(); }
    // Frames delivered since the start (each to every running ticker at once).
    quint64 frames() const { return m_frames; }

    void attach(FrameTicker* ticker);
    void detach(FrameTicker* ticker);

signals:
    void frame(double now);
    void tickingChanged();
    void windowsActiveOverrideChanged();

private:
    KitClock();
    void deliver();
    void updateTimer();

    QTimer m_timer;
    QElapsedTimer m_monotonic;
    std::optional<double> m_manualNow;
    std::optional<bool> m_windowsActive;
    qint64 m_manualElapsed = 0;
    QSet<FrameTicker*> m_tickers;
    quint64 m_frames = 0;
};

// One indicator's view of the shared timeline: `time` follows the clock while
// `running` is set, the item is visible and its window is active; otherwise the
// timeline is paused for it and `time` keeps its last value.
class FrameTicker : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
public:
    explicit FrameTicker(QQuickItem* parent = nullptr);
    ~FrameTicker() override;

    bool running() const { return m_running; }
    void setRunning(bool running);
    bool ticking() const { return m_ticking; }
    double time() const { return m_time; }

    void onFrame(double now);

signals:
    void runningChanged();
    void tickingChanged();
    void timeChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void update();

    bool m_running = false;
    bool m_ticking = false;
    double m_time;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_activeConnection;
};

// Single and double clicks told apart on the kit's clock with the desktop's
// double-click interval (read at each click).
class ClickCounterEngine : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    // True when this click is the second of a double click.
    Q_INVOKABLE bool click();

private:
    kit::ClickCounter m_counter;
};

// A rounded-rectangle hit area for an item (its containmentMask): points in the
// corners outside the rounding miss.
class RoundedMask : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target MEMBER m_target NOTIFY changed)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY changed)
public:
    using QObject::QObject;
    Q_INVOKABLE bool contains(const QPointF& point) const;
signals:
    void changed();

private:
    QPointer<QQuickItem> m_target;
    double m_radius = 0;
};
