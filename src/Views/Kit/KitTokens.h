/*
 * Declares the QML face of the kit: small value types that hold a resolved snapshot, and
 * singletons that produce them. Appearance reaches QML by two routes. Colour properties read the
 * current flag through AppearanceBound and announce changes with appearanceChanged, while
 * invokable methods whose result depends on appearance take the flag as an argument, because a
 * binding does not notice what a C++ method reads inside. Curves, fonts and other values that do
 * not follow the appearance are CONSTANT properties.
 */
#pragma once

// The design tokens as QML singletons. Colours resolve against KitAppearance each
// time they are read, and every colour property notifies when the appearance
// changes, so bindings recolour in place and nothing is rebuilt.
//
//   V8, V8.motion, Theme, Theme.F, GK, Motion, Palettes, Integrations, Icons, Fonts

#include "Support/Kit/ColorPair.h"
#include "Support/Kit/Fonts.h"
#include "Support/Kit/Integration.h"
#include "Support/Kit/Motion.h"
#include "Support/Kit/Palettes.h"
#include "Support/Kit/Tokens.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>

// kit::MotionCurve as the QML value type `motionCurve` (spring, damping, mass,
// duration, bezierCurve…).
struct MotionCurveForeign {
    // Carries only the registration and no data. QML_FOREIGN points it at the kit struct, which is
    // the type QML really handles, so that struct does not need the QML macros itself.
    Q_GADGET
    QML_FOREIGN(kit::MotionCurve)
    QML_VALUE_TYPE(motionCurve)
};

// A hue family resolved for the current appearance.
struct HueColors {
    // CONSTANT fits because a value never changes once it has been handed out. After an appearance
    // change the property that returned it notifies, and a new value is read.
    Q_GADGET
    QML_VALUE_TYPE(hueColors)
    Q_PROPERTY(QColor bg MEMBER bg CONSTANT)
    Q_PROPERTY(QColor bar MEMBER bar CONSTANT)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT)
public:
    // V8Tokens::hue() and PaletteTokens::initialsHue() fill these by position as bg, bar, ink, so
    // a reordering here has to be repeated in both.
    QColor bg, bar, ink;
    bool operator==(const HueColors&) const = default;
};

// An event palette resolved for one appearance.
struct PaletteColors {
    // Holds no reference to the palette it came from. To recolour, a caller has to ask
    // PaletteTokens again with the other flag.
    Q_GADGET
    QML_VALUE_TYPE(paletteColors)
    Q_PROPERTY(QColor bar MEMBER bar CONSTANT)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor title MEMBER title CONSTANT)
    Q_PROPERTY(QColor time MEMBER time CONSTANT)
    Q_PROPERTY(QColor solid MEMBER solid CONSTANT)
    Q_PROPERTY(QColor ink MEMBER ink CONSTANT)
    Q_PROPERTY(QColor inkSoft MEMBER inkSoft CONSTANT)
    Q_PROPERTY(QColor chip MEMBER chip CONSTANT)
public:
    // The order is part of the contract with of(), which lists its values in exactly this
    // sequence.
    QColor bar, fill, title, time, solid, ink, inkSoft, chip;
    // Every PaletteTokens method that returns this type goes through here, so a new colour needs a
    // member, a property and an initialiser in this one function.
    static PaletteColors of(const kit::EventPalette& p, bool dark);
    bool operator==(const PaletteColors&) const = default;
};

// A catalogue entry resolved for one appearance.
struct IntegrationItem {
    // Mixes text that is the same in both appearances with two colours that are not, so the whole
    // entry is built again for the other appearance.
    Q_GADGET
    QML_VALUE_TYPE(integrationItem)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString blurb MEMBER blurb CONSTANT)
    Q_PROPERTY(QString assetName MEMBER assetName CONSTANT)
    Q_PROPERTY(QColor markColor MEMBER markColor CONSTANT)
    Q_PROPERTY(QColor tile MEMBER tile CONSTANT)
public:
    // of() fills the four strings and then the two colours by position. Exchanging two strings
    // would compile and show the wrong text.
    QString id, name, blurb, assetName;
    QColor markColor, tile;
    static IntegrationItem of(const kit::Integration& i, bool dark);
    bool operator==(const IntegrationItem&) const = default;
};

// How a brand mark of one size is drawn.
struct BrandMarkGeometry {
    Q_GADGET
    QML_VALUE_TYPE(brandMarkGeometry)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius CONSTANT)
    Q_PROPERTY(double glyphSide MEMBER glyphSide CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(bool slackLogo MEMBER slackLogo CONSTANT)
    Q_PROPERTY(bool tintWithMarkColor MEMBER tintWithMarkColor CONSTANT)
public:
    // markGeometry() sets these in order and then the two flags below. The zeros apply only to an
    // object made without values.
    double cornerRadius = 0, glyphSide = 0, borderWidth = 0;
    // tintWithMarkColor is set by comparing the id with "gcal", so it is true for that id alone.
    // slackLogo comes from the kit's layout.
    bool slackLogo = false, tintWithMarkColor = false;
};

