#pragma once

// The named animation curves and how they become Qt Quick animations.
//
// A spring is given as the design gives it: a response (about one period, in
// seconds) and a damping fraction (1 never overshoots). Qt's SpringAnimation
// steps a different, discrete spring every 16 ms:
//     v += spring·(target − x) − damping·v;   x += v·0.016      (mass 1)
// so `spring` and `damping` are chosen to put that recurrence's poles where the
// continuous spring's poles land after one step (z = e^{s·h}). The animation then
// moves as the continuous spring does, overshoot included, where the naive
// k·h / c·h conversion under-shoots and can exceed Qt's damping cap of 1.

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>
#include <QVariantList>

namespace kit {

// Qt's fixed spring step, seconds.
inline constexpr double kSpringStep = 0.016;

struct SpringParameters {
    double spring = 0;
    double damping = 0;
    double mass = 1;
};

// `spring`/`damping` for Qt's recurrence that match the continuous spring's poles.
SpringParameters fitSpringAnimation(double response, double dampingFraction, double step = kSpringStep);
// The naive conversion (stiffness·h, damping coefficient·h), kept to show why it is not used.
SpringParameters naiveSpringAnimation(double response, double dampingFraction, double step = kSpringStep);

// Overshoot past the target of a move from rest, as a fraction of the distance.
double analyticOvershoot(double dampingFraction);

// The continuous spring on its way from rest at 0 to 1: where it is after
// `seconds`, and how fast it moves then (per second).
struct SpringPoint {
    double value = 0;
    double speed = 0;
};
SpringPoint springStep(double response, double dampingFraction, double seconds);
// That way drawn as an Easing.BezierSpline over `seconds` (at most ten cubic
// pieces that meet the spring's value and speed at their ends, ending at
// (1, 1)): item views' transitions run one animation per moving item, which a
// NumberAnimation can and Qt's SpringAnimation cannot.
QVariantList springSpline(double response, double dampingFraction, double seconds, int pieces = 10);

struct SpringRun {
    double overshoot = 0;  // fraction of the distance
    double settledAt = 0;  // seconds, when the run stopped (or the time limit)
    double finalGap = 0;   // |target − value| when it stopped, as a fraction of the distance
    bool stopped = false;
};
// The continuous spring from rest at 0 to 1, integrated finely (RK4).
SpringRun simulateContinuousSpring(double response, double dampingFraction, double limit = 5.0);
// Qt's SpringAnimation from `from` to `to` with these parameters and stop threshold,
// frame by frame as Qt runs it (16 ms steps, stop when speed and gap are below epsilon).
SpringRun simulateSpringAnimation(const SpringParameters& p, double from, double to, double epsilon,
                                  double limit = 5.0);

// Stop thresholds of a spring, by what it moves. Qt's default (0.01) stops a
// scale spring from 0.96 to 1 a quarter of the way short.
namespace SpringEpsilon {
inline constexpr double scale = 0.001;
inline constexpr double opacity = 0.001;
inline constexpr double pixels = 0.25;
inline constexpr double degrees = 0.05;
}  // namespace SpringEpsilon

// One named animation: a spring or a timing curve.
class MotionCurve {
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(bool isSpring READ isSpring CONSTANT)
    Q_PROPERTY(double response READ response CONSTANT)
    Q_PROPERTY(double dampingFraction READ dampingFraction CONSTANT)
    Q_PROPERTY(double blendDuration READ blendDuration CONSTANT)
    Q_PROPERTY(double spring READ spring CONSTANT)
    Q_PROPERTY(double damping READ damping CONSTANT)
    Q_PROPERTY(double mass READ mass CONSTANT)
    Q_PROPERTY(int duration READ durationMs CONSTANT)
    Q_PROPERTY(QVariantList bezierCurve READ bezierCurve CONSTANT)

public:
    enum class Kind { Spring, InteractiveSpring, EaseOut, TimingCurve };
    Q_ENUM(Kind)

    MotionCurve() = default;
    static MotionCurve spring(double response, double dampingFraction, double blendDuration = 0);
    static MotionCurve interactiveSpring(double response, double dampingFraction, double blendDuration);
    static MotionCurve easeOut(double seconds);
    static MotionCurve timingCurve(QPointF c1, QPointF c2, double seconds);

    Kind kind() const { return m_kind; }
    bool isSpring() const { return m_kind == Kind::Spring || m_kind == Kind::InteractiveSpring; }
    double response() const { return m_response; }
    double dampingFraction() const { return m_dampingFraction; }
    double blendDuration() const { return m_blend; }
    // SpringAnimation's parameters (springs only; 0 otherwise).
    double spring() const { return m_fit.spring; }
    double damping() const { return m_fit.damping; }
    double mass() const { return m_fit.mass; }
    SpringParameters parameters() const { return m_fit; }
    // Timing curves: duration and Easing.BezierSpline points [x1, y1, x2, y2, 1, 1].
    // Springs: the time they take to come within 0.1 % (for sequencing), and the
    // spring's way over that time as a spline, for a NumberAnimation that moves
    // as the spring does (springSpline()).
    int durationMs() const;
    QPointF control1() const { return m_c1; }
    QPointF control2() const { return m_c2; }
    QVariantList bezierCurve() const;

