/*
 * Exposes the plain C++ onboarding rules to QML and drives the halftone field. The palette and
 * motion singletons mostly forward to functions in `ob` and `kit`, converting results into types
 * QML can read. HalftoneDriver holds real state: its setters feed targets to the motion object,
 * frameAt() advances that object, and the shader's values are computed from it on demand through
 * uniforms(). While `moving` is true the frames come from outside; otherwise an input that changes
 * the picture refreshes it at once.
 */
#include "Views/Onboarding/Kit/OnboardingKit.h"

#include "Views/Kit/KitControls.h"
#include "Views/Onboarding/Kit/OnboardingMotion.h"
#include "Views/Onboarding/Kit/OnboardingPalette.h"
#include "Views/Onboarding/Rings/RibbonBake.h"

#include <QFile>
#include <QQuickWindow>

using namespace Qt::Literals::StringLiterals;

// ---- OB ---------------------------------------------------------------------------------

OBTokens::OBTokens(QObject* parent) : AppearanceBound(parent) {}

// This getter and the colour getters below keep no copy: each asks pick() anew, so bindings get
// the current colour when appearanceChanged makes them read again.
QColor OBTokens::floor() const { return pick(ob::OB::floor()); }
QColor OBTokens::ink() const { return pick(ob::OB::ink()); }
QColor OBTokens::ink2() const { return pick(ob::OB::ink2()); }
QColor OBTokens::ink3() const { return pick(ob::OB::ink3()); }
QColor OBTokens::gold() const { return pick(ob::OB::gold()); }
QColor OBTokens::accent() const { return pick(ob::OB::accent()); }
QColor OBTokens::hairline() const { return pick(ob::OB::hairline()); }
QColor OBTokens::edge() const { return pick(ob::OB::edge()); }
QColor OBTokens::controlEdge() const { return pick(ob::OB::controlEdge()); }
QColor OBTokens::line() const { return pick(ob::OB::line()); }
QColor OBTokens::card() const { return pick(ob::OB::card()); }
QColor OBTokens::ghost() const { return pick(ob::OB::ghost()); }
QColor OBTokens::field() const { return pick(ob::OB::field()); }
QColor OBTokens::well() const { return pick(ob::OB::well()); }
QColor OBTokens::wellEdge() const { return pick(ob::OB::wellEdge()); }
QColor OBTokens::rowFocus() const { return pick(ob::OB::rowFocus()); }
QColor OBTokens::keyFill() const { return pick(ob::OB::keyFill()); }
QColor OBTokens::keyEdge() const { return pick(ob::OB::keyEdge()); }
QColor OBTokens::keyInk() const { return pick(ob::OB::keyInk()); }
QColor OBTokens::onPrimary() const { return pick(ob::OB::onPrimary()); }
QColor OBTokens::primaryShadow() const { return pick(ob::OB::primaryShadow()); }
QColor OBTokens::primaryKeyFill() const { return pick(ob::OB::primaryKeyFill()); }
QColor OBTokens::primaryKeyEdge() const { return pick(ob::OB::primaryKeyEdge()); }
QColor OBTokens::primaryKeyInk() const { return pick(ob::OB::primaryKeyInk()); }
QColor OBTokens::cardShadow() const { return pick(ob::OB::cardShadow()); }
QColor OBTokens::goldWash() const { return pick(ob::OB::goldWash()); }
QColor OBTokens::goldChip() const { return pick(ob::OB::goldChip()); }
QColor OBTokens::goldChipEdge() const { return pick(ob::OB::goldChipEdge()); }
QColor OBTokens::connected() const { return pick(ob::OB::connected()); }
QColor OBTokens::connectedInk() const { return pick(ob::OB::connectedInk()); }
QColor OBTokens::fieldHoverEdge() const { return pick(ob::OB::fieldHoverEdge()); }

QColor OBTokens::hex(const QString& text) const { return ob::hex(text); }

OBLineHeight OBTokens::lineHeight(double lineHeight, double size) const {
    const ob::LineHeight l = ob::lineHeight(lineHeight, size);
    // Filled by position, so the order must stay that of OBLineHeight's fields: spacing, padding,
    // line.
    return {l.spacing, l.padding, ob::fixedLine(lineHeight, size)};
}