// The swap transition's entering offset, blur and opacity.
struct SwapLook {
    // Describes the entering side in numbers, plus one flag for the leaving side. The curves
    // themselves are not in here; they come from V8.motion.
    Q_GADGET
    QML_VALUE_TYPE(swapLook)
    Q_PROPERTY(bool fadeOnly MEMBER fadeOnly CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double blur MEMBER blur CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    Q_PROPERTY(bool exitCurve MEMBER exitCurve CONSTANT)
public:
    bool fadeOnly = false;
    // x and y are the two components of the kit's entering offset, taken apart by
    // V8Tokens::swap().
    double x = 0, y = 0, blur = 0, opacity = 0;
    // Concerns removal, not entry: it copies the kit's removalUsesExitCurve.
    bool exitCurve = false;
    bool operator==(const SwapLook&) const = default;
};

// A button's height, padding, label size and corners.
struct ButtonMetrics {
    // Shared by V8Tokens::buttonMetrics() and GKTokens::buttonMetrics(), which both fill it by
    // position. A new or moved member means changing both.
    Q_GADGET
    QML_VALUE_TYPE(buttonMetrics)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(double horizontalPadding MEMBER horizontalPadding CONSTANT)
    Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius CONSTANT)
public:
    // Corner radius comes last here but second in KeyButtonMetrics, so an initialiser list cannot
    // be copied from one type to the other.
    double height = 0, horizontalPadding = 0, fontSize = 0, cornerRadius = 0;
    bool operator==(const ButtonMetrics&) const = default;
};

// V8Button's colours; `border` is a colour, or null for none.
struct V8ButtonLook {
    Q_GADGET
    QML_VALUE_TYPE(v8ButtonLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor foreground MEMBER foreground CONSTANT)
    Q_PROPERTY(QVariant border MEMBER border CONSTANT)
public:
    QColor fill, foreground;
    // A variant can hold either a colour or null, which a QColor member could not express. QML
    // code has to test for null before using it as a colour.
    QVariant border;
    bool operator==(const V8ButtonLook&) const = default;
};

// V8KeyButtonStyle's metrics.
struct KeyButtonMetrics {
    Q_GADGET
    QML_VALUE_TYPE(keyButtonMetrics)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius CONSTANT)
    Q_PROPERTY(double fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(double leadingPadding MEMBER leadingPadding CONSTANT)
    Q_PROPERTY(double trailingPadding MEMBER trailingPadding CONSTANT)
    Q_PROPERTY(double spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(double keyFontSize MEMBER keyFontSize CONSTANT)
    Q_PROPERTY(double keyOpacity MEMBER keyOpacity CONSTANT)
public:
    // All eight are doubles filled by position in V8Tokens::keyButtonMetrics(), so the compiler
    // cannot catch two that are exchanged.
    double height = 0, cornerRadius = 0, fontSize = 0, leadingPadding = 0, trailingPadding = 0, spacing = 0,
           keyFontSize = 0, keyOpacity = 0;
    bool operator==(const KeyButtonMetrics&) const = default;
};

// Shared by the token singletons: the appearance flag and its change signal.
class AppearanceBound : public QObject {
    Q_OBJECT
public:
    // Subscribes to KitAppearance for the object's whole life. A subclass needs no connection of
    // its own, only the hook below.
    explicit AppearanceBound(QObject* parent = nullptr);
    // Asks KitAppearance on each call and keeps no copy, so there is no cached flag that could
    // fall behind the signal.
    bool isDark() const;

protected:
    // Chooses one side of a pair for the current appearance. A getter that bypasses it with a
    // fixed flag would keep its colour when the appearance changes.
    QColor pick(const kit::ColorPair& pair) const { return pair.resolve(isDark()); }
    // Each subclass emits the signal its properties name in NOTIFY. An override that emitted
    // nothing would leave bindings showing the old colours, although a fresh read would return the
    // new ones.
    virtual void appearanceDidChange() = 0;
};

// QML cannot create this type by name and reaches it through the V8.motion property. V8Tokens owns
// the instance.
class V8MotionTokens : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(kit::MotionCurve glide READ glide CONSTANT)
    Q_PROPERTY(kit::MotionCurve snap READ snap CONSTANT)
    Q_PROPERTY(kit::MotionCurve land READ land CONSTANT)
    Q_PROPERTY(kit::MotionCurve panel READ panel CONSTANT)
    Q_PROPERTY(kit::MotionCurve exit READ exit CONSTANT)
    Q_PROPERTY(kit::MotionCurve hover READ hover CONSTANT)
    Q_PROPERTY(kit::MotionCurve reveal READ reveal CONSTANT)
public:
    using QObject::QObject;
    // The getters forward to the kit on each read, but the properties are CONSTANT, so a binding
    // would not learn of a curve that changed while the program runs.
    kit::MotionCurve glide() const { return kit::V8Motion::glide(); }
    kit::MotionCurve snap() const { return kit::V8Motion::snap(); }
    kit::MotionCurve land() const { return kit::V8Motion::land(); }
    kit::MotionCurve panel() const { return kit::V8Motion::panel(); }
    kit::MotionCurve exit() const { return kit::V8Motion::exit(); }
    kit::MotionCurve hover() const { return kit::V8Motion::hover(); }
    kit::MotionCurve reveal() const { return kit::V8Motion::reveal(); }
};

