/*
 * Reads hex texts into colours and serves them as named light/dark pairs. An OB_PAIR name parses
 * its two texts through hex() once and keeps the result, while an OB_ALIAS name stores nothing and
 * forwards to a kit::V8 token on each call. all() pairs names with accessor functions, so a caller
 * can walk the palette without knowing it in advance. lineHeight() and fixedLine() stand apart and
 * derive text spacing from the same difference between line height and size.
 */
#include "Views/Onboarding/Kit/OnboardingPalette.h"

#include "Support/Characters.h"
#include "Support/Kit/Tokens.h"

#include <cmath>

namespace ob {

namespace {

// Spaces and tabs; line breaks are not white space here.
bool isPaletteBlank(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Accepts ASCII digits and letters only; -1 is what tells scanHex where the run of digits ends.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

bool isScannerSpace(QChar c) { return c.isSpace(); }

// The longest run of hex digits after optional white space and an optional "0x",
// kept to its low 64 bits; 0 when there is none.
quint64 scanHex(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && isScannerSpace(s[i])) ++i;
    // The prefix counts only when a hex digit follows it. A bare "0x" is therefore read as the
    // digit 0, with the scan stopping at the "x".
    const bool prefixed =
        i + 2 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X') && hexDigit(s[i + 2]) >= 0;
    if (prefixed) i += 2;
    quint64 value = 0;
    for (; i < s.size(); ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0) break;
        value = (value << 4) | quint64(d);
    }
    return value;
}

kit::ColorPair pair(QStringView light, QStringView dark) { return {hex(light), hex(dark)}; }

}  // namespace

QColor hex(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isPaletteBlank(text[begin])) ++begin;
    while (end > begin && isPaletteBlank(text[end - 1])) --end;
    QStringView s = text.mid(begin, end - begin);
    if (s.startsWith(u'#')) s = s.mid(1);

    const quint64 value = scanHex(s);
    // The length of the text after the "#" picks the layout, not the number of digits scanned.
    // "#0F11150D" has eight characters left and gives red 15, green 17, blue 21 and opacity 13.
    if (Characters::count(s.toString()) == 8) {
        return QColor(int((value >> 24) & 0xFF), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF),
                      int(value & 0xFF));
    }
    // Short forms are not expanded: "#FFF" scans to 0x000FFF and gives red 0, green 15, blue 255.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), 255);
}

LineHeight lineHeight(double lineHeight, double size) {
    // Half the spacing goes above and half below, so n lines fill n line heights. For size 16 and
    // line height 24 that is 8 and 4; two lines take 2 · 16 + 8 + 2 · 4 = 48.
    const double spacing = lineHeight - size;
    return {spacing, spacing / 2};
}

// Size 13 with line height 20 gives ceil(15.6) + 7 = 23.
double fixedLine(double lineHeight, double size) { return std::ceil(size * 1.2) + (lineHeight - size); }

namespace OB {

// Built once on first use (function-local statics are thread-safe).
#define OB_PAIR(name, light, dark)                             \
    const kit::ColorPair& name() {                             \
        static const kit::ColorPair value = pair(light, dark); \
        return value;                                          \
    }
// Hands on the token's own reference, so no second copy exists that could drift from it.
#define OB_ALIAS(name, token) \
    const kit::ColorPair& name() { return token(); }

OB_PAIR(floor, u"#F2F4F7", u"#101216")
OB_ALIAS(ink, kit::V8::ink)
OB_ALIAS(ink2, kit::V8::ink2)
OB_ALIAS(ink3, kit::V8::ink3)
OB_ALIAS(gold, kit::V8::accent)
OB_ALIAS(accent, kit::V8::accent)
OB_ALIAS(hairline, kit::V8::lineSoft)
OB_PAIR(edge, u"#0F11150D", u"#FFFFFF14")
OB_PAIR(controlEdge, u"#0F111512", u"#FFFFFF1A")
OB_ALIAS(line, kit::V8::line)
OB_ALIAS(card, kit::V8::raised)
OB_ALIAS(ghost, kit::V8::raised)
OB_ALIAS(field, kit::V8::raised)
OB_ALIAS(well, kit::V8::lineSoft)
OB_ALIAS(wellEdge, kit::V8::line)
OB_ALIAS(rowFocus, kit::V8::hover)
OB_ALIAS(keyFill, kit::V8::lineSoft)
OB_ALIAS(keyEdge, kit::V8::line)
OB_ALIAS(keyInk, kit::V8::ink2)
OB_ALIAS(onPrimary, kit::V8::onButton)
OB_PAIR(primaryShadow, u"#0F111524", u"#00000066")
OB_PAIR(primaryKeyFill, u"#FFFFFF1F", u"#0000001A")
OB_PAIR(primaryKeyEdge, u"#FFFFFF1F", u"#0000001F")
OB_PAIR(primaryKeyInk, u"#FFFFFFB3", u"#0F1115B3")
OB_PAIR(cardShadow, u"#0F11150F", u"#00000066")
OB_ALIAS(goldWash, kit::V8::accentSoft)
OB_ALIAS(goldChip, kit::V8::accentSoft)
OB_PAIR(goldChipEdge, u"#1F3B6340", u"#93B3E040")
const kit::ColorPair& connected() { return kit::V8::sage().bar; }
// Spelled out because OB_ALIAS can only forward a call, and this returns a field of what sage()
// gives.
const kit::ColorPair& connectedInk() { return kit::V8::sage().ink; }

OB_PAIR(fieldHoverEdge, u"#0F111529", u"#FFFFFF29")

#undef OB_PAIR
#undef OB_ALIAS

const QList<Named>& all() {
    // The entries are function pointers, so building the list creates no colours. A new accessor
    // appears here only if a row is added by hand.
    static const QList<Named> list{
        {"floor", floor},
        {"ink", ink},
        {"ink2", ink2},
        {"ink3", ink3},
        {"gold", gold},
        {"accent", accent},
        {"hairline", hairline},
        {"edge", edge},
        {"controlEdge", controlEdge},
        {"line", line},
        {"card", card},
        {"ghost", ghost},
        {"field", field},
        {"well", well},
        {"wellEdge", wellEdge},
        {"rowFocus", rowFocus},
        {"keyFill", keyFill},
        {"keyEdge", keyEdge},
        {"keyInk", keyInk},
        {"onPrimary", onPrimary},
        {"primaryShadow", primaryShadow},
        {"primaryKeyFill", primaryKeyFill},
        {"primaryKeyEdge", primaryKeyEdge},
        {"primaryKeyInk", primaryKeyInk},
        {"cardShadow", cardShadow},
        {"goldWash", goldWash},
        {"goldChip", goldChip},
        {"goldChipEdge", goldChipEdge},
        {"connected", connected},
        {"connectedInk", connectedInk},
    };
    return list;
}

}  // namespace OB

}  // namespace ob