QStringList OBTokens::names() const {
    QStringList out;
    for (const auto& n : ob::OB::all()) out << QString::fromLatin1(n.name);
    return out;
}

// ---- OBMotion ---------------------------------------------------------------------------

kit::MotionCurve OBMotionTokens::settle() const { return ob::Motion::settle(); }
kit::MotionCurve OBMotionTokens::enterFade() const { return ob::Motion::enterFade(); }
kit::MotionCurve OBMotionTokens::pointerSpring() const { return ob::Motion::pointerSpring(); }
kit::MotionCurve OBMotionTokens::backdrop() const { return ob::Motion::backdrop(); }
kit::MotionCurve OBMotionTokens::pressIn() const { return kit::Motion::press(); }
kit::MotionCurve OBMotionTokens::flowAppear() const { return kit::MotionCurve::easeOut(0.4); }
// Control points (0.42, 0) and (1, 1) start slowly and leave at full speed, as suits something
// going away.
kit::MotionCurve OBMotionTokens::flowExit() const { return kit::MotionCurve::timingCurve({0.42, 0}, {1, 1}, 0.38); }
// Both control points sit at full height, so most of the rise happens early and the rest of the
// 1.1 s is a long settling.
kit::MotionCurve OBMotionTokens::glimpseRise() const { return kit::MotionCurve::timingCurve({0.16, 1}, {0.3, 1}, 1.1); }
kit::MotionCurve OBMotionTokens::glimpseFade() const { return kit::MotionCurve::easeOut(0.3); }

// Converts seconds to whole milliseconds, so a delay of 0.25 becomes 250. Rounding matters because
// a product just below a whole number would lose a millisecond if truncated.
int OBMotionTokens::enterDelay(int order) const { return int(std::lround(ob::enterDelay(order) * 1000)); }

OBEnterState OBMotionTokens::enterHidden(double rise, bool reduceMotion) const {
    const ob::EnterState s = ob::enterHidden(rise, reduceMotion);
    return {s.opacity, s.offsetY, s.blur, s.scale};
}

kit::MotionCurve OBMotionTokens::enterCurve(bool reduceMotion) const { return ob::enterCurve(reduceMotion); }

QVariant OBMotionTokens::pointerPosition(double x, double y, double width, double height) const {
    const auto p = ob::pointerPosition({x, y}, {width, height});
    // A wrapped nullptr reaches QML as null, while a default QVariant would arrive as undefined.
    return p ? QVariant(*p) : QVariant::fromValue(nullptr);
}

KitTransition OBMotionTokens::onboardingStep(double direction, bool reduceMotion) const {
    return AnyTransitionTokens::toValue(ob::onboardingStep(direction, reduceMotion));
}

double OBMotionTokens::backdropSweep(int progress) const { return ob::backdropSweep(progress); }

double OBMotionTokens::stepperCapsuleWidth(int position, int index) const {
    return ob::stepperCapsuleWidth(position, index);
}

bool OBMotionTokens::stepperCapsuleDone(int position, int index) const {
    return ob::stepperCapsuleDone(position, index);
}

QString OBMotionTokens::stepperLabel(const QStringList& titles, int index) const {
    return ob::stepperLabel(titles, index);
}

double OBMotionTokens::ribbonRotation(double sweep, bool reduceMotion) const {
    return ob::Rings::sweepRotation(sweep, reduceMotion);
}

// ---- OBPointer --------------------------------------------------------------------------

void OBPointer::setX(double x) {
    if (x == m_x) return;
    m_x = x;
    emit xChanged();
}

void OBPointer::setY(double y) {
    if (y == m_y) return;
    m_y = y;
    emit yChanged();
}

// ---- Halftone ---------------------------------------------------------------------------

const QString HalftoneSupport::shaderResource = u":/plenwick/views/Onboarding/Rings/shaders/halftone.frag.qsb"_s;