// All colours share one notify signal, so an appearance change makes every binding on this object
// run again, including those whose colour is the same on both sides.
class V8Tokens : public AppearanceBound {
    Q_OBJECT
    QML_NAMED_ELEMENT(V8)
    QML_SINGLETON
    Q_PROPERTY(QColor side READ side NOTIFY appearanceChanged)
    Q_PROPERTY(QColor canvas READ canvas NOTIFY appearanceChanged)
    Q_PROPERTY(QColor raised READ raised NOTIFY appearanceChanged)
    Q_PROPERTY(QColor desk READ desk NOTIFY appearanceChanged)
    Q_PROPERTY(QColor line READ line NOTIFY appearanceChanged)
    Q_PROPERTY(QColor lineSoft READ lineSoft NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hover READ hover NOTIFY appearanceChanged)
    Q_PROPERTY(QColor press READ press NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink2 READ ink2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink3 READ ink3 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor button READ button NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onButton READ onButton NOTIFY appearanceChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY appearanceChanged)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY appearanceChanged)
    Q_PROPERTY(QColor logo READ logo NOTIFY appearanceChanged)
    Q_PROPERTY(QColor logoGlyph READ logoGlyph NOTIFY appearanceChanged)
    Q_PROPERTY(HueColors slate READ slate NOTIFY appearanceChanged)
    Q_PROPERTY(HueColors sage READ sage NOTIFY appearanceChanged)
    Q_PROPERTY(HueColors sand READ sand NOTIFY appearanceChanged)
    Q_PROPERTY(HueColors plum READ plum NOTIFY appearanceChanged)
    Q_PROPERTY(QVariantList hues READ hues NOTIFY appearanceChanged)
    Q_PROPERTY(V8MotionTokens* motion READ motion CONSTANT)
public:
    // V8Button's kinds.
    enum class ButtonKind { Primary, Secondary, Quiet, Accent };
    // buttonMetrics() and buttonLook() cast these to kit::V8Button::Kind by number, so both enums
    // must list their kinds in the same order. Quiet, for example, crosses as 2.
    Q_ENUM(ButtonKind)

    explicit V8Tokens(QObject* parent = nullptr);
    // A new colour needs a getter that uses pick() and a property with NOTIFY appearanceChanged.
    // Without the notify the colour would be right at first and stale after a change.
    QColor side() const { return pick(kit::V8::side()); }
    QColor canvas() const { return pick(kit::V8::canvas()); }
    QColor raised() const { return pick(kit::V8::raised()); }
    QColor desk() const { return pick(kit::V8::desk()); }
    QColor line() const { return pick(kit::V8::line()); }
    QColor lineSoft() const { return pick(kit::V8::lineSoft()); }
    QColor hover() const { return pick(kit::V8::hover()); }
    QColor press() const { return pick(kit::V8::press()); }
    QColor ink() const { return pick(kit::V8::ink()); }
    QColor ink2() const { return pick(kit::V8::ink2()); }
    QColor ink3() const { return pick(kit::V8::ink3()); }
    QColor accent() const { return pick(kit::V8::accent()); }
    QColor accentSoft() const { return pick(kit::V8::accentSoft()); }
    QColor onAccent() const { return pick(kit::V8::onAccent()); }
    QColor button() const { return pick(kit::V8::button()); }
    QColor onButton() const { return pick(kit::V8::onButton()); }
    QColor danger() const { return pick(kit::V8::danger()); }
    QColor shadow() const { return pick(kit::V8::shadow()); }
    QColor logo() const { return pick(kit::V8::logo()); }
    QColor logoGlyph() const { return pick(kit::V8::logoGlyph()); }
    // A family is resolved as one value, so its three colours reach a binding together and not one
    // by one.
    HueColors slate() const { return hue(kit::V8::slate()); }
    HueColors sage() const { return hue(kit::V8::sage()); }
    HueColors sand() const { return hue(kit::V8::sand()); }
    HueColors plum() const { return hue(kit::V8::plum()); }
    // Builds a new list of wrapped HueColors on every read. Code that needs several entries does
    // better to read it once and keep the result.
    QVariantList hues() const;
    V8MotionTokens* motion() const { return m_motion; }
    // The swap transition's entering offset, blur and opacity (edge: 0 top, 1 leading, 2 bottom, 3 trailing).
    Q_INVOKABLE SwapLook swap(bool reduceMotion, int edge, double distance) const;
    // Takes no dark flag: the measurements are the same in both appearances, so a binding on them
    // has no reason to follow the theme.
    Q_INVOKABLE ButtonMetrics buttonMetrics(ButtonKind kind, bool small) const;
    // The caller supplies hover and appearance, so a binding that passes its own hover state and
    // Theme.dark runs again when either changes. Nothing is read from isDark() here.
    Q_INVOKABLE V8ButtonLook buttonLook(ButtonKind kind, bool hovered, bool dark) const;
    Q_INVOKABLE KeyButtonMetrics keyButtonMetrics(bool small) const;
    // Returns only the fill, which depends on state. Sizes and the key's opacity come from
    // keyButtonMetrics().
    Q_INVOKABLE QColor keyButtonFill(bool hovered, bool enabled, bool dark) const;
