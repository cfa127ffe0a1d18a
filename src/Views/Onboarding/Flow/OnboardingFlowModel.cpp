/*
 * Derives the onboarding step from the store's state and the flow's own m_navState, and keeps the
 * last seen step, busy and back values so that signals go out only on a real change. Store signals
 * and local moves both end in storeMoved(), which compares, stores, emits and runs the step
 * handlers. The store must be set before appear(), which fixes the opening step and wires the
 * navigation bridge. finish() stops the following, after which store changes no longer alter what
 * is shown.
 */
#include "Views/Onboarding/Flow/OnboardingFlowModel.h"

#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Store/Notify/Notifier.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/SignIn/SignInFormModel.h"

#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;
using FlowStep = onboarding::Step;

// ---- the flags ------------------------------------------------------------------------------

void OnboardingFlags::clear() {
    UserDefaults& defaults = UserDefaults::instance();
    defaults.remove(QString::fromLatin1(kStarted));
    defaults.remove(QString::fromLatin1(kFinished));
}

bool OnboardingFlags::started() { return UserDefaults::instance().flag(QString::fromLatin1(kStarted), false); }

bool OnboardingFlags::finished() { return UserDefaults::instance().flag(QString::fromLatin1(kFinished), false); }

// ---- the flow -----------------------------------------------------------------------------

OnboardingFlowModel::OnboardingFlowModel(QObject* parent) : QObject(parent), m_nav(new OnboardingNav(this)) {
    m_signInMode = SignInFormModel::CreateAccount;
}

OnboardingFlowModel::~OnboardingFlowModel() {
    if (m_heldNotifier) m_heldNotifier->release();
}

// Called whenever the store or following() changes. The old notifier is released before the new
// one is held, so each hold() is paired with one release(); the destructor gives back a hold still
// open.
void OnboardingFlowModel::syncNotificationHold() {
    // Banners about the user's data would pop up over the flow: they wait until it ends.
    Notifier* wanted = m_store && following() ? m_store->notifierPart() : nullptr;
    if (wanted == m_heldNotifier) return;
    if (m_heldNotifier) m_heldNotifier->release();
    m_heldNotifier = wanted;
    if (m_heldNotifier) m_heldNotifier->hold();
}

void OnboardingFlowModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        // Recorded here so that storeMoved() reacts only to a later change of sign-in.
        m_signedIn = m_store->isSignedIn();
        for (auto signal : {&AppStore::isSignedInChanged, &AppStore::isAuthenticatingChanged,
                            &AppStore::accountsChanged, &AppStore::settingsChanged, &AppStore::connectingChanged})
            m_connections << connect(m_store, signal, this, &OnboardingFlowModel::storeMoved);
        m_connections << connect(m_store, &AppStore::connectOutcomeChanged, this, &OnboardingFlowModel::connectLanded);
        // The current step is the same rule evaluated afresh; no handler runs for the first value.
        m_current = onboarding::currentStep(inputs(), m_navState);
        m_busy = busy();
        m_canGoBack = canGoBack();
    }
    syncNotificationHold();
    emit storeChanged();
    emit stepChanged();
    emit busyChanged();
    emit canGoBackChanged();
}

void OnboardingFlowModel::setIntroductionAvailable(bool available) {
    if (available == m_introductionAvailable) return;
    m_introductionAvailable = available;
    emit introductionAvailableChanged();
}

void OnboardingFlowModel::setFollowing(bool following) {
    if (following == m_following) return;
    m_following = following;
    syncNotificationHold();
    emit followingChanged();
    // Catches up with whatever the store changed while the flow was not following.
    if (following) storeMoved();
}

onboarding::FlowInputs OnboardingFlowModel::inputs() const {
    if (!m_store) return {};
    return {.signedIn = m_store->isSignedIn(),
            .authenticating = m_store->isAuthenticating(),
            .needsCalendarConnect = m_store->needsCalendarConnect(),
            .hasAccounts = !m_store->accounts().isEmpty(),
            .connecting = m_store->connecting().has_value()};
}

