/*
 * Turns the text of a calendar colour into a set of light and dark card colours, and a person's
 * name into one of six avatar colours. Colour text is parsed to channels of 0 to 1, mixed in
 * floating point, and written back to hex text on its way to a QColor, so rounding to bytes
 * happens once, at the end. Results depend on the arguments alone. The fixed palettes and tables
 * are function-local statics, handed out by reference and built on first use.
 */
#include "Support/Kit/Palettes.h"

#include <QHash>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kit {

namespace {

int hexDigit(char16_t u) {
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

constexpr uint32_t kFallback = 0x4285F4;

uint32_t readHex(QStringView text) {
    qsizetype from = 0, to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t')) ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t')) --to;
    text = text.mid(from, to - from);
    if (text.startsWith(u'#')) text = text.mid(1);
    // The cut follows the removal of "#", or "#112233" would lose its last digit. Characters past
    // the sixth are dropped unread, so "4285F4zz" is accepted, and six digits fill 24 bits at
    // most.
    text = text.left(6);
    // Without this an empty text would leave value at 0 and read as black.
    if (text.isEmpty()) return kFallback;
    uint32_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c.unicode());
        if (digit < 0) return kFallback;
        value = (value << 4) | uint32_t(digit);
    }
    return value;
}

// Expects a channel within 0 to 1 and does not clamp: 0.5 gives 127.5, which rounds to 128. Above
// 255, the %02X in hex() would print more than two digits.
int byte(double channel) { return int(std::lround(channel * 255.0)); }

double linearised(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

const RGB kWhite{1, 1, 1};
const RGB kBlack{0, 0, 0};
const RGB kNearBlack{0.11, 0.106, 0.102};

ColorPair pairOf(const RGB& light, const RGB& dark) { return {light.color(), dark.color()}; }
ColorPair pairOf(QStringView light, QStringView dark) { return {hex(light), hex(dark)}; }

}  // namespace