signals:
    void appearanceChanged();

protected:
    // Turns the base class hook into the signal the properties above name in NOTIFY.
    void appearanceDidChange() override { emit appearanceChanged(); }

private:
    // Resolves a family against the current appearance, unlike PaletteTokens::initialsHue(), which
    // uses the flag it is given.
    HueColors hue(const kit::Hue& h) const { return {pick(h.bg), pick(h.bar), pick(h.ink)}; }
    // Created in the constructor with this object as parent and never replaced, which is why the
    // motion property can be CONSTANT.
    V8MotionTokens* m_motion;
};

// Theme.F: the five named fonts.
class ThemeFonts : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QFont sectionLabel READ sectionLabel CONSTANT)
    Q_PROPERTY(QFont row READ row CONSTANT)
    Q_PROPERTY(QFont meta READ meta CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont tiny READ tiny CONSTANT)
public:
    using QObject::QObject;
    // The font is built on the first read and copied from then on, which is cheap because QFont
    // shares its data. Whatever kit::Font::ui() returned that first time stays in use until the
    // program ends. Its size equals that of tiny and only the weight differs.
    QFont sectionLabel() const {
        static const QFont f = kit::Font::ui(10, QFont::DemiBold);
        return f;
    }
    QFont row() const {
        static const QFont f = kit::Font::ui(13, QFont::Normal);
        return f;
    }
    QFont meta() const {
        static const QFont f = kit::Font::ui(11, QFont::Normal);
        return f;
    }
    // The half step sits between tiny at 10 and meta at 11. Rounding it to a whole number would
    // make it the same as one of them.
    QFont caption() const {
        static const QFont f = kit::Font::ui(10.5, QFont::Normal);
        return f;
    }
    QFont tiny() const {
        static const QFont f = kit::Font::ui(10, QFont::Normal);
        return f;
    }
};

// The dark property is the flag that QML hands to the invokable methods of the other singletons.
// Because it notifies, a binding that passes Theme.dark runs again on every appearance change.
class ThemeTokens : public AppearanceBound {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)
    Q_PROPERTY(QColor panel READ panel NOTIFY appearanceChanged)
    Q_PROPERTY(QColor canvas READ canvas NOTIFY appearanceChanged)
    Q_PROPERTY(QColor inset READ inset NOTIFY appearanceChanged)
    Q_PROPERTY(QColor chipBG READ chipBG NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink2 READ ink2 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ink3 READ ink3 NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor textTertiary READ textTertiary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accentStrong READ accentStrong NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accentLine READ accentLine NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY appearanceChanged)
    Q_PROPERTY(QColor accentWash READ accentWash NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY appearanceChanged)
    Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY appearanceChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY appearanceChanged)
    Q_PROPERTY(QColor nowCardBG READ nowCardBG NOTIFY appearanceChanged)
    Q_PROPERTY(QColor danger READ danger NOTIFY appearanceChanged)
    Q_PROPERTY(QColor green READ green NOTIFY appearanceChanged)
    Q_PROPERTY(QColor ok READ ok NOTIFY appearanceChanged)
    Q_PROPERTY(QColor canvasWarn READ canvasWarn NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fieldBG READ fieldBG NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hoverTint READ hoverTint NOTIFY appearanceChanged)
    Q_PROPERTY(QColor pressTint READ pressTint NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onGlassCardStroke READ onGlassCardStroke NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onAccentHover READ onAccentHover NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onAccentPress READ onAccentPress NOTIFY appearanceChanged)
    Q_PROPERTY(QColor sourceLinear READ sourceLinear NOTIFY appearanceChanged)
    Q_PROPERTY(ThemeFonts* F READ fonts CONSTANT)
