#pragma once

// The main window's renderer made afresh once the window has rested. At rest
// the window still draws now and then (the minute's now line and words, an
// hour label shown or hidden), and each frame that rebuilds part of the scene
// leaves its batches in the renderer's pool at their largest size: the heap
// creeps for as long as the program idles. A new renderer keeps the render
// context's pipelines and glyph caches and starts with the pool of what is on
// screen; its one frame draws the same pixels. Main thread only.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <optional>

class QQuickWindow;

// When a renewal is due, from the frames shown since the last one.
class RestRenewalPolicy {
public:
    using Clock = std::chrono::steady_clock;

    // Quiet long enough that no motion or interaction is under way.
    static constexpr std::chrono::milliseconds kRest{std::chrono::seconds(20)};
    // Spacing of renewals after the few frames of an idle window.
    static constexpr std::chrono::milliseconds kSpacing{std::chrono::minutes(3)};
    // A stretch of use or motion: its pool goes at the first rest.
    static constexpr int kBusyFrames = 30;

    explicit RestRenewalPolicy(Clock::time_point start, std::chrono::milliseconds rest = kRest,
                               std::chrono::milliseconds spacing = kSpacing, int busyFrames = kBusyFrames);

    void frameShown(Clock::time_point now);
    // The frame drawn by a new renderer is on screen.
    void renewed(Clock::time_point now);
    // When the next renewal falls if nothing more is drawn; none while nothing was.
    std::optional<Clock::time_point> dueAt() const;
    bool due(Clock::time_point now) const;
    std::chrono::milliseconds rest() const { return m_rest; }

private:
    std::chrono::milliseconds m_rest;
    std::chrono::milliseconds m_spacing;
    int m_busyFrames;
    int m_frames = 0;
    Clock::time_point m_lastFrame;
    Clock::time_point m_lastRenewal;
};

class RestRenewal : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit RestRenewal(QObject* parent = nullptr);
    // Shorter spans, for tests.
    RestRenewal(std::chrono::milliseconds rest, std::chrono::milliseconds spacing, int busyFrames,
                QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

signals:
    void windowChanged();
    // A new renderer's frame is on screen and the heap was trimmed.
    void renewed();

private:
    void frameShown();
    void rested();

    RestRenewalPolicy m_policy;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QTimer m_rest;
    bool m_renewing = false;
};
