#pragma once

// The first-run kit as QML singletons and types: the palette `OB`, the motion
// rules `OBMotion`, the pointer model `OBPointer` and the halftone field's
// support (`Halftone`, `HalftoneDriver`). The rules are plain C++ beside them.

#include "Support/Kit/Motion.h"
#include "Views/Kit/KitControls.h"
#include "Views/Kit/KitTokens.h"
#include "Views/Onboarding/Rings/Halftone.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>

// Text of one size set a line height apart: the spacing and padding that
// give it, and `line`, the fixed line height to give its Text.
struct OBLineHeight {
    Q_GADGET
    QML_VALUE_TYPE(obLineHeight)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(double padding MEMBER padding CONSTANT)
    Q_PROPERTY(double line MEMBER line CONSTANT)

public:
    double spacing = 0;
    double padding = 0;
    double line = 0;

    bool operator==(const OBLineHeight&) const = default;
};

// A block's look before its entrance.
struct OBEnterState {
    Q_GADGET
    QML_VALUE_TYPE(obEnterState)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    Q_PROPERTY(double offsetY MEMBER offsetY CONSTANT)
    Q_PROPERTY(double blur MEMBER blur CONSTANT)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)

public:
    double opacity = 0;
    double offsetY = 0;
    double blur = 0;
    double scale = 1;

    bool operator==(const OBEnterState&) const = default;
};

class OBTokens : public AppearanceBound {
    Q_OBJECT
    QML_NAMED_ELEMENT(OB)
    QML_SINGLETON
    Q_PROPERTY(QColor floor READ floor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink2 READ ink2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink3 READ ink3 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor gold READ gold NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY appearanceChanged)
    Q_PROPERTY(QColor edge READ edge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor controlEdge READ controlEdge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor line READ line NOTIFY appearanceChanged)
    Q_PROPERTY(QColor card READ card NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ghost READ ghost NOTIFY appearanceChanged)
    Q_PROPERTY(QColor field READ field NOTIFY appearanceChanged)
    Q_PROPERTY(QColor well READ well NOTIFY appearanceChanged)
    Q_PROPERTY(QColor wellEdge READ wellEdge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor rowFocus READ rowFocus NOTIFY appearanceChanged)
    Q_PROPERTY(QColor keyFill READ keyFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor keyEdge READ keyEdge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor keyInk READ keyInk NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor primaryShadow READ primaryShadow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor primaryKeyFill READ primaryKeyFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor primaryKeyEdge READ primaryKeyEdge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor primaryKeyInk READ primaryKeyInk NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardShadow READ cardShadow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor goldWash READ goldWash NOTIFY appearanceChanged)
    Q_PROPERTY(QColor goldChip READ goldChip NOTIFY appearanceChanged)
    Q_PROPERTY(QColor goldChipEdge READ goldChipEdge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor connected READ connected NOTIFY appearanceChanged)
    Q_PROPERTY(QColor connectedInk READ connectedInk NOTIFY appearanceChanged)
    // A hovered text field's border.
    Q_PROPERTY(QColor fieldHoverEdge READ fieldHoverEdge NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)
public:
    explicit OBTokens(QObject* parent = nullptr);
    QColor floor() const;
    QColor ink() const;
    QColor ink2() const;
    QColor ink3() const;
    QColor gold() const;
    QColor accent() const;
    QColor hairline() const;
    QColor edge() const;
    QColor controlEdge() const;
    QColor line() const;
    QColor card() const;
    QColor ghost() const;
    QColor field() const;
    QColor well() const;
    QColor wellEdge() const;
    QColor rowFocus() const;
    QColor keyFill() const;
    QColor keyEdge() const;
    QColor keyInk() const;
    QColor onPrimary() const;
    QColor primaryShadow() const;
    QColor primaryKeyFill() const;
    QColor primaryKeyEdge() const;
    QColor primaryKeyInk() const;
    QColor cardShadow() const;
    QColor goldWash() const;
    QColor goldChip() const;
    QColor goldChipEdge() const;
    QColor connected() const;
    QColor connectedInk() const;
    QColor fieldHoverEdge() const;

    // An sRGB colour from hex digits (see ob::hex).
    Q_INVOKABLE QColor hex(const QString& text) const;
    // Text of `size` set `lineHeight` apart.
    Q_INVOKABLE OBLineHeight lineHeight(double lineHeight, double size) const;
    // The thirty names, in order (for the gallery).
    Q_INVOKABLE QStringList names() const;
signals:
    void appearanceChanged();

protected:
    void appearanceDidChange() override { emit appearanceChanged(); }
};

class OBMotionTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(OBMotion)
    QML_SINGLETON
    Q_PROPERTY(kit::MotionCurve settle READ settle CONSTANT)
    Q_PROPERTY(kit::MotionCurve enterFade READ enterFade CONSTANT)
    Q_PROPERTY(kit::MotionCurve pointerSpring READ pointerSpring CONSTANT)
    Q_PROPERTY(kit::MotionCurve backdrop READ backdrop CONSTANT)
    // The press of a first-run button: in with an ease-out of 0.08 s.
    Q_PROPERTY(kit::MotionCurve pressIn READ pressIn CONSTANT)
    // The flow's entrance fade (an ease-out of 0.4 s) and its exit (an ease-in of 0.38 s).
    Q_PROPERTY(kit::MotionCurve flowAppear READ flowAppear CONSTANT)
    Q_PROPERTY(kit::MotionCurve flowExit READ flowExit CONSTANT)
    // The welcome screen's picture rising into place, and its fade with reduce motion.
    Q_PROPERTY(kit::MotionCurve glimpseRise READ glimpseRise CONSTANT)
    Q_PROPERTY(kit::MotionCurve glimpseFade READ glimpseFade CONSTANT)
