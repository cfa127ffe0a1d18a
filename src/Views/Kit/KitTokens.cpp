/*
 * Turns the kit's light/dark data into plain values that QML can bind to, and composes the image
 * addresses of icons and brand marks. Colours are resolved against a dark flag that either comes
 * from the caller or is read from the shared KitAppearance instance. That instance's changed
 * signal is passed on by AppearanceBound and MotionTokens, which makes bindings read the tokens
 * again. Image addresses work only once IconTokens::create() has put both providers on the engine.
 */
#include "Views/Kit/KitTokens.h"

#include "Support/Kit/Controls.h"
#include "Support/Kit/IconNames.h"
#include "Support/Kit/KitText.h"
#include "Views/Kit/IconProvider.h"
#include "Views/Kit/KitAppearance.h"

#include <QDir>
#include <QUrlQuery>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The initialisers are matched to the members by position, and all eight are QColor, so a swapped
// pair would still compile and show up only as wrong colours.
PaletteColors PaletteColors::of(const kit::EventPalette& p, bool dark) {
    return {p.bar.resolve(dark),   p.fill.resolve(dark), p.title.resolve(dark),   p.time.resolve(dark),
            p.solid.resolve(dark), p.ink.resolve(dark),  p.inkSoft.resolve(dark), p.chip.resolve(dark)};
}

IntegrationItem IntegrationItem::of(const kit::Integration& i, bool dark) {
    return {i.id, i.name, i.blurb, i.assetName, i.markColor.resolve(dark), i.tile.resolve(dark)};
}

AppearanceBound::AppearanceBound(QObject* parent) : QObject(parent) {
    // Passing this as the context ends the connection when the object is destroyed. The lambda
    // calls the virtual hook only when the signal fires, not while the base is being constructed.
    connect(&KitAppearance::instance(), &KitAppearance::changed, this, [this] { appearanceDidChange(); });
}

bool AppearanceBound::isDark() const { return KitAppearance::instance().dark(); }

// The motion object is a QObject child of this one, so it is deleted along with it.
V8Tokens::V8Tokens(QObject* parent) : AppearanceBound(parent), m_motion(new V8MotionTokens(this)) {}

QVariantList V8Tokens::hues() const {
    QVariantList out;
    for (const kit::Hue& h : kit::V8::hues()) out.append(QVariant::fromValue(hue(h)));
    return out;
}

SwapLook V8Tokens::swap(bool reduceMotion, int edge, double distance) const {
    // The clamp comes before the cast, so the kit gets one of four edges: -1 becomes 0 and 7
    // becomes 3.
    const kit::SwapTransition t = kit::v8Swap(reduceMotion, kit::Edge(std::clamp(edge, 0, 3)), distance);
    return {t.fadeOnly, t.enterOffset.x(), t.enterOffset.y(), t.enterBlur, t.enterOpacity, t.removalUsesExitCurve};
}

ButtonMetrics V8Tokens::buttonMetrics(ButtonKind kind, bool small) const {
    const auto m = kit::V8Button::metrics(kit::V8Button::Kind(int(kind)), small);
    return {m.height, m.horizontalPadding, m.fontSize, m.cornerRadius};
}

V8ButtonLook V8Tokens::buttonLook(ButtonKind kind, bool hovered, bool dark) const {
    const auto l = kit::V8Button::look(kit::V8Button::Kind(int(kind)), hovered, dark);
    // A missing border becomes a variant holding nullptr, which QML sees as null. A default
    // QVariant would arrive as undefined instead.
    return {l.fill, l.foreground, l.border ? QVariant(*l.border) : QVariant::fromValue(nullptr)};
}

KeyButtonMetrics V8Tokens::keyButtonMetrics(bool small) const {
    const auto m = kit::V8KeyButton::metrics(small);
    return {m.height,          m.cornerRadius, m.fontSize,    m.leadingPadding,
            m.trailingPadding, m.spacing,      m.keyFontSize, m.keyOpacity};
}