public:
    explicit ThemeTokens(QObject* parent = nullptr);
    // Several names, such as canvas, ink, accent and danger, also exist in V8Tokens, but these
    // read kit::Theme and those read kit::V8. The two sets are separate and need not agree.
    QColor panel() const { return pick(kit::Theme::panel()); }
    QColor canvas() const { return pick(kit::Theme::canvas()); }
    QColor inset() const { return pick(kit::Theme::inset()); }
    QColor chipBG() const { return pick(kit::Theme::chipBG()); }
    QColor ink() const { return pick(kit::Theme::ink()); }
    QColor ink2() const { return pick(kit::Theme::ink2()); }
    QColor ink3() const { return pick(kit::Theme::ink3()); }
    QColor textPrimary() const { return pick(kit::Theme::textPrimary()); }
    QColor textSecondary() const { return pick(kit::Theme::textSecondary()); }
    QColor textTertiary() const { return pick(kit::Theme::textTertiary()); }
    QColor accent() const { return pick(kit::Theme::accent()); }
    QColor accentStrong() const { return pick(kit::Theme::accentStrong()); }
    QColor accentText() const { return pick(kit::Theme::accentText()); }
    QColor accentLine() const { return pick(kit::Theme::accentLine()); }
    QColor accentSoft() const { return pick(kit::Theme::accentSoft()); }
    QColor accentWash() const { return pick(kit::Theme::accentWash()); }
    QColor onAccent() const { return pick(kit::Theme::onAccent()); }
    QColor hairline() const { return pick(kit::Theme::hairline()); }
    QColor cardBorder() const { return pick(kit::Theme::cardBorder()); }
    QColor divider() const { return pick(kit::Theme::divider()); }
    QColor nowCardBG() const { return pick(kit::Theme::nowCardBG()); }
    QColor danger() const { return pick(kit::Theme::danger()); }
    QColor green() const { return pick(kit::Theme::green()); }
    QColor ok() const { return pick(kit::Theme::ok()); }
    QColor canvasWarn() const { return pick(kit::Theme::canvasWarn()); }
    QColor fieldBG() const { return pick(kit::Theme::fieldBG()); }
    QColor hoverTint() const { return pick(kit::Theme::hoverTint()); }
    QColor pressTint() const { return pick(kit::Theme::pressTint()); }
    QColor onGlassCardStroke() const { return pick(kit::Theme::onGlassCardStroke()); }
    QColor onAccentHover() const { return pick(kit::Theme::onAccentHover()); }
    QColor onAccentPress() const { return pick(kit::Theme::onAccentPress()); }
    // Comes from the nested Source group of the kit's theme, unlike the colours above, which
    // belong to the theme itself.
    QColor sourceLinear() const { return pick(kit::Theme::Source::linear()); }
    // QML reads this as Theme.F, since the property and its getter have different names. The
    // object stays the same for the life of the singleton.
    ThemeFonts* fonts() const { return m_fonts; }
    // `color` with its opacity multiplied by `opacity`.
    Q_INVOKABLE QColor withOpacity(const QColor& color, double opacity) const;
signals:
    void appearanceChanged();

protected:
    void appearanceDidChange() override { emit appearanceChanged(); }

private:
    // A child of this object, so Qt's parent ownership deletes it and no destructor is needed.
    ThemeFonts* m_fonts;
};

// Holds colours and motion curves side by side. The colours notify and the curves are constant, so
// after an appearance change only bindings that use a colour, or something else that changed, run
// again.
class GKTokens : public AppearanceBound {
    Q_OBJECT
    QML_NAMED_ELEMENT(GK)
    QML_SINGLETON
    Q_PROPERTY(QColor window READ window NOTIFY appearanceChanged)
    Q_PROPERTY(QColor content READ content NOTIFY appearanceChanged)
    Q_PROPERTY(QColor track READ track NOTIFY appearanceChanged)
    Q_PROPERTY(QColor hoverFill READ hoverFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor pressFill READ pressFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor selectedFill READ selectedFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor stroke READ stroke NOTIFY appearanceChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY appearanceChanged)
    Q_PROPERTY(QColor blue READ blue NOTIFY appearanceChanged)
    Q_PROPERTY(QColor onBrand READ onBrand NOTIFY appearanceChanged)
    Q_PROPERTY(QColor gold READ gold NOTIFY appearanceChanged)
    Q_PROPERTY(QColor goldText READ goldText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor goldWash READ goldWash NOTIFY appearanceChanged)
    Q_PROPERTY(QColor goldTop READ goldTop NOTIFY appearanceChanged)
    Q_PROPERTY(QColor goldInk READ goldInk NOTIFY appearanceChanged)
    Q_PROPERTY(QColor positive READ positive NOTIFY appearanceChanged)
    Q_PROPERTY(QColor negative READ negative NOTIFY appearanceChanged)
    Q_PROPERTY(kit::MotionCurve spring READ spring CONSTANT)
    Q_PROPERTY(kit::MotionCurve bouncy READ bouncy CONSTANT)
    Q_PROPERTY(kit::MotionCurve press READ press CONSTANT)
    Q_PROPERTY(kit::MotionCurve hover READ hover CONSTANT)
public:
    // The numbering differs from V8Tokens::ButtonKind: Accent is 4 here and 3 there, while 3 here
    // is Glass. A value of one enum must not be passed where the other is expected.
    enum class ButtonKind { Primary, Secondary, Ghost, Glass, Accent, Destructive };
    Q_ENUM(ButtonKind)
    enum class ButtonSize { Small, Regular, Large };
    // Passed to kit::GK::ButtonSize by number, so the order has to match the kit's: Small is 0,
    // Regular 1, Large 2.
    Q_ENUM(ButtonSize)

