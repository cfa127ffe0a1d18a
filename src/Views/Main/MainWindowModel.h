#pragma once

// The main window's root: whether it shows the working shell or the first-run
// flow, its minimum size for each, and the welcome curtain raised when the user
// arrives in the shell while the window is open (not when it opens on the
// shell). When another user signs in, what this computer keeps for a user
// (the first run's flags, the shell's layout flags, where the shell stood)
// changes hands: the new user starts the first run afresh, a returning one
// finds her own. Main thread only.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>

class AppStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

class MainWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY inputsChanged)
    // The window's shell state, handed over with the user defaults when another user signs in.
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY shellChanged)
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
    // From a swap of the window's content, or the curtain's end, until the
    // memory the old content held is given back: its fade has played, it is
    // deleted and its scene is gone from the frame.
    static constexpr std::chrono::milliseconds kSettleTrimDelay{1500};
    static constexpr QSize kFirstRunMinimum{960, 640};
    // The user defaults that are a user's own rather than this computer's.
    static QStringList userOwnedDefaults();

    explicit MainWindowModel(QObject* parent = nullptr);

    // Signed in, and, where the first-run flow exists, with the sign-in ended
    // (its first sync decides whether a calendar is missing), the flow finished
    // and no calendar to connect.
    static bool showsShell(bool signedIn, bool authenticating, bool firstRunAvailable, bool onboardingFinished,
                           bool needsCalendarConnect);

    AppStore* store() const;
    void setStore(AppStore* store);
    ShellState* shell() const;
    void setShell(ShellState* shell);
    bool firstRunAvailable() const { return m_firstRunAvailable; }
    void setFirstRunAvailable(bool available);
    bool onboardingFinished() const { return m_onboardingFinished; }
    void setOnboardingFinished(bool finished);
    bool showsShell() const { return m_showsShell; }
    bool restoring() const { return m_restoring; }
    QSize minimumSize() const { return m_showsShell ? kShellMinimum : kFirstRunMinimum; }
    bool showWelcome() const { return m_showWelcome; }
    bool curtainWaitsForData() const;
    // The memory the old content held is to be given back shortly.
    bool givesBackMemorySoon() const { return m_settleTrim.isActive(); }

    // The window came on screen (`initial`) or the choice changed since: only an
    // arrival in the shell after the first appearance raises the curtain. A
    // window that opens while the session is being restored takes the state
    // the restore settles on as its first one.
    Q_INVOKABLE void noteEntry(bool initial);
    // The curtain has played out.
    Q_INVOKABLE void curtainFinished();

signals:
    void inputsChanged();
    void shellChanged();
    void showsShellChanged();
    void restoringChanged();
    void showWelcomeChanged();

private:
    void update();
    void settleEntry();
    void setShowWelcome(bool show);
    void switchUser(const QString& leaving, const QString& arriving);
    void giveBackFreedMemory();
    static void trimHeap();

    QPointer<AppStore> m_store;
    QPointer<ShellState> m_shell;
    QList<QMetaObject::Connection> m_connections;
    bool m_firstRunAvailable = false;
    bool m_onboardingFinished = false;
    bool m_showsShell = false;
    bool m_showWelcome = false;
    bool m_sawFirstState = false;
    bool m_restoring = false;
    bool m_entryPending = false;
    // The window's content was swapped since it opened: the settle makes its renderer anew.
    bool m_renewRenderer = false;
    QTimer m_settleTrim;
};
