/*
 * Stands between QML and the plain C++ rules of the kit namespace: integers, maps and value types
 * come in, a kit function does the sums, and the result goes back in a form QML can read. Sizes,
 * variants, levels and edges cross as integers and pass checked() before they are cast.
 * Transitions cross in both directions, because fadeOnly() takes one that QML already holds;
 * toValue() and fromValue() are the two ends of that path and rest on the helpers at the top.
 */
#include "Views/Kit/KitControls.h"

#include "Support/Fmt.h"
#include "Support/Kit/Controls.h"
#include "Support/Kit/Elevation.h"
#include "Support/Kit/Entrances.h"
#include "Support/Kit/Indicators.h"
#include "Support/Kit/KitText.h"
#include "Support/Kit/Menus.h"
#include "Support/Kit/Tokens.h"

#include <QQmlProperty>
#include <QSet>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// An enumeration value from QML, kept inside its range: a value outside it is a
// caller's mistake, reported once per call and drawn as `fallback`.
int checked(const char* what, int value, int last, int fallback) {
    // `last` is the highest valid value, itself included. The callers cast the result straight to
    // an enumeration, so they must pass the last enumerator of that same type.
    if (value >= 0 && value <= last) return value;
    qWarning("Plenwick.Kit: %d is not a %s; drawn as %d.", value, what, fallback);
    return fallback;
}

// An empty colour reaches QML as null, which can be tested for; a default QVariant would arrive as
// undefined.
QVariant colorOrNull(const std::optional<QColor>& c) { return c ? QVariant(*c) : QVariant::fromValue(nullptr); }

KitLook look(const kit::Indicators::Look& l) { return {l.scale, l.opacity}; }

KitTransitionState stateValue(const kit::TransitionState& s) {
    // Filled by position, so the order has to match the fields of KitTransitionState. Most are
    // doubles, and two swapped by mistake would still compile.
    return {s.x, s.y, s.moveX, s.moveY, s.scale, s.blur, s.opacity, s.anchor};
}

kit::TransitionState stateFrom(const QVariant& value) {
    kit::TransitionState s;
    // A value made by stateValue() comes back field by field. Anything else is read as a map, and
    // what is no map reads as an empty one, giving the state at rest: no offset, full size, no
    // blur, opaque, anchored at the centre.
    if (value.metaType() == QMetaType::fromType<KitTransitionState>()) {
        const auto v = value.value<KitTransitionState>();
        s.x = v.x;
        s.y = v.y;
        s.moveX = v.moveX;
        s.moveY = v.moveY;
        s.scale = v.scale;
        s.blur = v.blur;
        s.opacity = v.opacity;
        s.anchor = v.anchor;
        return s;
    }
    // The defaults stand in for missing keys, so {opacity: 0} is a pure fade with scale still 1. A
    // key that is there but holds no number reads as 0, for scale and opacity as well.
    const QVariantMap m = value.toMap();
    s.x = m.value(u"x"_s, 0.0).toDouble();
    s.y = m.value(u"y"_s, 0.0).toDouble();
    s.moveX = m.value(u"moveX"_s, 0.0).toDouble();
    s.moveY = m.value(u"moveY"_s, 0.0).toDouble();
    s.scale = m.value(u"scale"_s, 1.0).toDouble();
    s.blur = m.value(u"blur"_s, 0.0).toDouble();
    s.opacity = m.value(u"opacity"_s, 1.0).toDouble();
    s.anchor = m.value(u"anchor"_s, QPointF(0.5, 0.5)).toPointF();
    return s;
}

KitTransitionHalf halfValue(const kit::TransitionHalf& h) {
    return {stateValue(h.active), h.curve ? QVariant::fromValue(*h.curve) : QVariant::fromValue(nullptr)};
}

std::optional<kit::MotionCurve> curveFrom(const QVariant& curve) {
    // The null that halfValue() writes for a missing curve fails this type test and turns back
    // into nullopt, so a half without a curve survives the round trip.
    if (curve.metaType() == QMetaType::fromType<kit::MotionCurve>()) return curve.value<kit::MotionCurve>();
    return std::nullopt;
}

kit::TransitionHalf halfFrom(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<KitTransitionHalf>()) {
        const auto v = value.value<KitTransitionHalf>();
        // The state is wrapped in a QVariant again so that stateFrom() stays the one reader of
        // both forms.
        return {stateFrom(QVariant::fromValue(v.active)), curveFrom(v.curve)};
    }
    const QVariantMap m = value.toMap();
    return {stateFrom(m.value(u"active"_s)), curveFrom(m.value(u"curve"_s))};
}

}  // namespace

PLButtonMetrics PLButtonTokens::metrics(int size) const {
    // An unknown size such as 99 is measured as Md, after a warning. The two font methods fall
    // back the same way, so text and box still agree.
    const auto m = kit::PLButton::metrics(kit::PLButton::Size(checked("PLButton size", size, Lg, Md)));
    return {m.height, m.horizontalPadding, m.cornerRadius, m.fontSize, m.iconFontSize, m.focusRingRadius};
}