public:
    using QObject::QObject;
    kit::MotionCurve settle() const;
    kit::MotionCurve enterFade() const;
    kit::MotionCurve pointerSpring() const;
    kit::MotionCurve backdrop() const;
    kit::MotionCurve pressIn() const;
    kit::MotionCurve flowAppear() const;
    kit::MotionCurve flowExit() const;
    kit::MotionCurve glimpseRise() const;
    kit::MotionCurve glimpseFade() const;

    // Milliseconds before a block of `order` starts its entrance.
    Q_INVOKABLE int enterDelay(int order) const;
    // A block before its entrance.
    Q_INVOKABLE OBEnterState enterHidden(double rise, bool reduceMotion) const;
    Q_INVOKABLE kit::MotionCurve enterCurve(bool reduceMotion) const;
    // The pointer over a view as a point from (-1, -1) to (1, 1); null without a size.
    Q_INVOKABLE QVariant pointerPosition(double x, double y, double width, double height) const;
    // AnyTransition.onboardingStep(direction, reduceMotion), for a TransitionLoader.
    Q_INVOKABLE KitTransition onboardingStep(double direction, bool reduceMotion) const;
    Q_INVOKABLE double backdropSweep(int progress) const;
    Q_INVOKABLE double stepperCapsuleWidth(int position, int index) const;
    Q_INVOKABLE bool stepperCapsuleDone(int position, int index) const;
    Q_INVOKABLE QString stepperLabel(const QStringList& titles, int index) const;
    // The ribbon's extra turn for the backdrop's sweep, degrees clockwise.
    Q_INVOKABLE double ribbonRotation(double sweep, bool reduceMotion) const;
};

// The pointer over the onboarding window, from -1 to 1 on each axis. A write of
// the value a coordinate already holds notifies nobody.
class OBPointer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY yChanged)
public:
    using QObject::QObject;
    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double x);
    void setY(double y);
signals:
    void xChanged();
    void yChanged();

private:
    double m_x = 0;
    double m_y = 0;
};

// Whether the halftone field can draw here: not on the software renderer, and
// only when its shader loads. Decided once, on first use.
class HalftoneSupport : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Halftone)
    QML_SINGLETON
    Q_PROPERTY(bool available READ available CONSTANT)
    Q_PROPERTY(QUrl shader READ shader CONSTANT)
public:
    using QObject::QObject;
    static bool isAvailable();
    bool available() const { return isAvailable(); }
    QUrl shader() const;
    static const QString shaderResource;
};

// The halftone field's clock and smoothing, one frame at a time, and the
// values its shader reads. Frames come from the view's frame loop while it moves,
// and one at a time when an input changes while it stands still.
class HalftoneDriver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputsChanged)
    Q_PROPERTY(bool split READ split WRITE setSplit NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY inputsChanged)
    // The backing scale of the view's window; 0 while it has none.
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY inputsChanged)
    // What the shader reads.
    Q_PROPERTY(double time READ time NOTIFY frameChanged)
    Q_PROPERTY(double step READ step NOTIFY frameChanged)
    Q_PROPERTY(double layoutMix READ layoutMix NOTIFY frameChanged)
    Q_PROPERTY(double pitch READ pitch NOTIFY frameChanged)
    Q_PROPERTY(double strength READ strength NOTIFY frameChanged)
    Q_PROPERTY(double pixelScale READ pixelScale NOTIFY frameChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY frameChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY frameChanged)
    Q_PROPERTY(int frames READ frames NOTIFY frameChanged)
public:
    explicit HalftoneDriver(QObject* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool split() const { return m_split; }
    void setSplit(bool split);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool moving() const { return m_moving; }
    void setMoving(bool moving);
    double scale() const { return m_scale; }
    void setScale(double scale);

    double time() const { return m_motion.clock(); }
    double step() const { return m_motion.progress(); }
    double layoutMix() const { return m_motion.layout(); }
    double pitch() const { return uniforms({1, 1}).pitch; }
    double strength() const { return uniforms({1, 1}).strength; }
    double pixelScale() const { return uniforms({1, 1}).scale; }
    QColor ink() const;
    QColor accent() const;
    int frames() const { return m_frames; }

    // One frame now (media time from a monotonic clock), or at `seconds`.
    Q_INVOKABLE void frame();
    Q_INVOKABLE void frameAt(double seconds);
    // The CPU reference of the field's pixel (x, y) in a drawable of width ×
    // height pixels: [red, green, blue, alpha], premultiplied, 0 to 1.
    Q_INVOKABLE QVariantList reference(double x, double y, double width, double height) const;

    ob::HalftoneUniforms uniforms(QSizeF pixels) const;

signals:
    void inputsChanged();
    void frameChanged();

private:
    void targetsChanged();

    double m_progress = 0;
    bool m_split = false;
    bool m_dark = false;
    bool m_moving = false;
    double m_scale = 0;
    ob::HalftoneMotion m_motion;
    QElapsedTimer m_media;
    int m_frames = 0;
};
