#pragma once

// The chat column's follow-scroll rule for QML (PlenwickThreadView): the view
// reports its geometry, its drag and flick, the store's stream ticks, status
// changes and message counts; the state asks for a scroll to the end with
// scrollToEnd(), always on a later turn of the event loop, and for the settle
// pass 0.4 s after a new message while the column still follows.

#include "Views/Main/Plenwick/AssistantPanel/FollowScroll.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class FollowScrollState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)
    Q_PROPERTY(bool userScrolling READ userScrolling NOTIFY followingChanged)
    // While the view animates its own scroll, movements are not the user's.
    Q_PROPERTY(bool animating MEMBER m_animating NOTIFY animatingChanged)
    // The scroll view whose wheel events are the user's scrolling.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit FollowScrollState(QObject* parent = nullptr);

    bool following() const { return m_rule.following(); }
    bool userScrolling() const { return m_rule.userScrolling(); }
    const pw::FollowScroll& rule() const { return m_rule; }
    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);

    // The view's scroll geometry and gesture, on every change of either. A
    // change of contentY is the user's only right after a key of theirs that
    // scrolls, with the focus in the view (a Tab that brings a row into
    // view); the list's own moves (rows laid out, estimated afresh, its origin
    // moving) never are. Drags and flicks come with the geometry, wheel turns
    // as events.
    Q_INVOKABLE void geometry(double contentY, double originY, double height, double contentHeight, bool dragging,
                              bool flicking);
    Q_INVOKABLE void shown();
    Q_INVOKABLE void streamTick();
    Q_INVOKABLE void statusChanged();
    Q_INVOKABLE void countChanged(int count, bool sending);
    // The view shows afresh: it is placed at its end at once (placeAtEndNow), a
    // jump of the column's own, not the user scrolling.
    Q_INVOKABLE void placeAtEnd();

signals:
    void followingChanged();
    void animatingChanged();
    void viewChanged();
    // The user turned the wheel over the view: a scroll of the column's own gives way.
    void userWheel();
    // Scroll to the end (an ease-out of 0.2 s).
    void scrollToEnd();
    // Jump to the end, now (positionViewAtEnd).
    void placeAtEndNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void request(const std::optional<pw::FollowScroll::Scroll>& scroll);
    void watchWindow(QQuickWindow* window);
    bool keysInView(qint64 nowMs) const;

    pw::FollowScroll m_rule;
    QElapsedTimer m_clock;
    QTimer m_settle;
    bool m_animating = false;
    bool m_placing = false;
    QPointer<QQuickItem> m_view;
    QPointer<QQuickWindow> m_window;
    qint64 m_lastKeyMs = -1'000'000;
    bool m_seen = false;
    double m_contentY = 0;
    double m_contentHeight = 0;
    double m_height = 0;
    int m_count = 0;
};