QColor V8Tokens::keyButtonFill(bool hovered, bool enabled, bool dark) const {
    return kit::V8KeyButton::fill(hovered, enabled, dark);
}

ThemeTokens::ThemeTokens(QObject* parent) : AppearanceBound(parent), m_fonts(new ThemeFonts(this)) {}

QColor ThemeTokens::withOpacity(const QColor& color, double opacity) const {
    QColor c = color;
    // Multiplying keeps existing translucency: alpha 0.5 with opacity 0.5 gives 0.25. The clamp
    // keeps the alpha in range, so an opacity of 3 on that colour ends at 1.
    c.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
    return c;
}

GKTokens::GKTokens(QObject* parent) : AppearanceBound(parent) {}

ButtonMetrics GKTokens::buttonMetrics(ButtonSize size) const {
    const auto m = kit::GK::buttonMetrics(kit::GK::ButtonSize(int(size)));
    return {m.height, m.horizontalPadding, m.fontSize, m.cornerRadius};
}

QColor GKTokens::brightened(const QColor& c, double amount) const {
    // Each channel is limited separately: 0.9 plus 0.2 stops at 1.0 while a channel at 0.3 still
    // reaches 0.5, so a strong amount also shifts the hue. Alpha is passed through as it was.
    auto add = [amount](float channel) { return float(std::clamp(channel + amount, 0.0, 1.0)); };
    return QColor::fromRgbF(add(c.redF()), add(c.greenF()), add(c.blueF()), c.alphaF());
}

MotionTokens::MotionTokens(QObject* parent) : QObject(parent) {
    connect(&KitAppearance::instance(), &KitAppearance::changed, this, &MotionTokens::reduceMotionChanged);
}

bool MotionTokens::reduceMotion() const { return KitAppearance::instance().reduceMotion(); }
bool MotionTokens::softwareScene() const { return KitAppearance::instance().softwareScene(); }
bool MotionTokens::stillTicks() const {
    return kit::stillTicks(KitAppearance::instance().reduceMotion(), KitAppearance::instance().softwareScene());
}
bool MotionTokens::arrivalsAtOnce() const {
    return kit::arrivalsAtOnce(KitAppearance::instance().reduceMotion(), KitAppearance::instance().softwareScene());
}

PaletteColors PaletteTokens::derived(const QString& hex, bool dark) const {
    return PaletteColors::of(kit::EventPalette::derived(hex), dark);
}
PaletteColors PaletteTokens::blue(bool dark) const { return PaletteColors::of(kit::EventPalette::blue(), dark); }
PaletteColors PaletteTokens::task(bool dark) const { return PaletteColors::of(kit::EventPalette::task(), dark); }
PaletteColors PaletteTokens::resolved(const QVariant& palette, bool dark) const {
    // The type must match exactly and no conversion is tried, so an empty variant or a hex string
    // takes the blue branch.
    if (palette.metaType() != QMetaType::fromType<kit::EventPalette>()) return blue(dark);
    return PaletteColors::of(palette.value<kit::EventPalette>(), dark);
}
QString PaletteTokens::googleCurrent(const QString& hex) const { return kit::GoogleCalendarColors::current(hex); }
QColor PaletteTokens::avatarColor(const QString& name) const { return kit::AvatarPalette::color(name); }

HueColors PaletteTokens::initialsHue(const QString& email, bool dark) const {
    // The address picks an entry of the list that V8Tokens::hues() exposes. hueIndex() has to
    // return a position inside that list.
    const kit::Hue& h = kit::V8::hues()[size_t(kit::KitText::hueIndex(email))];
    return {h.bg.resolve(dark), h.bar.resolve(dark), h.ink.resolve(dark)};
}

IntegrationTokens::IntegrationTokens(QObject* parent) : AppearanceBound(parent) {}

QVariantList IntegrationTokens::all() const {
    QVariantList out;
    for (const kit::Integration& i : kit::Integration::all())
        out.append(QVariant::fromValue(IntegrationItem::of(i, isDark())));
    return out;
}

