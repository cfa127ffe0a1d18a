/*
 * Turns hex text into an opaque QColor by gathering six digits into one 24-bit number and
 * splitting that into bytes.
 */
#include "Support/Color.h"
#include "Support/Characters.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <cstdint>

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

}  // namespace

namespace Color {

QColor fromHex(QStringView hex) {
    QString text = hex.trimmed().toString();
    if (text.startsWith(u'#')) text.remove(0, 1);
    const QColor fallback = QColor::fromRgbF(0.4f, 0.5f, 0.9f, 1.0f);
    // Trimming came before the "#" was dropped, so "# 1A2B3C" still holds a blank, counts seven
    // and falls back.
    if (Characters::count(text) != 6) return fallback;
    // Only hex digits: a text like "0x1234" or "12zzzz" is not half a colour.
    uint32_t value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0) return fallback;
        // Each digit adds four bits: "1A" goes 0x1, then 0x1A.
        value = (value << 4) | uint32_t(digit);
    }
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

}  // namespace Color
