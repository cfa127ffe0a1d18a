#pragma once

// What the empty orbit says, from the store: listening, paused or out of
// reach, what the assistant watches, when it last looked (by the store's minute
// clock), and the source chips on the outer ring with their offsets. Each
// property notifies only when its value changes: the orbit stays still at rest.
//
//   PlenwickOrbitModel { store: Store }

#include "Store/Assistant/AssistantAvailability.h"
#include "Views/Kit/KitControls.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// Whether the assistant listens, for QML: `orbit.state === OrbitState.Listening`.
class OrbitState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OrbitState holds the states of the orbit only")

public:
    enum State { Listening, Paused, OutOfReach };
    Q_ENUM(State)
};

// A source's chip on the ring, `x` and `y` from its centre.
struct OrbitChip {
    Q_GADGET
    QML_VALUE_TYPE(orbitChip)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(bool calendar MEMBER calendar CONSTANT)
    Q_PROPERTY(QString tooltip MEMBER tooltip CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)

public:
    // "calendar", "slack", "linear" or "github": its brand icon's and object's name.
    QString source;
    // The calendar's chip draws the calendar glyph instead of a brand.
    bool calendar = false;
    QString tooltip;
    double x = 0;
    double y = 0;

    bool operator==(const OrbitChip&) const = default;
};

class PlenwickOrbitModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The assistant's availability, bound from the store.
    Q_PROPERTY(
        AssistantAvailability::Value availability READ availability WRITE setAvailability NOTIFY availabilityChanged)
    Q_PROPERTY(OrbitState::State state READ state NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    // OrbitChip values on a ring of 74.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    // Seconds of ambient motion (pulses, and the drift with them) before the orbit rests.
    Q_PROPERTY(double ambientRun READ ambientRun CONSTANT)

public:
    static constexpr double kRing = 74;
    static constexpr double kPingEvery = 3.6;
    static constexpr double kDriftLap = 90;

    explicit PlenwickOrbitModel(QObject* parent = nullptr);
    ~PlenwickOrbitModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    AssistantAvailability::Value availability() const { return m_availability; }
    void setAvailability(AssistantAvailability::Value availability);
    OrbitState::State state() const { return m_state; }
    bool listening() const { return m_state == OrbitState::Listening; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString statusText() const { return m_statusText; }
    QVariantList chips() const { return m_chips; }
    double ambientRun() const;

    // The turning ring's angle: a lap of 90 s from `base`, `elapsed` seconds in, held once the ambient run is over.
    Q_INVOKABLE double driftAngle(double base, double elapsed) const;
    // The pulse `elapsed` seconds in: a ring growing from 20 to 74 every 3.6 s,
    // faded out once the ambient run is over.
    Q_INVOKABLE KitLook ping(double elapsed) const;

signals:
    void storeChanged();
    void availabilityChanged();
    void changed();
    void statusTextChanged();
    void chipsChanged();

private:
    void update();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    AssistantAvailability::Value m_availability = AssistantAvailability::Unknown;
    OrbitState::State m_state = OrbitState::Listening;
    QString m_title;
    QString m_subtitle;
    QString m_statusText;
    QVariantList m_chips;
};