QFont PLButtonTokens::font(int size) const {
    return kit::Font::ui(kit::PLButton::metrics(kit::PLButton::Size(checked("PLButton size", size, Lg, Md))).fontSize,
                         QFont::Medium);
}

QFont PLButtonTokens::iconFont(int size) const {
    return kit::Font::ui(
        kit::PLButton::metrics(kit::PLButton::Size(checked("PLButton size", size, Lg, Md))).iconFontSize,
        QFont::Medium);
}

PLButtonLook PLButtonTokens::look(int variant, bool hovered, bool pressed, bool focused, bool enabled, bool dark,
                                  bool reduceMotion) const {
    // Icon is the upper bound and Secondary the fallback, so a mistaken variant still draws as an
    // ordinary button.
    const auto v = kit::PLButton::Variant(checked("PLButton variant", variant, Icon, Secondary));
    const auto l = kit::PLButton::look(v, {hovered, pressed, focused, enabled}, dark, reduceMotion);
    // The border is the one optional part: a look without one gives QML null instead of a colour.
    return {l.fill, l.foreground, l.tint, colorOrNull(l.border), l.semibold, l.focusRing, l.opacity, l.scale};
}

QColor ElevationTokens::shade() const { return kit::Elevations::shade(); }

// An unknown number gives null here, without a warning, so a caller can ask whether a level
// exists. shadows() instead warns and draws E0.
QVariant ElevationTokens::fromRaw(int raw) const {
    const auto level = kit::Elevations::fromRaw(raw);
    return level ? QVariant(int(*level)) : QVariant::fromValue(nullptr);
}

ElevationShadows ElevationTokens::shadows(int level, bool dark) const {
    const auto s = kit::Elevations::shadows(kit::Elevation(checked("elevation level", level, E4, E0)), dark);
    auto shadow = [](const kit::Elevations::Shadow& sh) { return ElevationShadow{sh.color, sh.radius, sh.offsetY}; };
    return {shadow(s.tight), shadow(s.ambient)};
}

V8PopTokens::V8PopTokens(QObject* parent) : AppearanceBound(parent) {}
QColor V8PopTokens::edge() const { return pick(kit::V8Pop::edge()); }
QColor V8PopTokens::deepShadow() const { return pick(kit::V8Pop::deepShadow()); }
QColor V8PopTokens::nearShadow() const { return pick(kit::V8Pop::nearShadow()); }
QColor V8PopTokens::paletteShadow() const { return pick(kit::V8Pop::paletteShadow()); }
QColor V8PopTokens::paletteNear() const { return pick(kit::V8Pop::paletteNear()); }
QColor V8PopTokens::scrim() const { return pick(kit::V8Pop::scrim()); }

KitTransition AnyTransitionTokens::toValue(const kit::Transition& t) {
    return {halfValue(t.insertion), halfValue(t.removal)};
}

// Takes either a KitTransition or a plain object with `insertion` and `removal`. A half left out
// is read as a state at rest with no curve, so {} is a transition in which nothing moves or fades.
kit::Transition AnyTransitionTokens::fromValue(const QVariant& transition) {
    if (transition.metaType() == QMetaType::fromType<KitTransition>()) {
        const auto v = transition.value<KitTransition>();
        return {halfFrom(QVariant::fromValue(v.insertion)), halfFrom(QVariant::fromValue(v.removal))};
    }
    const QVariantMap m = transition.toMap();
    return {halfFrom(m.value(u"insertion"_s)), halfFrom(m.value(u"removal"_s))};
}

// The number goes to QML as it is, so the kit's numbering of anchors has to stay in step with
// Item's.
int AnyTransitionTokens::transformOrigin(const QPointF& anchor) const {
    // Item.TransformOrigin counts the same way: TopLeft, Top, TopRight, Left, Center…
    return kit::nearestStandardAnchor(anchor);
}

KitTransition AnyTransitionTokens::opacity() const { return toValue(kit::Transitions::opacity()); }

KitTransition AnyTransitionTokens::v8Grow(const QPointF& anchor, bool reduceMotion) const {
    return toValue(kit::Transitions::v8Grow(anchor, reduceMotion));
}

KitTransition AnyTransitionTokens::v8Swap(bool reduceMotion, int edge, double distance) const {
    // An edge outside the range slides from Bottom; the distance is handed on as given.
    return toValue(
        kit::Transitions::v8Swap(reduceMotion, kit::Edge(checked("edge", edge, Trailing, Bottom)), distance));
}

KitTransition AnyTransitionTokens::fadeOnly(const QVariant& transition) const {
    // Converted in and back out, so QML can pass a transition from another method here or one
    // written as an object.
    return toValue(kit::Transitions::fadeOnly(fromValue(transition)));
}

KitTransitionState AnyTransitionTokens::growRest(const QPointF& anchor) const {
    return stateValue(kit::V8GrowStates::rest(anchor));
}
KitTransitionState AnyTransitionTokens::growInStart(const QPointF& anchor) const {
    return stateValue(kit::V8GrowStates::growInStart(anchor));
}
KitTransitionState AnyTransitionTokens::shrinkOutEnd(const QPointF& anchor) const {
    return stateValue(kit::V8GrowStates::shrinkOutEnd(anchor));
}