RGB RGB::fromHex(QStringView text) {
    const uint32_t v = readHex(text);
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

QString RGB::hex() const { return QString::asprintf("#%02X%02X%02X", byte(red), byte(green), byte(blue)); }

double RGB::luminance() const {
    return 0.2126 * linearised(red) + 0.7152 * linearised(green) + 0.0722 * linearised(blue);
}

RGB RGB::mixed(const RGB& target, double t) const {
    return {red + (target.red - red) * t, green + (target.green - green) * t, blue + (target.blue - blue) * t};
}

// The kit:: is needed, as plain hex inside RGB finds the member function.
QColor RGB::color() const { return kit::hex(hex()); }

// For #4285F4 the light fill's red goes from 66 to 66 + 189 × 0.84 = 224.76, so 225, and the whole
// fill becomes #E1EBFD.
EventPalette EventPalette::derived(QStringView text) {
    const RGB base = RGB::fromHex(text);
    EventPalette p;
    p.bar = pairOf(base, base.mixed(kWhite, 0.12));
    p.fill = pairOf(base.mixed(kWhite, 0.84), base.mixed(kNearBlack, 0.74));
    p.title = pairOf(base.mixed(kBlack, 0.62), base.mixed(kWhite, 0.72));
    p.time = pairOf(base.mixed(kBlack, 0.4), base.mixed(kWhite, 0.48));
    p.solid = ColorPair::plain(base.color());
    // Chooses ink by the brightness of the solid colour: #F6BF26 has a luminance near 0.57 and
    // gets dark ink, #4285F4 one near 0.24 and gets white.
    if (base.luminance() > 0.45) {
        p.ink = ColorPair::plain(darkInk());
        p.inkSoft = ColorPair::plain(kit::hex(u"#1F1F1F", 0.72));
        p.chip = ColorPair::plain(kit::hex(u"#1F1F1F", 0.1));
    } else {
        p.ink = ColorPair::plain(white());
        p.inkSoft = ColorPair::plain(white(0.8));
        p.chip = ColorPair::plain(white(0.2));
    }
    return p;
}

const EventPalette& EventPalette::blue() {
    // Filled by position in the order EventPalette declares its members. They share one type, so
    // reordering them would still compile and swap colours.
    static const EventPalette p{pairOf(u"#3E63DD", u"#5B7CE8"), pairOf(u"#E8EDFC", u"#1E2540"),
                                pairOf(u"#1F2D5C", u"#C7D3FA"), pairOf(u"#3A4F8A", u"#9AAEE8"),
                                pairOf(u"#2563EB", u"#1F52C4"), ColorPair::plain(white()),
                                ColorPair::plain(white(0.8)),   ColorPair::plain(white(0.2))};
    return p;
}

const EventPalette& EventPalette::task() {
    static const EventPalette p{pairOf(u"#1F3B63", u"#93B3E0"), pairOf(u"#E9EEF6", u"#1A2433"),
                                pairOf(u"#0F1B2D", u"#D9E4F4"), pairOf(u"#3E5375", u"#A9BDDB"),
                                pairOf(u"#1F3B63", u"#2C4A75"), ColorPair::plain(white()),
                                ColorPair::plain(white(0.8)),   ColorPair::plain(white(0.2))};
    return p;
}

QColor EventPalette::darkInk() { return kit::hex(u"#1F1F1F"); }

size_t qHash(const EventPalette& p, size_t seed) {
    return qHashMulti(seed, p.bar, p.fill, p.title, p.time, p.solid, p.ink, p.inkSoft, p.chip);
}

namespace GoogleCalendarColors {

QString current(const QString& hex) {
    static const QHash<QString, QString> legacyToCurrent{
        {u"#ac725e"_s, u"#795548"_s}, {u"#d06b64"_s, u"#E67C73"_s}, {u"#f83a22"_s, u"#D50000"_s},
        {u"#fa573c"_s, u"#F4511E"_s}, {u"#ff7537"_s, u"#EF6C00"_s}, {u"#ffad46"_s, u"#F09300"_s},
        {u"#42d692"_s, u"#009688"_s}, {u"#16a765"_s, u"#0B8043"_s}, {u"#7bd148"_s, u"#7CB342"_s},
        {u"#c2c2c2"_s, u"#616161"_s}, {u"#cca6ac"_s, u"#AD1457"_s}, {u"#cd74e6"_s, u"#8E24AA"_s},
        {u"#b3dc6c"_s, u"#C0CA33"_s}, {u"#fbe983"_s, u"#E4C441"_s}, {u"#fad165"_s, u"#F6BF26"_s},
        {u"#92e1c0"_s, u"#33B679"_s}, {u"#9fe1e7"_s, u"#039BE5"_s}, {u"#9fc6e7"_s, u"#4285F4"_s},
        {u"#4986e7"_s, u"#3F51B5"_s}, {u"#9a9cff"_s, u"#7986CB"_s}, {u"#b99aff"_s, u"#B39DDB"_s},
        {u"#cabdbf"_s, u"#A79B8E"_s}, {u"#f691b2"_s, u"#D81B60"_s}, {u"#a47ae2"_s, u"#9E69AF"_s},
    };
    // The keys are lower case, so the lookup ignores case, but they include the "#". No
    // replacement is itself a key, so a second pass changes nothing.
    const auto it = legacyToCurrent.constFind(hex.toLower());
    return it == legacyToCurrent.cend() ? hex : *it;
}

}  // namespace GoogleCalendarColors

namespace AvatarPalette {

const std::array<QColor, 6>& colors() {
    static const std::array<QColor, 6> all{hex(u"#C9971C"), hex(u"#0D9488"), hex(u"#3E63DD"),
                                           hex(u"#30A46C"), hex(u"#D9508A"), hex(u"#8B5CF6")};
    return all;
}

uint32_t hash(QByteArrayView bytes) {
    uint32_t h = 2166136261u;
    for (char b : bytes) {
        // The cast keeps bytes above 0x7F from being sign-extended where char is signed, which
        // would change the hash of non-ASCII names.
        h ^= uint8_t(b);
        h *= 16777619u;
    }
    return h;
}

// The result depends on the number of colours, and the colour on their order, so changing either
// gives people new colours. Spaces are not trimmed and count toward the hash.
int index(QStringView text) { return int(hash(text.toString().toLower().toUtf8()) % colors().size()); }

QColor color(QStringView text) { return colors()[size_t(index(text))]; }

}  // namespace AvatarPalette

}  // namespace kit
