/*
 * Reads colour text such as "#3366CC" into an opaque colour, and gives one fixed blue when the
 * trimmed text without its "#" is not six characters long.
 */
#include "Models/Color.h"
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

// The longest leading run of hex digits, after an optional "0x"; 0 when there is none.
uint64_t leadingHex(QStringView text) {
    qsizetype i = 0;
    // The prefix is skipped only if a hex digit follows it. "0x1234" passes the six-character test
    // and reads as 001234, giving red 0, green 18, blue 52.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0) i = 2;
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        // Digits before the stop still count: "12zz34" yields 0x12, so red and green are 0 and
        // blue is 18.
        if (digit < 0) break;
        value = (value << 4) | uint64_t(digit);
    }
    return value;
}

}  // namespace

namespace Color {

QColor fromHex(QStringView hex) {
    QString text = hex.trimmed().toString();
    if (text.startsWith(u'#')) text.remove(0, 1);
    if (Characters::count(text) != 6) return QColor::fromRgbF(0.4f, 0.5f, 0.9f, 1.0f);
    const uint64_t value = leadingHex(text);
    return QColor::fromRgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

}  // namespace Color