    explicit GKTokens(QObject* parent = nullptr);
    QColor window() const { return pick(kit::GK::window()); }
    QColor content() const { return pick(kit::GK::content()); }
    QColor track() const { return pick(kit::GK::track()); }
    QColor hoverFill() const { return pick(kit::GK::hoverFill()); }
    QColor pressFill() const { return pick(kit::GK::pressFill()); }
    QColor selectedFill() const { return pick(kit::GK::selectedFill()); }
    QColor stroke() const { return pick(kit::GK::stroke()); }
    QColor primary() const { return pick(kit::GK::primary()); }
    QColor onPrimary() const { return pick(kit::GK::onPrimary()); }
    QColor blue() const { return pick(kit::GK::blue()); }
    QColor onBrand() const { return pick(kit::GK::onBrand()); }
    QColor gold() const { return pick(kit::GK::gold()); }
    QColor goldText() const { return pick(kit::GK::goldText()); }
    QColor goldWash() const { return pick(kit::GK::goldWash()); }
    QColor goldTop() const { return pick(kit::GK::goldTop()); }
    QColor goldInk() const { return pick(kit::GK::goldInk()); }
    QColor positive() const { return pick(kit::GK::positive()); }
    QColor negative() const { return pick(kit::GK::negative()); }
    // These are curves, not colours. Mind the shared names: GK.press and GK.hover are curves,
    // while V8.press and V8.hover are colours.
    kit::MotionCurve spring() const { return kit::GKMotion::spring(); }
    kit::MotionCurve bouncy() const { return kit::GKMotion::bouncy(); }
    kit::MotionCurve press() const { return kit::GKMotion::press(); }
    kit::MotionCurve hover() const { return kit::GKMotion::hover(); }
    // Font size, horizontal padding, height and corner radius of a button size.
    Q_INVOKABLE ButtonMetrics buttonMetrics(ButtonSize size) const;
    // `color` with `amount` added to each channel (the brightness of a hovered fill).
    Q_INVOKABLE QColor brightened(const QColor& color, double amount) const;
signals:
    void appearanceChanged();

protected:
    void appearanceDidChange() override { emit appearanceChanged(); }
};

// Derives from QObject directly because it has no colours to resolve. It makes its own connection
// to KitAppearance and passes the signal on as reduceMotionChanged.
class MotionTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Motion)
    QML_SINGLETON
    Q_PROPERTY(kit::MotionCurve snappy READ snappy CONSTANT)
    Q_PROPERTY(kit::MotionCurve pop READ pop CONSTANT)
    Q_PROPERTY(kit::MotionCurve popIn READ popIn CONSTANT)
    Q_PROPERTY(kit::MotionCurve bubble READ bubble CONSTANT)
    Q_PROPERTY(kit::MotionCurve slide READ slide CONSTANT)
    Q_PROPERTY(kit::MotionCurve follow READ follow CONSTANT)
    Q_PROPERTY(kit::MotionCurve press READ press CONSTANT)
    Q_PROPERTY(kit::MotionCurve release READ release CONSTANT)
    Q_PROPERTY(kit::MotionCurve modeSwitch READ modeSwitch CONSTANT)
    Q_PROPERTY(kit::MotionCurve reveal READ reveal CONSTANT)
    Q_PROPERTY(kit::MotionCurve panel READ panel CONSTANT)
    Q_PROPERTY(kit::MotionCurve panelContent READ panelContent CONSTANT)
    Q_PROPERTY(kit::MotionCurve hover READ hover CONSTANT)
    Q_PROPERTY(kit::MotionCurve fade READ fade CONSTANT)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    // Frames are drawn in software (every animated frame redraws the window on the CPU).
    Q_PROPERTY(bool softwareScene READ softwareScene NOTIFY reduceMotionChanged)
    // A small repeated change (the minute's tick) lands in one frame, without animating.
    Q_PROPERTY(bool stillTicks READ stillTicks NOTIFY reduceMotionChanged)
    // An arrival (a reveal, a card's rise) shows its end state in its first frame.
    Q_PROPERTY(bool arrivalsAtOnce READ arrivalsAtOnce NOTIFY reduceMotionChanged)
    // How many times ambient motion plays before it rests at its end.
    Q_PROPERTY(int ambientPlays READ ambientPlays CONSTANT)
    Q_PROPERTY(double epsilonScale READ epsilonScale CONSTANT)
    Q_PROPERTY(double epsilonOpacity READ epsilonOpacity CONSTANT)
    Q_PROPERTY(double epsilonPixels READ epsilonPixels CONSTANT)
    Q_PROPERTY(double epsilonDegrees READ epsilonDegrees CONSTANT)