bool OnboardingFlowModel::busy() const { return onboarding::isBusy(inputs()); }

bool OnboardingFlowModel::canGoBack() const { return onboarding::canGoBack(m_current, inputs(), m_navState); }

QStringList OnboardingFlowModel::addedAccounts() const {
    QStringList list(m_addedAccounts.cbegin(), m_addedAccounts.cend());
    list.sort();
    return list;
}

// Everything the flow reads may have moved: the handlers run for what changed.
void OnboardingFlowModel::storeMoved() {
    // A flow on its way out stays as it was seen last.
    if (!m_store || !following()) return;
    const bool signedIn = m_store->isSignedIn();
    if (signedIn != m_signedIn) {
        m_signedIn = signedIn;
        // Only signing out has a handler. It runs before the step is computed because it rewrites
        // m_navState.local, which that computation reads.
        if (!signedIn) signedInMoved();
    }
    const FlowStep now = onboarding::currentStep(inputs(), m_navState);
    if (now != m_current) {
        const FlowStep old = m_current;
        // Stored before the signal, so a listener that leads back into storeMoved() does not see
        // the same change again.
        m_current = now;
        emit stepChanged();
        stepMoved(old, now);
    }
    const bool isBusy = busy();
    if (isBusy != m_busy) {
        m_busy = isBusy;
        emit busyChanged();
        syncNav();
    }
    const bool back = canGoBack();
    if (back != m_canGoBack) {
        m_canGoBack = back;
        emit canGoBackChanged();
        syncNav();
    }
}

void OnboardingFlowModel::stepMoved(FlowStep old, FlowStep now) {
    if (now == FlowStep::calendar) m_sawCalendarStep = true;
    noteStarted(now);
    // An error shown on the sign-in form does not outlive it, unless its sign-in still runs.
    if (old == FlowStep::signin && now != FlowStep::signin && m_store && !m_store->isAuthenticating() &&
        m_store->authError())
        m_store->setAuthError(std::nullopt);
    syncNav();
}

void OnboardingFlowModel::connectLanded() {
    if (!m_store || !following()) return;
    const std::optional<ConnectOutcome>& outcome = m_store->connectOutcome();
    // A connect counts only once the calendar step has been shown, and below only for a Google or
    // Microsoft flow that ended connected.
    if (!m_sawCalendarStep || !outcome) return;
    if (outcome->flow != ConnectFlow::google && outcome->flow != ConnectFlow::microsoft) return;
    if (outcome->result.kind() != ConnectOutcome::Result::Case::connected) return;
    m_navState.cameThroughCalendar = true;
    // Before the first sync the account may be one the server already had.
    if (m_store->lastSyncAt()) {
        // Lower-casing makes the same address in another case a single entry in the set.
        m_addedAccounts.insert(outcome->result.text().toLower());
        emit addedAccountsChanged();
    }
    storeMoved();
}

void OnboardingFlowModel::signedInMoved() {
    m_navState.local.reset();
    openSignInIfReturning();
}

// The bridge gets the stricter value: the back property may stay true during a sign-in, yet the
// bridge's Back is off while busy.
void OnboardingFlowModel::syncNav() { m_nav->setCanGoBack(canGoBack() && !busy()); }

void OnboardingFlowModel::noteStarted(FlowStep step) {
    // Written once, and only from the welcome or sign-in step; a flow that opens at a later step
    // leaves the flag unset.
    if (OnboardingFlags::started() || (step != FlowStep::welcome && step != FlowStep::signin)) return;
    UserDefaults::instance().setValue(QString::fromLatin1(OnboardingFlags::kStarted), true);
}

void OnboardingFlowModel::openSignInIfReturning() {
    if (!m_store) return;
    // A recorded sync owner or a pending sign-in error is enough to skip the welcome step and open
    // the form in its sign-in mode.
    if (!Persistence::syncOwner() && !m_store->authError()) return;
    setSignInMode(SignInFormModel::SignIn);
    m_navState.local = FlowStep::signin;
}

