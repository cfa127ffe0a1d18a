#pragma once

// What the first-run scenes lay over the fixture store (QML singleton
// OnboardingScene of Plenwick.Shots): Ana before her calendar is connected and
// as her Google account lands, her work tools connected with a Linear
// workspace's teams and columns at hand, and what the assistant found today.
// reset() puts the fixture back as it was.

#include <QObject>
#include <QQmlEngine>
#include <QString>

class OnboardingScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // No calendar account yet (and the flow's start remembered or not).
    Q_INVOKABLE void withoutCalendars(bool started);
    // Her Google account lands from the calendar step, with a calendar shared with her.
    Q_INVOKABLE void landGoogle();
    // Slack and a new Linear workspace connected, the workspace's lists in the fetch cache.
    Q_INVOKABLE void connectTools();
    // `count` items that need her today and `handled` handled quietly; the assistant on.
    Q_INVOKABLE void found(int count, int handled);
    Q_INVOKABLE void setStarted(bool started);
    // Google's connect waits for the browser, as the store's flow does; then it
    // fails with `failure` (none: it goes on waiting).
    Q_INVOKABLE void googleWaits();
    Q_INVOKABLE void googleFails(const QString& failure);
    // A connect step records a start from it, as a press of Connect does.
    Q_INVOKABLE void recordStart(QObject* step);
    // Moves the fixture's stopped clock on: the introduction's pauses pass at once.
    Q_INVOKABLE void advanceClock(int milliseconds);
    Q_INVOKABLE void reset();
};