bool HalftoneSupport::isAvailable() {
    // The static runs the check once and keeps the answer for the life of the process, so the
    // graphics backend must be chosen before the first call.
    static const bool available = [] {
        if (QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
            QQuickWindow::sceneGraphBackend() == u"software"_s)
            return false;
        // The shader is compiled when the program is built; without it there is nothing to draw.
        QFile file(shaderResource);
        // An empty resource counts as missing too.
        return file.open(QIODevice::ReadOnly) && file.size() > 0;
    }();
    return available;
}

// QFile takes the path as ":/…", but a QUrl needs the scheme, so the prefix makes it "qrc:/…".
QUrl HalftoneSupport::shader() const { return QUrl(u"qrc"_s + shaderResource); }

// The clock must be started here, since frame() reads its elapsed time and a QElapsedTimer that
// was never started has no defined reading.
HalftoneDriver::HalftoneDriver(QObject* parent) : QObject(parent) { m_media.start(); }

void HalftoneDriver::setProgress(double progress) {
    if (progress == m_progress) return;
    m_progress = progress;
    targetsChanged();
}

void HalftoneDriver::setSplit(bool split) {
    if (split == m_split) return;
    m_split = split;
    targetsChanged();
}

// Dark is no motion target but changes the uniforms. Standing still, frame() announces the new
// values; while moving, frameChanged alone does, without advancing the clock or the frame count.
// Either way the shader's bindings are notified once.
void HalftoneDriver::setDark(bool dark) {
    if (dark == m_dark) return;
    m_dark = dark;
    emit inputsChanged();
    if (!m_moving) frame();
    else emit frameChanged();
}

void HalftoneDriver::setMoving(bool moving) {
    if (moving == m_moving) return;
    // Must be set before frame() below, which passes the flag on to tell the motion whether it
    // stands still.
    m_moving = moving;
    emit inputsChanged();
    // Stopping draws one still frame at the targets.
    if (!moving) frame();
}

// The scale enters only in uniforms(), not in the motion, so a notification is enough and no frame
// is stepped.
void HalftoneDriver::setScale(double scale) {
    if (scale == m_scale) return;
    m_scale = scale;
    emit inputsChanged();
    emit frameChanged();
}

// Shared tail of setProgress() and setSplit(). The split becomes a number, 1 or 0, so the layout
// can blend between the two. While moving, the next frame from the view's loop picks up the new
// targets; standing still, no such frame comes, so one is made here.
void HalftoneDriver::targetsChanged() {
    m_motion.setTargets(float(m_progress), m_split ? 1.0f : 0.0f);
    emit inputsChanged();
    if (!m_moving) frame();
}

QColor HalftoneDriver::ink() const {
    // Only the colour is read, so a one-pixel size stands in for the drawable's. The accent and
    // the inline getters in the header do the same.
    const auto c = uniforms({1, 1}).ink;
    return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
}

QColor HalftoneDriver::accent() const {
    const auto c = uniforms({1, 1}).accent;
    return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
}

// Nanoseconds to seconds: 2,500,000,000 elapsed gives 2.5.
void HalftoneDriver::frame() { frameAt(double(m_media.nsecsElapsed()) / 1e9); }

// The one place where the motion advances and the frame count grows. The motion steps before the
// signal, so bindings that reread on frameChanged see the new values.
void HalftoneDriver::frameAt(double seconds) {
    m_motion.frame(seconds, !m_moving);
    ++m_frames;
    emit frameChanged();
}

// Computed afresh on each call from the motion's smoothed values, not from the raw inputs. A scale
// of 0, meaning no window yet, is passed as no scale at all, leaving the choice to
// halftoneUniforms().
ob::HalftoneUniforms HalftoneDriver::uniforms(QSizeF pixels) const {
    return ob::halftoneUniforms(pixels, m_motion.clock(), m_motion.progress(), m_motion.layout(), m_dark,
                                m_scale > 0 ? std::optional(m_scale) : std::nullopt);
}

QVariantList HalftoneDriver::reference(double x, double y, double width, double height) const {
    // Samples at the pixel's centre, as a fragment shader does: pixel (0, 0) is evaluated at (0.5,
    // 0.5).
    const auto p = ob::halftoneFragment(uniforms({width, height}), {x + 0.5, y + 0.5});
    return {p[0], p[1], p[2], p[3]};
}
