#include "Views/Main/MainWindowModel.h"

#include "Store/AppStore.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/NotificationCenter/NotificationCenterModel.h"
#include "Views/Main/RendererRenewal.h"
#include "Views/Main/Shell/InboxTray/InboxRules.h"
#include "Views/Main/Shell/ShellLayoutModel.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Onboarding/Flow/OnboardingFlowModel.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::StringLiterals;

MainWindowModel::MainWindowModel(QObject* parent) : QObject(parent) {
    m_settleTrim.setSingleShot(true);
    m_settleTrim.setInterval(kSettleTrimDelay);
    connect(&m_settleTrim, &QTimer::timeout, this, &MainWindowModel::giveBackFreedMemory);
}

void MainWindowModel::giveBackFreedMemory() {
    // Signing out and in replaces the window's whole content; what the old
    // content's scripts and items held stays in the allocator's pools
    // (hundreds of megabytes over a few turns) unless it is given back.
    if (QQmlEngine* engine = qmlEngine(this)) engine->collectGarbage();
    // The scene graph's caches (pipelines, upload pools) go when asked; its
    // renderer's pool of batches, tens of megabytes of the old content's
    // buffers a swap, only with the renderer, which the next frame makes anew.
    if (auto* item = qobject_cast<QQuickItem*>(parent()))
        if (QQuickWindow* window = item->window()) {
            window->releaseResources();
            // Not for the launch's first content: its pool is what it draws.
            if (std::exchange(m_renewRenderer, false)) RendererRenewal::renew(*window, trimHeap);
        }
    trimHeap();
}

void MainWindowModel::trimHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

QStringList MainWindowModel::userOwnedDefaults() {
    // The window frames and the update checks are this computer's and stay.
    return {QString::fromLatin1(OnboardingFlags::kStarted), QString::fromLatin1(OnboardingFlags::kFinished),
            QString::fromLatin1(ShellLayoutModel::kRailOpenKey),
            // SidebarCalendars.qml's folded calendars list.
            u"shell.sidebar.calendarsCollapsed"_s, QString::fromLatin1(inbox::kFilterKey),
            QString(NotificationCenterModel::kGesturesUsedKey)};
}

bool MainWindowModel::showsShell(bool signedIn, bool authenticating, bool firstRunAvailable, bool onboardingFinished,
                                 bool needsCalendarConnect) {
    if (!signedIn) return false;
    return !firstRunAvailable || (!authenticating && onboardingFinished && !needsCalendarConnect);
}

AppStore* MainWindowModel::store() const { return m_store; }

void MainWindowModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store)
        for (auto signal : {&AppStore::sessionChanged, &AppStore::accountsChanged, &AppStore::settingsChanged,
                            &AppStore::isRestoringSessionChanged, &AppStore::isAuthenticatingChanged})
            m_connections << connect(m_store, signal, this, [this] {
                emit inputsChanged();
                update();
            });
    if (m_store) m_connections << connect(m_store, &AppStore::userSwitched, this, &MainWindowModel::switchUser);
    emit inputsChanged();
    update();
}

ShellState* MainWindowModel::shell() const { return m_shell; }

void MainWindowModel::setShell(ShellState* shell) {
    if (shell == m_shell) return;
    m_shell = shell;
    emit shellChanged();
}

void MainWindowModel::switchUser(const QString& leaving, const QString& arriving) {
    UserDefaults::instance().switchUser(leaving, arriving, userOwnedDefaults());
    if (m_shell) m_shell->switchUser(leaving, arriving);
}

void MainWindowModel::setFirstRunAvailable(bool available) {
    if (available == m_firstRunAvailable) return;
    m_firstRunAvailable = available;
    emit inputsChanged();
    update();
}

void MainWindowModel::setOnboardingFinished(bool finished) {
    if (finished == m_onboardingFinished) return;
    m_onboardingFinished = finished;
    emit inputsChanged();
    update();
}

bool MainWindowModel::curtainWaitsForData() const { return m_store && !m_store->accounts().isEmpty(); }

void MainWindowModel::update() {
    const bool restoring = m_store && m_store->isRestoringSession();
    if (restoring != m_restoring) {
        m_restoring = restoring;
        emit restoringChanged();
    }
    const bool shell = m_store && showsShell(m_store->isSignedIn(), m_store->isAuthenticating(), m_firstRunAvailable,
                                             m_onboardingFinished, m_store->needsCalendarConnect());
    if (shell != m_showsShell) {
        m_showsShell = shell;
        emit showsShellChanged();
        // Changes before the window first appears are part of how it opens.
        if (m_sawFirstState) {
            noteEntry(false);
            m_renewRenderer = true;
        }
        // The curtain greets an arrival in the shell; it never covers the first run.
        if (!shell) setShowWelcome(false);
        // Not while the curtain plays: it gives the memory back when it ends.
        // Nor for the state the window opens on: there is no old content to
        // give back, and the renderer's caches it would drop (every pipeline,
        // the glyph caches) would all be made again for the next frame.
        if (!m_showWelcome && m_sawFirstState) m_settleTrim.start();
    }
    settleEntry();
}

void MainWindowModel::settleEntry() {
    if (!m_entryPending || m_restoring) return;
    m_entryPending = false;
    m_sawFirstState = true;
}

void MainWindowModel::noteEntry(bool initial) {
    if (!m_sawFirstState) {
        if (initial && m_restoring) m_entryPending = true;
        else if (!m_entryPending) m_sawFirstState = true;
        return;
    }
    if (!initial && m_showsShell) setShowWelcome(true);
}

void MainWindowModel::curtainFinished() {
    setShowWelcome(false);
    m_settleTrim.start();
}

void MainWindowModel::setShowWelcome(bool show) {
    if (show == m_showWelcome) return;
    m_showWelcome = show;
    if (show) m_settleTrim.stop();
    emit showWelcomeChanged();
}
