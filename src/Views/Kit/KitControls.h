#pragma once

// The kit's controls, motion and popover pieces as QML singletons: the tables of
// the button styles, the elevation levels, the popover tokens, the transitions as
// plain descriptions, the indicator and entrance rules and the kit's small texts.
// The rules themselves live in src/Support/Kit.

#include "Views/Kit/KitTokens.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>
#include <QVariantMap>

namespace kit {
struct Transition;
}

// One end of a transition half: where inserted content starts or removed
// content ends (the other end is in place, full size, sharp and opaque).
// `moveX` and `moveY` are multiples of the content's size, `anchor` the unit
// point that stays put while scaling.
struct KitTransitionState {
    Q_GADGET
    QML_VALUE_TYPE(kitTransitionState)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double moveX MEMBER moveX CONSTANT)
    Q_PROPERTY(double moveY MEMBER moveY CONSTANT)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)
    Q_PROPERTY(double blur MEMBER blur CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    Q_PROPERTY(QPointF anchor MEMBER anchor CONSTANT)

public:
    double x = 0;
    double y = 0;
    double moveX = 0;
    double moveY = 0;
    double scale = 1;
    double blur = 0;
    double opacity = 1;
    QPointF anchor{0.5, 0.5};

    bool operator==(const KitTransitionState&) const = default;
};

// A transition half; `curve` is its motionCurve, or null when the change's own animation drives it.
struct KitTransitionHalf {
    Q_GADGET
    QML_VALUE_TYPE(kitTransitionHalf)
    Q_PROPERTY(KitTransitionState active MEMBER active CONSTANT)
    Q_PROPERTY(QVariant curve MEMBER curve CONSTANT)

public:
    KitTransitionState active;
    QVariant curve = QVariant::fromValue(nullptr);

    bool operator==(const KitTransitionHalf&) const = default;
};

// An insertion and removal transition as a TransitionLoader plays it.
struct KitTransition {
    Q_GADGET
    QML_VALUE_TYPE(kitTransition)
    Q_PROPERTY(KitTransitionHalf insertion MEMBER insertion CONSTANT)
    Q_PROPERTY(KitTransitionHalf removal MEMBER removal CONSTANT)

public:
    KitTransitionHalf insertion;
    KitTransitionHalf removal;

    bool operator==(const KitTransition&) const = default;
};

// A pulsing or breathing piece's scale and opacity.
struct KitLook {
    Q_GADGET
    QML_VALUE_TYPE(kitLook)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)

public:
    double scale = 1;
    double opacity = 1;

    bool operator==(const KitLook&) const = default;
};

// The shuttle arrow's shift along its travel and its opacity.
struct KitShuttleLook {
    Q_GADGET
    QML_VALUE_TYPE(kitShuttleLook)
    Q_PROPERTY(double shift MEMBER shift CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)

public:
    double shift = 0;
    double opacity = 1;

    bool operator==(const KitShuttleLook&) const = default;
};

// PLButtonStyle's metrics of a size.
struct PLButtonMetrics {
    Q_GADGET
    QML_VALUE_TYPE(plButtonMetrics)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding CONSTANT)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius CONSTANT)
    Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(double iconFontSize MEMBER iconFontSize CONSTANT)
    Q_PROPERTY(double focusRingRadius MEMBER focusRingRadius CONSTANT)

public:
    double height = 0;
    double horizontalPadding = 0;
    double cornerRadius = 0;
    double fontSize = 0;
    double iconFontSize = 0;
    double focusRingRadius = 0;

    bool operator==(const PLButtonMetrics&) const = default;
};

// PLButtonStyle's look in a state; `border` is a colour, or null for none.
struct PLButtonLook {
    Q_GADGET
    QML_VALUE_TYPE(plButtonLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(QColor tint MEMBER tint CONSTANT)
    Q_PROPERTY(QVariant border MEMBER border CONSTANT)
    Q_PROPERTY(bool semibold MEMBER semibold CONSTANT)
    Q_PROPERTY(bool focusRing MEMBER focusRing CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)

public:
    QColor fill;
    QColor foreground;
    QColor tint;
    QVariant border;
    bool semibold = false;
    bool focusRing = false;
    double opacity = 1;
    double scale = 1;

    bool operator==(const PLButtonLook&) const = default;
};

// One shadow of an elevation level.
struct ElevationShadow {
    Q_GADGET
    QML_VALUE_TYPE(elevationShadow)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(double radius MEMBER radius CONSTANT)
    Q_PROPERTY(double offsetY MEMBER offsetY CONSTANT)

public:
    QColor color;
    double radius = 0;
    double offsetY = 0;

    bool operator==(const ElevationShadow&) const = default;
};

// The two shadows of an elevation level.
struct ElevationShadows {
    Q_GADGET
    QML_VALUE_TYPE(elevationShadows)
    Q_PROPERTY(ElevationShadow tight MEMBER tight CONSTANT)
    Q_PROPERTY(ElevationShadow ambient MEMBER ambient CONSTANT)

public:
    ElevationShadow tight;
    ElevationShadow ambient;