IntegrationItem IntegrationTokens::byId(const QString& id, bool dark) const {
    const auto i = kit::Integration::byId(id);
    // The fallback entry has empty strings and invalid colours.
    return i ? IntegrationItem::of(*i, dark) : IntegrationItem{};
}

BrandMarkGeometry IntegrationTokens::markGeometry(const QString& id, double size) const {
    // Only the id is set and the catalogue is not consulted, so the layout follows from the id and
    // the size alone.
    kit::Integration i;
    i.id = id;
    const kit::BrandMarkLayout l = kit::brandMarkLayout(i, size);
    return {l.cornerRadius, l.glyphSide, l.borderWidth, l.slackLogo, id == u"gcal"};
}

IconTokens* IconTokens::create(QQmlEngine* engine, QJSEngine*) {
    // The engine takes ownership of a provider. The check leaves one that is already registered in
    // place.
    if (!engine->imageProvider(u"lucide"_s))
        engine->addImageProvider(u"lucide"_s, new IconProvider(IconProvider::Set::lucide));
    if (!engine->imageProvider(u"brand"_s))
        engine->addImageProvider(u"brand"_s, new IconProvider(IconProvider::Set::brand));
    return new IconTokens;
}

namespace {
QUrl imageUrl(const QString& provider, const QString& name, const QColor& color) {
    QUrl url;
    url.setScheme(u"image"_s);
    url.setHost(provider);
    url.setPath(u'/' + name);
    if (color.isValid()) {
        QUrlQuery q;
        q.addQueryItem(u"color"_s, color.name(QColor::HexArgb).mid(1));  // AARRGGBB
        url.setQuery(q);
    }
    return url;
}
}  // namespace

QUrl IconTokens::lucide(const QString& name, const QColor& color) const {
    if (!IconNames::isValid(name) || isAssistantGlyph(name)) return {};
    // An invalid colour becomes black here, so a lucide address always carries a colour, whereas
    // brand() passes the invalid colour on and gets an address without one.
    return imageUrl(u"lucide"_s, name, color.isValid() ? color : QColor(Qt::black));
}

QUrl IconTokens::brand(const QString& asset, const QColor& color) const {
    if (!IconNames::isValid(asset)) return {};
    return imageUrl(u"brand"_s, asset, color);
}

bool IconTokens::isAssistantGlyph(const QString& name) const { return name == IconNames::assistantGlyph; }

void IconTokens::setAssistantGlyph(QQmlComponent* component) {
    // Setting the same component again emits nothing, so bindings on the property do not run
    // needlessly.
    if (component == m_assistantGlyph) return;
    m_assistantGlyph = component;
    emit assistantGlyphChanged();
}

namespace {
QStringList svgNames(const QString& folder) {
    QStringList names = QDir(folder).entryList({u"*.svg"_s}, QDir::Files, QDir::Name);
    // Cuts the four characters of ".svg", so bell.svg is listed as bell, the form lucide() and
    // brand() take.
    for (QString& n : names) n.chop(4);
    return names;
}
}  // namespace

QStringList IconTokens::bundledIcons() const { return svgNames(u":/plenwick/kit/icons/lucide"_s); }
QStringList IconTokens::bundledBrands() const { return svgNames(u":/plenwick/kit/brands"_s); }

QUrl IconTokens::logoMark() const { return QUrl(u"image://brand/plenwick-logo-mark"_s); }

QFont FontTokens::ui(double size, int weight, Design design) const {
    return kit::Font::ui(size, QFont::Weight(weight), kit::FontDesign(int(design)));
}
QFont FontTokens::serif(double size, int weight) const { return kit::Font::serif(size, QFont::Weight(weight)); }
QFont FontTokens::card(double size, double scale, int weight) const {
    return kit::Font::card(size, scale, QFont::Weight(weight));
}
double FontTokens::pixelSize(const QFont& font) const { return kit::Font::pixelSize(font); }
