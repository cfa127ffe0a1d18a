#include "Support/Kit/KeyGlyphs.h"

#include <QKeySequence>

using namespace Qt::StringLiterals;

namespace kit::KeyGlyphs {

namespace {

// The modifier glyphs, by the key they stand for here.
QString modifierName(QChar glyph) {
    switch (glyph.unicode()) {
    case 0x2303: return u"Meta"_s;   // ⌃ Control
    case 0x2325: return u"Alt"_s;    // ⌥ Option
    case 0x21E7: return u"Shift"_s;  // ⇧
    case 0x2318: return u"Ctrl"_s;   // ⌘ Command
    default: return {};
    }
}

QString baseKeyName(QStringView key) {
    if (key.size() == 1) {
        switch (key.front().unicode()) {
        case 0x23CE: case 0x21A9: return u"Return"_s;  // ⏎ ↩
        case 0x232B: return u"Backspace"_s;            // ⌫
        case 0x2326: return u"Del"_s;                  // ⌦
        case 0x238B: return u"Esc"_s;                  // ⎋
        case 0x21E5: return u"Tab"_s;                  // ⇥
        case 0x2190: return u"Left"_s;                 // ←
        case 0x2192: return u"Right"_s;                // →
        case 0x2191: return u"Up"_s;                   // ↑
        case 0x2193: return u"Down"_s;                 // ↓
        case 0x2423: return u"Space"_s;                // ␣
        default: break;
        }
    }
    return key.toString().toUpper();
}

QKeySequence sequence(QStringView glyphs) {
    QStringList parts;
    qsizetype i = 0;
    for (; i < glyphs.size(); ++i) {
        const QString name = modifierName(glyphs[i]);
        if (name.isEmpty()) break;
        parts << name;
    }
    const QStringView key = glyphs.mid(i).trimmed();
    if (key.isEmpty()) return {};
    parts << baseKeyName(key);
    return QKeySequence::fromString(parts.join(u'+'), QKeySequence::PortableText);
}

}  // namespace

QString portable(QStringView glyphs) { return sequence(glyphs).toString(QKeySequence::PortableText); }

QString native(QStringView glyphs) { return sequence(glyphs).toString(QKeySequence::NativeText); }

QString keyName(QStringView key) {
    if (key.size() == 1)
        if (const QString modifier = modifierName(key.front()); !modifier.isEmpty()) return modifier;
    return baseKeyName(key);
}

bool isSystemModifier(QStringView key) {
    return key.size() == 1 && (key.front() == QChar(0x2318) || key.front() == QChar(0x2325) || key.front() == QChar(0x2303));
}

QString hint(const QString& title, QStringView glyphs) {
    const QString keys = native(glyphs);
    return keys.isEmpty() ? title : title + u" ("_s + keys + u')';
}

}  // namespace kit::KeyGlyphs
