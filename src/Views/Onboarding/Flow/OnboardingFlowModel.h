#pragma once

// The first-run flow's companion (OnboardingFlow): it keeps the flow's own
// navigation state, derives the step to show from it and the central store on
// every change of either, and runs the flow's moves: next, Back (through its
// bridge, OnboardingNav), Skip and finish, with the flow's two user defaults,
// "onboarding.v4.started" and "onboarding.v4.finished". A move lands on the
// next turn of the event loop; the finished flag is written as the exit ends.
// Main thread only.

#include "Views/Onboarding/Flow/OnboardingFlowRules.h"
#include "Views/Onboarding/Flow/OnboardingNav.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class Notifier;
Q_MOC_INCLUDE("Store/AppStore.h")

// The flow's user defaults, shared by the flow, the main window and the menu
// command that replays the tour.
class OnboardingFlags : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr auto kStarted = "onboarding.v4.started";
    static constexpr auto kFinished = "onboarding.v4.finished";

    using QObject::QObject;

    // Forgets both: the next first run starts from the beginning.
    Q_INVOKABLE static void clear();
    static bool started();
    static bool finished();
};

class OnboardingFlowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The assistant's introduction exists; without it the flow passes over its step.
    Q_PROPERTY(bool introductionAvailable READ introductionAvailable WRITE setIntroductionAvailable NOTIFY
                   introductionAvailableChanged)
    // The flow is on screen to stay; false while it leaves the window, when it
    // no longer follows the store.
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged)
    Q_PROPERTY(OnboardingNav* nav READ nav CONSTANT)
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString stepName READ stepName NOTIFY stepChanged)
    Q_PROPERTY(int index READ index NOTIFY stepChanged)
    Q_PROPERTY(QStringList segmentTitles READ segmentTitles CONSTANT)
    // Skip's help text; empty while the step has no Skip.
    Q_PROPERTY(QString skipHelp READ skipHelp NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)
    // 1 forward, -1 back: the way the last move went.
    Q_PROPERTY(double direction READ direction NOTIFY directionChanged)
    // The mode the sign-in form opens in (SignInFormModel.SignIn or .CreateAccount).
    Q_PROPERTY(int signInMode READ signInMode NOTIFY signInModeChanged)
    // Opened for a user already signed in and set up, on a machine where the tour never ran.
    Q_PROPERTY(bool isReturning READ isReturning NOTIFY isReturningChanged)
    Q_PROPERTY(bool leaving READ leaving NOTIFY leavingChanged)
    // Lower-cased e-mails of the calendar accounts connected during this run.
    Q_PROPERTY(QStringList addedAccounts READ addedAccounts NOTIFY addedAccountsChanged)

public:
    enum class Step { Welcome, Signin, Calendar, Calendars, Tools, Plenwick, Ready };
    Q_ENUM(Step)

    // The finish flag is written this long after the exit began.
    static constexpr std::chrono::milliseconds kExitDelay{360};

    explicit OnboardingFlowModel(QObject* parent = nullptr);
    ~OnboardingFlowModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    bool introductionAvailable() const { return m_introductionAvailable; }
    void setIntroductionAvailable(bool available);
    OnboardingNav* nav() const { return m_nav; }
    bool following() const { return m_following && !m_leaving; }
    void setFollowing(bool following);

    onboarding::Step current() const { return m_current; }
    Step step() const { return Step(int(m_current)); }
    QString stepName() const { return onboarding::rawValue(m_current); }
    int index() const { return onboarding::index(m_current); }
    QStringList segmentTitles() const { return onboarding::segmentTitles(); }
    QString skipHelp() const { return onboarding::skipHelp(m_current); }
    bool busy() const;
    bool canGoBack() const;
    double direction() const { return m_direction; }
    int signInMode() const { return m_signInMode; }
    bool isReturning() const { return m_isReturning; }
    bool leaving() const { return m_leaving; }
    QStringList addedAccounts() const;
    const QSet<QString>& addedAccountSet() const { return m_addedAccounts; }
    bool cameThroughCalendar() const { return m_navState.cameThroughCalendar; }
    bool sawCalendarStep() const { return m_sawCalendarStep; }
    std::optional<onboarding::Step> local() const { return m_navState.local; }

    // The flow came on screen.
    Q_INVOKABLE void appear();
    // The welcome step's "Get started" and "I already have an account".
    Q_INVOKABLE void getStarted();
    Q_INVOKABLE void haveAccount();
    Q_INVOKABLE void goNext();
    Q_INVOKABLE void goBack();
    // The title bar's Skip; nothing while busy.
    Q_INVOKABLE void skip();
    Q_INVOKABLE void finish();

signals:
    void storeChanged();
    void introductionAvailableChanged();
    void followingChanged();
    void stepChanged();
    void busyChanged();
    void canGoBackChanged();
    void directionChanged();
    void signInModeChanged();
    void isReturningChanged();
    void leavingChanged();
    void addedAccountsChanged();

private:
    onboarding::FlowInputs inputs() const;
    void storeMoved();
    void stepMoved(onboarding::Step old, onboarding::Step now);
    void connectLanded();
    void signedInMoved();
    void syncNav();
    void noteStarted(onboarding::Step step);
    void openSignInIfReturning();
    void move(onboarding::Step to, double direction);
    void setLocal(std::optional<onboarding::Step> local);
    void setSignInMode(int mode);
    void perform(const QString& pattern);
    // Holds the store's notifier while the flow is on screen to stay.
    void syncNotificationHold();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    OnboardingNav* m_nav;
    bool m_introductionAvailable = false;
    onboarding::FlowNav m_navState;
    onboarding::Step m_current = onboarding::Step::welcome;
    bool m_busy = false;
    bool m_canGoBack = false;
    bool m_signedIn = false;
    double m_direction = 1;
    int m_signInMode = 1;  // SignInFormModel::CreateAccount
    bool m_sawCalendarStep = false;
    QSet<QString> m_addedAccounts;
    bool m_isReturning = false;
    bool m_leaving = false;
    bool m_appeared = false;
    bool m_following = true;
    QPointer<Notifier> m_heldNotifier;
};