public:
    // The connected signal is the same one that announces light and dark, so reduceMotionChanged
    // can also fire when no motion flag has changed. Handlers should read the value and not assume
    // that it flipped.
    explicit MotionTokens(QObject* parent = nullptr);
    // No flag is passed to the kit and the curves are constant, so reduced motion does not alter
    // them. QML has to look at reduceMotion, stillTicks or arrivalsAtOnce and decide whether to
    // animate.
    kit::MotionCurve snappy() const { return kit::Motion::snappy(); }
    kit::MotionCurve pop() const { return kit::Motion::pop(); }
    kit::MotionCurve popIn() const { return kit::Motion::popIn(); }
    kit::MotionCurve bubble() const { return kit::Motion::bubble(); }
    kit::MotionCurve slide() const { return kit::Motion::slide(); }
    kit::MotionCurve follow() const { return kit::Motion::follow(); }
    kit::MotionCurve press() const { return kit::Motion::press(); }
    kit::MotionCurve release() const { return kit::Motion::release(); }
    kit::MotionCurve modeSwitch() const { return kit::Motion::modeSwitch(); }
    kit::MotionCurve reveal() const { return kit::Motion::reveal(); }
    kit::MotionCurve panel() const { return kit::Motion::panel(); }
    kit::MotionCurve panelContent() const { return kit::Motion::panelContent(); }
    kit::MotionCurve hover() const { return kit::Motion::hover(); }
    kit::MotionCurve fade() const { return kit::Motion::fade(); }
    bool reduceMotion() const;
    // Notifies through reduceMotionChanged in spite of that signal's name, so a change of renderer
    // and a change of the motion setting look alike to a handler.
    bool softwareScene() const;
    // Worked out from both flags on every read and stored nowhere. The same goes for
    // arrivalsAtOnce(), so the two cannot disagree with the flags they come from.
    bool stillTicks() const;
    bool arrivalsAtOnce() const;
    int ambientPlays() const { return kit::kAmbientPlays; }
    // Seconds into an ambient loop of `period` seconds to show after `elapsed`: its plays, then its end.
    Q_INVOKABLE double ambientElapsed(double elapsed, double period) const {
        // Keeps no clock of its own: the caller measures the elapsed time and passes it in, so the
        // same arguments describe the same moment of the loop.
        return kit::ambientElapsed(elapsed, period);
    }
    // Takes the same two arguments as ambientElapsed(). Both should be given the same clock and
    // period, or the end reported here will not fit the position shown.
    Q_INVOKABLE bool ambientDone(double elapsed, double period) const { return kit::ambientDone(elapsed, period); }
    // Takes a number of lines, not a time, so it needs no clock and can be asked before the motion
    // starts.
    Q_INVOKABLE int ambientSwaps(int lines) const { return kit::ambientSwaps(lines); }
    // The four thresholds belong to different quantities, so one cannot stand in for another: a
    // limit for pixels says nothing about an opacity that runs from 0 to 1.
    double epsilonScale() const { return kit::SpringEpsilon::scale; }
    double epsilonOpacity() const { return kit::SpringEpsilon::opacity; }
    double epsilonPixels() const { return kit::SpringEpsilon::pixels; }
    double epsilonDegrees() const { return kit::SpringEpsilon::degrees; }
signals:
    // The one signal behind all four flag properties. A further flag taken from KitAppearance can
    // use it without another connection.
    void reduceMotionChanged();
};

// Event and avatar palettes. Callers pass Theme.dark, so their bindings follow it.
class PaletteTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Palettes)
    QML_SINGLETON
public:
    using QObject::QObject;
    // This class has no notify signal, so a caller that passes a literal true or false gets a
    // palette that stays as it is when the appearance changes.
    Q_INVOKABLE PaletteColors derived(const QString& hex, bool dark) const;
    // Also the fallback of resolved(), so a change to this palette reaches every event whose
    // variant holds no palette.
    Q_INVOKABLE PaletteColors blue(bool dark) const;
    Q_INVOKABLE PaletteColors task(bool dark) const;
    // A palette the store derived (Store.events.paletteForEvent …); blue for anything else.
    Q_INVOKABLE PaletteColors resolved(const QVariant& palette, bool dark) const;
    // Returns text and not a resolved colour, and takes no dark flag. It has to go through another
    // step, such as derived(), before it offers colours for one appearance.
    Q_INVOKABLE QString googleCurrent(const QString& hex) const;
    // Has no dark flag, so one colour per name serves both appearances, unlike initialsHue(),
    // which resolves three colours for the flag it is given.
    Q_INVOKABLE QColor avatarColor(const QString& nameOrAddress) const;
    // The hue family of an initials avatar, from the person's address.
    Q_INVOKABLE HueColors initialsHue(const QString& email, bool dark) const;
};

