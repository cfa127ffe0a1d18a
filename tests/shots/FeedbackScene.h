#pragma once

// Where the feedback scenes send (QML singleton FeedbackScene of Plenwick.Shots):
// a local server of the tool's own that takes every message.

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

class FeedbackScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl serverUrl READ serverUrl CONSTANT)
public:
    using QObject::QObject;
    QUrl serverUrl() const { return server(); }
    // Set once by the tool before any scene loads.
    static void setServer(const QUrl& url) { server() = url; }

private:
    static QUrl& server() {
        static QUrl url;
        return url;
    }
};