KitTransition SleeveTransitionTokens::vertical(int direction, double rise) const {
    return AnyTransitionTokens::toValue(kit::Transitions::sleeveVertical(direction, rise));
}

KitTransition SlideTransitionTokens::horizontal(int direction) const {
    return AnyTransitionTokens::toValue(kit::Transitions::slideHorizontal(direction));
}

// No clock is read in these indicator methods: movement comes from the caller passing a new `t`,
// and the same arguments ask for the same moment again.
KitLook IndicatorRules::pulseDot(double t, double period, int index, bool active) const {
    return look(kit::Indicators::pulseDot(t, period, index, active));
}

double IndicatorRules::shuttlePhase(double t, double period, bool active) const {
    return kit::Indicators::shuttlePhase(t, period, active);
}

KitShuttleLook IndicatorRules::shuttleArrow(double phase, double travel, int direction, bool active) const {
    const auto a = kit::Indicators::shuttleArrow(phase, travel, direction, active);
    return {a.shift, a.opacity};
}

KitLook IndicatorRules::breath(double t, double period, bool running, double minScale, double minOpacity) const {
    return look(kit::Indicators::breath(t, period, running, minScale, minOpacity));
}

QVariantList EntranceRules::sparkles() const {
    QVariantList out;
    // Delays are seconds in the kit and whole milliseconds in QML. They are rounded, not cut:
    // 0.0126 seconds becomes 13, where a plain cast would give 12.
    for (const auto& s : kit::Entrances::sparkles())
        out.append(
            QVariant::fromValue(KitSparkle{s.angle, s.dist, s.size, int(std::lround(s.delay * 1000)), int(s.tint)}));
    return out;
}

int EntranceRules::staggerDelay(int index) const { return kit::Entrances::staggerDelayMs(index); }

int EntranceRules::blurStaggerDelay(int index, double beat, int cap) const {
    // This delay comes in seconds and needs converting, unlike staggerDelay(), whose source
    // already counts milliseconds.
    return int(std::lround(kit::Entrances::blurStaggerDelay(index, beat, cap) * 1000));
}

QPointF EntranceRules::sparkleCenter(int index, double width, double height, double progress) const {
    const auto& all = kit::Entrances::sparkles();
    // An index outside the list is reported and uses the first sparkle, which keeps the subscript
    // below in range as long as the list holds at least one.
    const int i = checked("sparkle", index, int(all.size()) - 1, 0);
    return kit::Entrances::sparkleCenter(all[size_t(i)], {width, height}, progress);
}

QPointF EntranceRules::ringScale(double progress) const { return kit::Entrances::ringScale(progress); }

QString KitRuleTokens::initials(const QString& name) const { return kit::KitText::initials(name); }
QString KitRuleTokens::personInitials(const QString& name, const QString& email) const {
    return kit::KitText::personInitials(name, email);
}
int KitRuleTokens::hueIndex(const QString& email) const { return kit::KitText::hueIndex(email); }
QString KitRuleTokens::iconButtonLabel(const QString& symbolName, const QString& help) const {
    return kit::KitText::iconButtonLabel(symbolName, help);
}
QString KitRuleTokens::shortDuration(int minutes) const { return kit::KitText::shortDuration(minutes); }
// The wording comes from Fmt, not from KitText as with the short form, so a change to one does not
// carry over to the other.
QString KitRuleTokens::spokenDuration(int minutes) const { return Fmt::duration(minutes); }
QString KitRuleTokens::spoken(const QStringList& parts) const { return kit::KitText::spokenParts(parts); }
QPointF KitRuleTokens::toolTipPosition(const QRectF& anchor, const QSizeF& tip, const QSizeF& window) const {
    return kit::Menus::toolTipPosition(anchor, tip, window);
}

// Keeps the first item for each value of `key`, in the order given: keys 1, 2, 1 leave the first
// two items. Items without the key share one empty value, so the first of them stays and the rest
// go.
QVariantList KitRuleTokens::uniqueBy(const QVariantList& items, const QString& key) const {
    QVariantList out;
    // A list, because QVariant compares by equality but has no general hash. Each item is checked
    // against the distinct values so far, so the cost grows with the square of a long list.
    QVariantList seen;
    for (const QVariant& item : items) {
        const QVariant value = item.toMap().value(key);
        if (seen.contains(value)) continue;
        seen.append(value);
        out.append(item);
    }
    return out;
}

void PropertyWriter::write(QObject* target, const QString& name, const QVariant& value) const {
    // A null target is passed over without a warning.
    if (!target) return;
    // QQmlProperty understands grouped names such as font.pixelSize, and the target's context lets
    // it resolve attached ones. It also fails on an unknown name, where QObject::setProperty()
    // would quietly create a dynamic property.
    if (!QQmlProperty::write(target, name, value, qmlContext(target)))
        qWarning("Properties.write: %s has no writable property %s", target->metaObject()->className(),
                 qPrintable(name));
}