// Offers the catalogue in two ways: the all property follows the current appearance by itself,
// while byId() resolves for whatever flag the caller passes.
class IntegrationTokens : public AppearanceBound {
    Q_OBJECT
    QML_NAMED_ELEMENT(Integrations)
    QML_SINGLETON
    Q_PROPERTY(QVariantList all READ all NOTIFY appearanceChanged)
public:
    explicit IntegrationTokens(QObject* parent = nullptr);
    // An appearance change replaces the whole list, because each entry carries resolved colours. A
    // view that uses it as a model gets new entries even though the ids are the same.
    QVariantList all() const;
    // The entry of a catalogue id, resolved for `dark`; an empty entry for an unknown id.
    Q_INVOKABLE IntegrationItem byId(const QString& id, bool dark) const;
    // Needs no dark flag because it returns only sizes and switches. The colour for a tinted mark
    // is the markColor of the matching IntegrationItem.
    Q_INVOKABLE BrandMarkGeometry markGeometry(const QString& id, double size) const;
signals:
    void appearanceChanged();

protected:
    void appearanceDidChange() override { emit appearanceChanged(); }
};

// Image addresses of the bundled icons and marks. Its creation installs the image
// providers on the engine, so an address is never asked for before they exist.
class IconTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON
    // The assistant's glyph, drawn for the icon name "plenwick". The views module,
    // which owns that glyph, sets it; until then the name draws an empty square.
    Q_PROPERTY(QQmlComponent* assistantGlyph READ assistantGlyph WRITE setAssistantGlyph NOTIFY assistantGlyphChanged)
public:
    // Built only through create(), which installs the image providers first.
    static IconTokens* create(QQmlEngine* engine, QJSEngine*);
    // Returns null until a component has been set, and again once that component has been
    // destroyed, so callers have to handle null at any time.
    QQmlComponent* assistantGlyph() const { return m_assistantGlyph; }
    // Stores the pointer without taking ownership: whoever made the component must keep it alive
    // for as long as the glyph is to be drawn.
    void setAssistantGlyph(QQmlComponent* component);
    // "image://lucide/<name>?color=…"; empty for a name outside [a-z0-9-]+ or "plenwick".
    Q_INVOKABLE QUrl lucide(const QString& name, const QColor& color) const;
    // A brand mark tinted in one colour, or in its own colours when `color` is invalid.
    Q_INVOKABLE QUrl brand(const QString& asset, const QColor& color = QColor()) const;
    // Code that draws icons by name has to ask this first and use the component, since lucide()
    // gives an empty address for that name.
    Q_INVOKABLE bool isAssistantGlyph(const QString& name) const;
    // The logo mark drawn from its path data.
    Q_INVOKABLE QUrl logoMark() const;
    // Names of the bundled icons and brand marks (for the gallery).
    Q_INVOKABLE QStringList bundledIcons() const;
    // Like bundledIcons(), lists the resource folder on every call and keeps nothing, so it is
    // better called once than from a binding that runs often.
    Q_INVOKABLE QStringList bundledBrands() const;
signals:
    void assistantGlyphChanged();

private:
    // Must stay private. The QML engine prefers a public default constructor to create(), and the
    // providers would then never be installed.
    IconTokens() = default;
    // A QPointer clears itself when the component is deleted, so the getter then returns null and
    // not a dangling pointer. That clearing emits no assistantGlyphChanged.
    QPointer<QQmlComponent> m_assistantGlyph;
};

// Fonts.ui(size, weight, design), Fonts.serif(size, weight), Fonts.card(size, scale, weight).
class FontTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON
public:
    // ui() casts this to kit::FontDesign by number, so the two enums must keep the same order.
    // Rounded, for instance, crosses as 2.
    enum class Design { Default, Serif, Rounded, Monospaced };
    Q_ENUM(Design)
    using QObject::QObject;
    // The weight is a plain int so that QML can pass a number; QFont::Normal is 400. To choose a
    // design, a caller has to give the weight as well, because the arguments go by position.
    Q_INVOKABLE QFont ui(double size, int weight = QFont::Normal, Design design = Design::Default) const;
    Q_INVOKABLE QFont serif(double size, int weight = QFont::Normal) const;
    // Scale is the second argument here and weight the third. A call such as card(13, 600),
    // written after the pattern of ui(), would take 600 as the scale and keep the normal weight.
    Q_INVOKABLE QFont card(double size, double scale, int weight = QFont::Normal) const;
    // The pixel size a font built here carries (fractional).
    Q_INVOKABLE double pixelSize(const QFont& font) const;
};
