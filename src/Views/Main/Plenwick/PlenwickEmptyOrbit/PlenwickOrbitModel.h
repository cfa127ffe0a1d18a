#pragma once

// What the empty orbit says, from the store: listening, paused or out of
// reach, what the assistant watches, when it last looked (written again every
// 30 s), and the source chips on the outer ring with their offsets.
//
//   PlenwickOrbitModel { store: Store }

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class PlenwickOrbitModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The assistant's availability ("on", "off", "unknown", "unreachable"), bound from the store.
    Q_PROPERTY(QString availability READ availability WRITE setAvailability NOTIFY availabilityChanged)
    // "listening", "paused" or "outOfReach".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // { source ("calendar" | "slack" | "linear" | "github"), tooltip, x, y } on a ring of 74.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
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
    QString availability() const { return m_availability; }
    void setAvailability(const QString& availability);
    QString state() const { return m_state; }
    bool listening() const { return m_state == QLatin1StringView("listening"); }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString statusText() const { return m_statusText; }
    QVariantList chips() const { return m_chips; }
    double ambientRun() const;

    // The turning ring's angle: a lap of 90 s from `base`, `elapsed` seconds in, held once the ambient run is over.
    Q_INVOKABLE double driftAngle(double base, double elapsed) const;
    // The pulse `elapsed` seconds in: { scale, opacity } of a ring growing from 20 to 74 every 3.6 s,
    // faded out once the ambient run is over.
    Q_INVOKABLE QVariantMap ping(double elapsed) const;

signals:
    void storeChanged();
    void availabilityChanged();
    void changed();

private:
    void update();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QTimer m_tick;
    QString m_availability = QStringLiteral("unknown");
    QString m_state = QStringLiteral("listening");
    QString m_title;
    QString m_subtitle;
    QString m_statusText;
    QVariantList m_chips;
};
