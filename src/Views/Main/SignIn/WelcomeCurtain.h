#pragma once

// The cover over the main window at start-up: the product lockup assembles,
// the letters of the name fill with a rising liquid while the first data
// loads, top up once it is there (or after 10 s of patience), and the cover
// fades and hands back. Its steps run on a clock, so tests move time by hand.

#include "Support/AsyncClock.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace ob {

// The liquid's surface across `rect` (y grows downwards) for a fill `level`
// (0 to 1 from the bottom edge) and wave `phase`: 49 points, none at level 0.001
// or less. `amplitude` is the wave's height before it flattens near the top.
QList<QPointF> liquidSurface(const QRectF& rect, double level, double phase, double amplitude);
// The liquid body: the surface closed along the bottom edge.
QList<QPointF> liquidFill(const QRectF& rect, double level, double phase, double amplitude);
inline constexpr double kLiquidAmplitude = 3.2;
// The surface travels at 2.4 radians a second, counted from 1 January 2001.
double liquidPhase(double secondsSince2001);
// The bright meniscus fades out over the last 18 % of the fill.
double meniscusOpacity(double level);

class WelcomeCurtain {
public:
    // `changed` after every change of the state below; `finished` once, when the owner may remove it.
    WelcomeCurtain(async::Clock& clock, std::function<void()> changed, std::function<void()> finished);
    ~WelcomeCurtain();
    WelcomeCurtain(const WelcomeCurtain&) = delete;
    WelcomeCurtain& operator=(const WelcomeCurtain&) = delete;

    // Inputs from the owner. A change after the first appearance considers leaving.
    void setWaitsForData(bool waits);
    void setIsReady(bool ready);
    bool waitsForData() const { return m_waitsForData; }
    bool isReady() const { return m_isReady; }

    // The curtain came on screen.
    void run(bool reduceMotion);

    double spread() const { return m_spread; }
    bool marksIn() const { return m_marksIn; }
    bool named() const { return m_named; }
    bool leaving() const { return m_leaving; }
    bool impact() const { return m_impact; }
    bool assembled() const { return m_assembled; }
    bool departed() const { return m_departed; }
    bool reduceMotion() const { return m_reduceMotion; }
    bool fillBegan() const { return m_fillBegan.has_value(); }
    bool toppingUp() const { return m_toppingUpFrom.has_value(); }

    // The fill level now, or at `seconds` of the clock's elapsed time.
    double level() const;
    double level(double seconds) const;
    // "Loading your calendar" while waiting for data that is not there, else "Plenwick".
    QString accessibleName() const;

    // Entrance steps, seconds after appearing.
    static constexpr double kPiecesJoin = 0.12, kImpact = 0.3, kNamed = 0.38, kImpactEnd = 0.42;
    static constexpr double kFillStarts = 0.52, kAssembled = 0.95;
    static constexpr double kPatience = 10, kTopUp = 0.74, kTopUpRise = 0.4;
    static constexpr double kFinishAfterFade = 0.32, kFinishAfterFadeReduced = 0.2;
    static constexpr double kStartSpread = 1.15;

private:
    struct TopUp {
        double at;
        double level;
    };
    double seconds() const;
    void after(double seconds, std::function<void()> step);
    void considerLeaving();
    void armPatience();
    void topUpAndLeave();
    void depart();
    void changed() {
        if (m_changed) m_changed();
    }

    async::Clock& m_clock;
    std::function<void()> m_changed;
    std::function<void()> m_finished;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_waitsForData = false;
    bool m_isReady = false;
    bool m_running = false;
    bool m_reduceMotion = false;
    double m_spread = kStartSpread;
    bool m_marksIn = false;
    bool m_named = false;
    bool m_leaving = false;
    bool m_impact = false;
    bool m_assembled = false;
    bool m_departed = false;
    bool m_finishedCalled = false;
    std::optional<double> m_fillBegan;
    std::optional<TopUp> m_toppingUpFrom;
};

}  // namespace ob