void OnboardingFlowModel::appear() {
    // Without a store the call leaves m_appeared false, so appear() can be called again once there
    // is one.
    if (!m_store || m_appeared) return;
    m_appeared = true;
    // Must be read before noteStarted() below, which can set the very flag tested here.
    const bool returning = m_store->isSignedIn() && !m_store->needsCalendarConnect() && !OnboardingFlags::started();
    if (returning != m_isReturning) {
        m_isReturning = returning;
        emit isReturningChanged();
    }
    if (!m_store->isSignedIn()) openSignInIfReturning();
    // Where the flow opens is its first step, not a move: no handler runs for it.
    const FlowStep first = onboarding::currentStep(inputs(), m_navState);
    if (first != m_current) {
        m_current = first;
        emit stepChanged();
    }
    noteStarted(m_current);
    if (m_current == FlowStep::calendar) m_sawCalendarStep = true;
    // The actions are handed to the bridge, so they check that the model still exists before
    // calling it.
    QPointer<OnboardingFlowModel> self(this);
    m_nav->setActions(
        [self] {
            if (self) self->goBack();
        },
        [self] {
            if (self) self->finish();
        });
    m_busy = busy();
    m_canGoBack = canGoBack();
    emit busyChanged();
    emit canGoBackChanged();
    syncNav();
}

void OnboardingFlowModel::getStarted() {
    setSignInMode(SignInFormModel::CreateAccount);
    goNext();
}

void OnboardingFlowModel::haveAccount() {
    setSignInMode(SignInFormModel::SignIn);
    goNext();
}

void OnboardingFlowModel::goNext() {
    if (const std::optional<FlowStep> next = onboarding::nextStep(m_current, m_introductionAvailable)) move(*next, 1);
}

void OnboardingFlowModel::goBack() {
    // The bridge is asked first; if it takes the Back for itself, the step stays.
    if (m_nav->intercept()) return;
    // Back is withdrawn while a sign-in or a connect runs, for keys as for the button.
    if (!canGoBack() || busy()) return;
    if (const std::optional<FlowStep> previous = onboarding::previousStep(m_current, m_introductionAvailable))
        move(*previous, -1);
}

void OnboardingFlowModel::skip() {
    if (!m_store || busy()) return;
    switch (onboarding::skipAction(m_current)) {
    // No move() here: the step follows when the store signals its change.
    case onboarding::SkipAction::skipCalendar: m_store->skipCalendarConnect(); break;
    case onboarding::SkipAction::finish: finish(); break;
    case onboarding::SkipAction::none: break;
    }
}

void OnboardingFlowModel::finish() {
    // m_leaving is never reset, so a second call does nothing.
    if (m_leaving || !m_store) return;
    perform(u"levelChange"_s);
    m_leaving = true;
    // Comes after m_leaving is set, since following() reads it: the wanted notifier is now null
    // and the held one is released.
    syncNotificationHold();
    emit leavingChanged();
    emit followingChanged();
    // The timer is tied to this object, so the flag is written only if the model lives through the
    // 360 ms.
    QTimer::singleShot(kExitDelay, this, [] {
        UserDefaults::instance().setValue(QString::fromLatin1(OnboardingFlags::kFinished), true);
    });
}

void OnboardingFlowModel::move(FlowStep to, double direction) {
    if (!m_store) return;
    if (direction != m_direction) {
        m_direction = direction;
        emit directionChanged();
    }
    // The direction is in place before the step changes, so both screens slide its way.
    QTimer::singleShot(0, this, [this, to] {
        setLocal(to);
        perform(u"alignment"_s);
    });
}

void OnboardingFlowModel::setLocal(std::optional<FlowStep> local) {
    // Setting the local step does not itself change the shown one; storeMoved() works that out
    // from it together with the store. During the exit it returns early, so a late move shows
    // nothing.
    m_navState.local = local;
    storeMoved();
}

void OnboardingFlowModel::setSignInMode(int mode) {
    if (mode == m_signInMode) return;
    m_signInMode = mode;
    emit signInModeChanged();
}

void OnboardingFlowModel::perform(const QString& pattern) { Haptics::shared().perform(pattern); }