    bool operator==(const ElevationShadows&) const = default;
};

// A spark of the landing burst; `delay` in ms, `tint` 0 white, 1 the colour, 2 the colour at 0.7.
struct KitSparkle {
    Q_GADGET
    QML_VALUE_TYPE(kitSparkle)
    Q_PROPERTY(double angle MEMBER angle CONSTANT)
    Q_PROPERTY(double dist MEMBER dist CONSTANT)
    Q_PROPERTY(double size MEMBER size CONSTANT)
    Q_PROPERTY(int delay MEMBER delay CONSTANT)
    Q_PROPERTY(int tint MEMBER tint CONSTANT)

public:
    double angle = 0;
    double dist = 0;
    double size = 0;
    int delay = 0;
    int tint = 0;

    bool operator==(const KitSparkle&) const = default;
};

// PLButtonStyle's variants, sizes and look.
class PLButtonTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PLButton)
    QML_SINGLETON
public:
    enum Variant { Primary, Accent, Secondary, Ghost, Danger, Outline, Icon };
    Q_ENUM(Variant)
    enum Size { Sm, Md, Lg };
    Q_ENUM(Size)
    using QObject::QObject;

    Q_INVOKABLE PLButtonMetrics metrics(int size) const;
    // The label fonts of a size (medium weight).
    Q_INVOKABLE QFont font(int size) const;
    Q_INVOKABLE QFont iconFont(int size) const;
    Q_INVOKABLE PLButtonLook look(int variant, bool hovered, bool pressed, bool focused, bool enabled, bool dark,
                                  bool reduceMotion) const;
};

// The five shadow levels.
class ElevationTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Elevation)
    QML_SINGLETON
    Q_PROPERTY(QColor shade READ shade CONSTANT)
public:
    enum Level { E0, E1, E2, E3, E4 };
    Q_ENUM(Level)
    using QObject::QObject;
    QColor shade() const;
    // The level of a raw value, or null outside 0…4.
    Q_INVOKABLE QVariant fromRaw(int raw) const;
    // The level's shadows for the appearance.
    Q_INVOKABLE ElevationShadows shadows(int level, bool dark) const;
};

// The popover tokens.
class V8PopTokens : public AppearanceBound {
    Q_OBJECT
    QML_NAMED_ELEMENT(V8Pop)
    QML_SINGLETON
    Q_PROPERTY(QColor edge READ edge NOTIFY appearanceChanged)
    Q_PROPERTY(QColor deepShadow READ deepShadow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor nearShadow READ nearShadow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor paletteShadow READ paletteShadow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor paletteNear READ paletteNear NOTIFY appearanceChanged)
    Q_PROPERTY(QColor scrim READ scrim NOTIFY appearanceChanged)
public:
    explicit V8PopTokens(QObject* parent = nullptr);
    QColor edge() const;
    QColor deepShadow() const;
    QColor nearShadow() const;
    QColor paletteShadow() const;
    QColor paletteNear() const;
    QColor scrim() const;
signals:
    void appearanceChanged();

protected:
    void appearanceDidChange() override { emit appearanceChanged(); }
};

// Insertion and removal transitions as KitTransition values a TransitionLoader
// plays. Views may also write one as a literal with the same members, any of
// them left out. Anchors are unit points: AnyTransition.top is Qt.point(0.5, 0).
class AnyTransitionTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AnyTransition)
    QML_SINGLETON
    Q_PROPERTY(QPointF center READ center CONSTANT)
    Q_PROPERTY(QPointF top READ top CONSTANT)
    Q_PROPERTY(QPointF bottom READ bottom CONSTANT)
    Q_PROPERTY(QPointF leading READ leading CONSTANT)
    Q_PROPERTY(QPointF trailing READ trailing CONSTANT)
    Q_PROPERTY(QPointF topLeading READ topLeading CONSTANT)
    Q_PROPERTY(QPointF topTrailing READ topTrailing CONSTANT)
    Q_PROPERTY(QPointF bottomLeading READ bottomLeading CONSTANT)
    Q_PROPERTY(QPointF bottomTrailing READ bottomTrailing CONSTANT)
public:
    // Edges of v8Swap.
    enum Edge { Top, Leading, Bottom, Trailing };
    Q_ENUM(Edge)
    using QObject::QObject;
    QPointF center() const { return {0.5, 0.5}; }
    QPointF top() const { return {0.5, 0}; }
    QPointF bottom() const { return {0.5, 1}; }
    QPointF leading() const { return {0, 0.5}; }
    QPointF trailing() const { return {1, 0.5}; }
    QPointF topLeading() const { return {0, 0}; }
    QPointF topTrailing() const { return {1, 0}; }
    QPointF bottomLeading() const { return {0, 1}; }
    QPointF bottomTrailing() const { return {1, 1}; }

    // The Item.transformOrigin of the standard anchor nearest to a unit point.
    Q_INVOKABLE int transformOrigin(const QPointF& anchor) const;
    Q_INVOKABLE KitTransition opacity() const;
    Q_INVOKABLE KitTransition v8Grow(const QPointF& anchor, bool reduceMotion) const;
    Q_INVOKABLE KitTransition v8Swap(bool reduceMotion, int edge, double distance) const;
    // The same transition, a value or a literal, without movement, scaling or blur (reduce motion).
    Q_INVOKABLE KitTransition fadeOnly(const QVariant& transition) const;
    // V8GrowState's rest, grow-in start and shrink-out end.
    Q_INVOKABLE KitTransitionState growRest(const QPointF& anchor) const;
    Q_INVOKABLE KitTransitionState growInStart(const QPointF& anchor) const;
    Q_INVOKABLE KitTransitionState shrinkOutEnd(const QPointF& anchor) const;

    static KitTransition toValue(const kit::Transition& transition);
    // A KitTransition, or a literal with its members (missing ones at rest).
    static kit::Transition fromValue(const QVariant& transition);
};

