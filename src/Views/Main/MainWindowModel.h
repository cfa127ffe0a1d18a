#pragma once

// The main window's root: whether it shows the working shell or the first-run
// flow, its minimum size for each, and the welcome curtain raised when the user
// arrives in the shell while the window is open (not when it opens on the
// shell). Another user's sign-in starts the first run afresh: the flow's
// user defaults go with the earlier user's data. Main thread only.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class MainWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY inputsChanged)
    // The first-run flow is part of the program; without it the session alone decides.
    Q_PROPERTY(bool firstRunAvailable READ firstRunAvailable WRITE setFirstRunAvailable NOTIFY inputsChanged)
    // The user finished the first-run flow (the user default "onboarding.v4.finished").
    Q_PROPERTY(bool onboardingFinished READ onboardingFinished WRITE setOnboardingFinished NOTIFY inputsChanged)
    // The keyring has not yet said whether a session is stored: neither branch shows.
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)
    Q_PROPERTY(bool showsShell READ showsShell NOTIFY showsShellChanged)
    Q_PROPERTY(QSize minimumSize READ minimumSize NOTIFY showsShellChanged)
    Q_PROPERTY(bool showWelcome READ showWelcome NOTIFY showWelcomeChanged)
    // The curtain waits for the first data: there is a calendar account to load.
    Q_PROPERTY(bool curtainWaitsForData READ curtainWaitsForData NOTIFY inputsChanged)

public:
    static constexpr QSize kShellMinimum{1100, 660};
    static constexpr QSize kFirstRunMinimum{960, 640};

    explicit MainWindowModel(QObject* parent = nullptr);

    // Signed in, and, where the first-run flow exists, with the sign-in ended
    // (its first sync decides whether a calendar is missing), the flow finished
    // and no calendar to connect.
    static bool showsShell(bool signedIn, bool authenticating, bool firstRunAvailable, bool onboardingFinished,
                           bool needsCalendarConnect);

    AppStore* store() const;
    void setStore(AppStore* store);
    bool firstRunAvailable() const { return m_firstRunAvailable; }
    void setFirstRunAvailable(bool available);
    bool onboardingFinished() const { return m_onboardingFinished; }
    void setOnboardingFinished(bool finished);
    bool showsShell() const { return m_showsShell; }
    bool restoring() const { return m_restoring; }
    QSize minimumSize() const { return m_showsShell ? kShellMinimum : kFirstRunMinimum; }
    bool showWelcome() const { return m_showWelcome; }
    bool curtainWaitsForData() const;

    // The window came on screen (`initial`) or the choice changed since: only an
    // arrival in the shell after the first appearance raises the curtain. A
    // window that opens while the session is being restored takes the state
    // the restore settles on as its first one.
    Q_INVOKABLE void noteEntry(bool initial);
    // The curtain has played out.
    Q_INVOKABLE void curtainFinished();

signals:
    void inputsChanged();
    void showsShellChanged();
    void restoringChanged();
    void showWelcomeChanged();

private:
    void update();
    void settleEntry();
    void setShowWelcome(bool show);

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    bool m_firstRunAvailable = false;
    bool m_onboardingFinished = false;
    bool m_showsShell = false;
    bool m_showWelcome = false;
    bool m_sawFirstState = false;
    bool m_restoring = false;
    bool m_entryPending = false;
};