    bool operator==(const MotionCurve& o) const {
        return m_kind == o.m_kind && m_response == o.m_response && m_dampingFraction == o.m_dampingFraction &&
               m_blend == o.m_blend && m_seconds == o.m_seconds && m_c1 == o.m_c1 && m_c2 == o.m_c2;
    }

private:
    Kind m_kind = Kind::EaseOut;
    double m_response = 0;
    double m_dampingFraction = 1;
    double m_blend = 0;
    double m_seconds = 0;
    QPointF m_c1;
    QPointF m_c2;
    SpringParameters m_fit;
    QVariantList m_spline;
};

// The shared curves by role (press, release, panel, hover…).
namespace Motion {
const MotionCurve& snappy();
const MotionCurve& pop();
const MotionCurve& popIn();
const MotionCurve& bubble();
const MotionCurve& slide();
const MotionCurve& follow();
const MotionCurve& press();
const MotionCurve& release();
const MotionCurve& modeSwitch();
const MotionCurve& reveal();
const MotionCurve& panel();
const MotionCurve& panelContent();
const MotionCurve& hover();
const MotionCurve& fade();
}  // namespace Motion

// The V8 kit's curves.
namespace V8Motion {
const MotionCurve& glide();
const MotionCurve& snap();
const MotionCurve& land();
const MotionCurve& panel();
const MotionCurve& exit();
const MotionCurve& hover();
const MotionCurve& reveal();
}  // namespace V8Motion

// The glass kit's curves.
namespace GKMotion {
const MotionCurve& spring();
const MotionCurve& bouncy();
const MotionCurve& press();
const MotionCurve& hover();
}  // namespace GKMotion

// Curves single pieces of the kit name in their own descriptions.
namespace KitCurves {
const MotionCurve& macControlHover();  // MacControl's hover, a 0.13 s ease-out
const MotionCurve& growFade();         // v8Grow and V8GrowOnAppear under reduce motion, 0.18 s
const MotionCurve& burstSettle();      // a landed item settling to full size
const MotionCurve& burstRun();         // the burst ring and wash, 0.55 s
const MotionCurve& sparkleFly();       // each sparkle, 0.5 s after its own delay
const MotionCurve& burstFade();        // the burst overlay leaving, 0.15 s
const MotionCurve& reducedSwap();      // a card's sections changing under reduce motion, 0.15 s
}  // namespace KitCurves

struct NamedCurve {
    const char* name;
    const MotionCurve* curve;
};
// Every named curve above, "Motion.snappy" … "GK.hover".
const QList<NamedCurve>& namedCurves();

// The standard swap of content in place: it enters from an edge, sharpening and
// fading in, and leaves with a quick fade.
enum class Edge { Top, Leading, Bottom, Trailing };
struct SwapTransition {
    bool fadeOnly = false;  // reduce motion: a plain cross-fade
    QPointF enterOffset;    // where entering content starts
    double enterBlur = 0;
    double enterOpacity = 0;
    bool removalUsesExitCurve = false;  // leaving content fades with V8Motion::exit
};
SwapTransition v8Swap(bool reduceMotion, Edge edge, double distance);

// Ambient motion, the kind that shows no work going on (a drift, a pulse, a
// glimmer), plays this many times and then rests at its end: an idle window
// draws nothing.
inline constexpr int kAmbientPlays = 3;
// How far into its run an ambient loop of `period` seconds shows after
// `elapsed` seconds: it runs on for `plays` periods, then stays at the end.
double ambientElapsed(double elapsed, double period, int plays = kAmbientPlays);
// Whether those plays are over.
bool ambientDone(double elapsed, double period, int plays = kAmbientPlays);
// How many swaps a rotating hint of `lines` lines makes before it rests: each
// line once, ending back on the first (none for a single line).
int ambientSwaps(int lines);

// Whether the scene is drawn in software: Qt's software renderer, or OpenGL on
// a software rasteriser (its GL_RENDERER string, empty while unknown).
bool softwareScene(bool softwareBackend, const QString& glRenderer);
// Whether a small repeated change (the minute's tick) lands in one frame,
// without an animation: under reduce motion or where every frame is drawn in software.
bool stillTicks(bool reduceMotion, bool softwareScene);
// Whether a view's arrival (a reveal, a card's rise) shows its end state in the
// first frame: where every frame is drawn in software, a second of arrivals
// redraws the whole window on the CPU. Reduced motion keeps its short fade.
bool arrivalsAtOnce(bool reduceMotion, bool softwareScene);

}  // namespace kit

Q_DECLARE_METATYPE(kit::MotionCurve)