// Sets a property named at run time: Properties.write(target, name, value).
// A compiled binding drops the assignment target[name] = value on an object.
class PropertyWriter : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Properties)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void write(QObject* target, const QString& name, const QVariant& value) const;
};

class SleeveTransitionTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SleeveTransition)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE KitTransition vertical(int direction, double rise) const;
};

class SlideTransitionTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SlideTransition)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE KitTransition horizontal(int direction) const;
};

// The continuous indicators' looks as functions of the shared clock's time.
class IndicatorRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Indicators)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE KitLook pulseDot(double t, double period, int index, bool active) const;
    Q_INVOKABLE double shuttlePhase(double t, double period, bool active) const;
    Q_INVOKABLE KitShuttleLook shuttleArrow(double phase, double travel, int direction, bool active) const;
    Q_INVOKABLE KitLook breath(double t, double period, bool running, double minScale, double minOpacity) const;
};

// Delays of staggered entrances and the landing burst's geometry.
class EntranceRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Entrances)
    QML_SINGLETON
    // KitSparkle values.
    Q_PROPERTY(QVariantList sparkles READ sparkles CONSTANT)
public:
    using QObject::QObject;
    QVariantList sparkles() const;
    // Milliseconds.
    Q_INVOKABLE int staggerDelay(int index) const;
    Q_INVOKABLE int blurStaggerDelay(int index, double beat, int cap) const;
    Q_INVOKABLE QPointF sparkleCenter(int index, double width, double height, double progress) const;
    Q_INVOKABLE QPointF ringScale(double progress) const;
};

// Curves single pieces name in their own descriptions.
class KitCurveTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KitCurves)
    QML_SINGLETON
    Q_PROPERTY(kit::MotionCurve macControlHover READ macControlHover CONSTANT)
    Q_PROPERTY(kit::MotionCurve growFade READ growFade CONSTANT)
    Q_PROPERTY(kit::MotionCurve burstSettle READ burstSettle CONSTANT)
    Q_PROPERTY(kit::MotionCurve burstRun READ burstRun CONSTANT)
    Q_PROPERTY(kit::MotionCurve sparkleFly READ sparkleFly CONSTANT)
    Q_PROPERTY(kit::MotionCurve burstFade READ burstFade CONSTANT)
    Q_PROPERTY(kit::MotionCurve reducedSwap READ reducedSwap CONSTANT)
public:
    using QObject::QObject;
    kit::MotionCurve macControlHover() const { return kit::KitCurves::macControlHover(); }
    kit::MotionCurve growFade() const { return kit::KitCurves::growFade(); }
    kit::MotionCurve burstSettle() const { return kit::KitCurves::burstSettle(); }
    kit::MotionCurve burstRun() const { return kit::KitCurves::burstRun(); }
    kit::MotionCurve sparkleFly() const { return kit::KitCurves::sparkleFly(); }
    kit::MotionCurve burstFade() const { return kit::KitCurves::burstFade(); }
    kit::MotionCurve reducedSwap() const { return kit::KitCurves::reducedSwap(); }
};

// The kit's small texts and list rules.
class KitRuleTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KitRules)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString initials(const QString& name) const;
    Q_INVOKABLE QString personInitials(const QString& name, const QString& email) const;
    Q_INVOKABLE int hueIndex(const QString& email) const;
    Q_INVOKABLE QString iconButtonLabel(const QString& symbolName, const QString& help) const;
    // "45m", "2h", "1h 30m".
    Q_INVOKABLE QString shortDuration(int minutes) const;
    // "45 min", "2 hr", "1 hr 30 min".
    Q_INVOKABLE QString spokenDuration(int minutes) const;
    // A row or chip of several texts as a screen reader says it: the texts that
    // are not blank, joined with ", ".
    Q_INVOKABLE QString spoken(const QStringList& parts) const;
    // The entries of `items` with distinct `key` values, the first of each kept.
    Q_INVOKABLE QVariantList uniqueBy(const QVariantList& items, const QString& key) const;
    // Where a tool tip of `tip` goes beside the control at `anchor` in a window
    // of `window` (see Support/Kit/Menus.h).
    Q_INVOKABLE QPointF toolTipPosition(const QRectF& anchor, const QSizeF& tip, const QSizeF& window) const;
};
