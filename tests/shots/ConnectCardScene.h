#pragma once

// What the connect-card scene lays over the fixture store (QML singleton
// ConnectCardScene of Plenwick.Shots): an assistant reply asking to connect
// Google Calendar, Slack and Outlook; a second Google account landing through
// its card with calendars shared with Ana among its own; a Slack connect that
// failed; an Outlook sign-in waiting in the browser. reset() puts the fixture
// back as it was.

#include <QObject>
#include <QQmlEngine>

class ConnectCardScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The conversation: Ana's ask and the reply with the three cards.
    Q_INVOKABLE void showCards();
    Q_INVOKABLE void landGoogle();
    Q_INVOKABLE void failSlack();
    Q_INVOKABLE void outlookWaits();
    Q_INVOKABLE void reset();
};
