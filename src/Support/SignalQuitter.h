#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into QCoreApplication::quit(), so the event loop
// ends normally and the about-to-quit work (writing what is pending) runs.
// The signal handler only writes to a pipe; the quit happens on the thread
// this object lives on, and the quit deadline (QuitDeadline), when there is
// one, starts counting at the signal. One instance at a time; the previous
// handlers come back when it is destroyed.
class SignalQuitter : public QObject {
public:
    explicit SignalQuitter(QObject* parent = nullptr);
    ~SignalQuitter() override;

    SignalQuitter(const SignalQuitter&) = delete;
    SignalQuitter& operator=(const SignalQuitter&) = delete;

    // False when the handlers could not be installed (logged).
    bool isInstalled() const { return m_installed; }

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};
