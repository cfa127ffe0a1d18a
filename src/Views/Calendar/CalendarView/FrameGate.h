#pragma once

// Opens once its window has drawn a picture made after the gate was, so work
// out of view can wait until what is in view has shown. A window that draws
// nothing for a while (hidden, or never set) opens it all the same.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

class FrameGate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    // Milliseconds it waits for a picture before it opens anyway, counted from when it was made.
    Q_PROPERTY(int patience READ patience WRITE setPatience NOTIFY patienceChanged)

public:
    static constexpr int kPatienceMs = 400;

    explicit FrameGate(QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    bool isOpen() const { return m_open; }
    int patience() const { return m_patienceMs; }
    void setPatience(int ms);

signals:
    void windowChanged();
    void openChanged();
    void patienceChanged();

private:
    void openNow();

    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_connections;
    QTimer m_patience;
    QElapsedTimer m_age;
    int m_patienceMs = kPatienceMs;
    // A frame begun after the gate was made: the next picture the window shows has what it made.
    bool m_frameBegun = false;
    bool m_open = false;
};
