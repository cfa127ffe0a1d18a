/*
 * Turns the store and the assistant's availability into the orbit's words and chips. setStore()
 * and setAvailability() both end in update(), as do the store's and the assistant's change
 * signals, and update() works everything out again from those two inputs. The state, title and
 * subtitle share one signal, while the status text and the chips each have their own. The motion
 * functions stand apart: they depend on their arguments and the constants alone, so the caller
 * keeps the time.
 */
#include "Views/Main/Plenwick/PlenwickEmptyOrbit/PlenwickOrbitModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/NotifyingField.h"
#include "Views/Main/Plenwick/PlenwickEmptyOrbit/OrbitRules.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString orbitSourceName(orbit::Source s) {
    switch (s) {
    case orbit::Source::calendar: return u"calendar"_s;
    case orbit::Source::slack: return u"slack"_s;
    case orbit::Source::linear: return u"linear"_s;
    case orbit::Source::github: return u"github"_s;
    }
    return {};
}

OrbitState::State orbitState(orbit::State s) {
    switch (s) {
    case orbit::State::listening: return OrbitState::Listening;
    case orbit::State::paused: return OrbitState::Paused;
    case orbit::State::outOfReach: return OrbitState::OutOfReach;
    }
    // A value outside the enum counts as listening, the state m_state also starts in.
    return OrbitState::Listening;
}

}  // namespace

PlenwickOrbitModel::PlenwickOrbitModel(QObject* parent) : QObject(parent) { update(); }

PlenwickOrbitModel::~PlenwickOrbitModel() {
    // QObject's destructor would cut these after this class's members are gone; cut here, no
    // signal can reach update() once the texts and chips are destroyed.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void PlenwickOrbitModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store may live on, and its signals would keep running update() for a store no longer
    // shown.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        for (auto signal :
             {&AppStore::accountsChanged, &AppStore::calendarsChanged, &AppStore::slackConnectionsChanged,
              &AppStore::linearConnectionsChanged, &AppStore::githubConnectionsChanged, &AppStore::nowChanged})
            m_connections << connect(store, signal, this, &PlenwickOrbitModel::update);
        if (AssistantStore* assistant = store->assistantPart())
            m_connections << connect(assistant, &AssistantStore::lastRefreshChanged, this, &PlenwickOrbitModel::update);
    }
    // Direct handlers of this signal run before update(), so they still read the words and chips
    // worked out for the earlier store.
    emit storeChanged();
    update();
}

void PlenwickOrbitModel::setAvailability(AssistantAvailability::Value availability) {
    if (availability == m_availability) return;
    m_availability = availability;
    emit availabilityChanged();
    update();
}

void PlenwickOrbitModel::update() {
    const AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    const orbit::State state = orbit::stateOf(m_availability);
    const QList<orbit::Source> connected =
        m_store ? orbit::connected(!m_store->slackConnections().isEmpty(), !m_store->linearConnections().isEmpty(),
                                   !m_store->githubConnections().isEmpty())
                : orbit::connected(false, false, false);
    // Disabled accounts add nothing: enabled ones with 3 and 2 calendars and a disabled one with 4
    // give 5.
    int calendars = 0;
    if (m_store)
        for (const GoogleAccount& a : m_store->accounts())
            if (a.isEnabled) calendars += int(m_store->eventsPart()->calendars(a.email).size());

    const OrbitState::State shownState = orbitState(state);
    QString title = orbit::title(state);
    QString subtitle = orbit::subtitle(state, orbit::watching(connected, calendars));
    // Compared before the moves below overwrite the old values.
    const bool changedNow = shownState != m_state || title != m_title || subtitle != m_subtitle;
    m_state = shownState;
    m_title = std::move(title);
    m_subtitle = std::move(subtitle);
    // The words move by minutes: measured at the store's minute tick, they
    // change in the frame that moves the grid's now line, not in one of their own.
    QDateTime now = m_store ? m_store->now() : QDateTime();
    // Without a valid minute tick the store's own clock stands in, and without a store the
    // system's UTC time.
    if (!now.isValid()) now = m_store ? m_store->clock().now() : QDateTime::currentDateTimeUtc();
    QString status = orbit::statusText(state, assistant ? assistant->lastRefresh() : std::nullopt, now);
    QVariantList chipValues;
    const QList<orbit::Source> chips = orbit::chips(connected);
    for (int i = 0; i < chips.size(); ++i) {
        const QPointF at = orbit::chipOffset(i, int(chips.size()), kRing);
        chipValues.append(QVariant::fromValue(OrbitChip{orbitSourceName(chips[i]), chips[i] == orbit::Source::calendar,
                                                        orbit::tooltip(chips[i]), at.x(), at.y()}));
    }
    // Held back until state, title and subtitle are all stored, so a handler reading one of them
    // sees the new set. The status text and chips are still the old ones here.
    if (changedNow) emit changed();
    notifying::assign(*this, m_statusText, std::move(status), &PlenwickOrbitModel::statusTextChanged);
    // A new list would make the ring's chips again (and, with motion, fly in again).
    notifying::assign(*this, m_chips, std::move(chipValues), &PlenwickOrbitModel::chipsChanged);
}

double PlenwickOrbitModel::ambientRun() const { return orbit::ambientRun(kPingEvery); }

// The same kPingEvery goes in here, in ping() and in ambientRun(), so the drift, the pulses and
// the stated run time rest on one span.
double PlenwickOrbitModel::driftAngle(double base, double elapsed) const {
    return orbit::restingDrift(base, elapsed, kDriftLap, kPingEvery);
}

KitLook PlenwickOrbitModel::ping(double elapsed) const {
    const orbit::PingLook look = orbit::restingPing(elapsed, kPingEvery, 20, kRing);
    return {look.scale, look.opacity};
}
