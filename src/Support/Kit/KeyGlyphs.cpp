/*
 * Turns key combinations written as glyphs into Qt key sequences and into the words shown to
 * people. The central step splits the leading modifiers from the key, names both, lets Qt parse
 * the joined text and adds Shift where the desktop holds the combination. The portable and native
 * spellings are that sequence printed by Qt, and tooltips and hints build on the native one. Key
 * caps take their modifiers from the same sequence but spell each key themselves.
 */
#include "Support/Kit/KeyGlyphs.h"

#include <QKeySequence>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <utility>

using namespace Qt::StringLiterals;

namespace kit::KeyGlyphs {

namespace {

// The modifier glyphs, by the key they stand for here. Control becomes Alt:
// most Linux desktops keep Super (Meta) for themselves.
QString modifierName(QChar glyph) {
    switch (glyph.unicode()) {
    case 0x2303: return u"Alt"_s;    // ⌃ Control
    case 0x2325: return u"Alt"_s;    // ⌥ Option
    case 0x21E7: return u"Shift"_s;  // ⇧
    case 0x2318: return u"Ctrl"_s;   // ⌘ Command
    default: return {};
    }
}

// An empty name is what marks a glyph as no modifier, so a glyph added to the switch in
// modifierName() counts as one here too.
bool isModifierGlyph(QChar glyph) { return !modifierName(glyph).isEmpty(); }

// Keeps the order of writing and drops repeats: ⌃⌥ gives a single Alt, since both glyphs map to
// it.
QStringList modifierNames(QStringView glyphs) {
    QStringList out;
    for (const QChar glyph : glyphs)
        if (const QString name = modifierName(glyph); !name.isEmpty() && !out.contains(name)) out << name;
    return out;
}

// Ctrl+Alt combinations the common Linux desktops take before a program sees
// them: the terminal, the screen lock, show desktop, workspaces, consoles.
bool desktopTaken(const QKeySequence& keys) {
    if (keys.isEmpty()) return false;
    const QKeyCombination combo = keys[0];
    // The match is exact, so a combination that already holds Shift or Meta is not reported as
    // taken.
    if (combo.keyboardModifiers() != (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int key = combo.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return true;
    switch (key) {
    case Qt::Key_T:
    case Qt::Key_L:
    case Qt::Key_D:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

QString baseKeyName(QStringView key) {
    // The glyphs are one UTF-16 unit long. Longer names such as "f10" skip the switch and are
    // upper-cased, as is a single character the switch does not list.
    if (key.size() == 1) {
        switch (key.front().unicode()) {
        case 0x23CE:
        case 0x21A9: return u"Return"_s;     // ⏎ ↩
        case 0x232B: return u"Backspace"_s;  // ⌫
        case 0x2326: return u"Del"_s;        // ⌦
        case 0x238B: return u"Esc"_s;        // ⎋
        case 0x21E5: return u"Tab"_s;        // ⇥
        case 0x2190: return u"Left"_s;       // ←
        case 0x2192: return u"Right"_s;      // →
        case 0x2191: return u"Up"_s;         // ↑
        case 0x2193: return u"Down"_s;       // ↓
        case 0x2423: return u"Space"_s;      // ␣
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
        // The first character that is no modifier ends the run, and i then marks where the key's
        // text begins.
        if (name.isEmpty()) break;
        if (!parts.contains(name)) parts << name;
    }
    const QStringView key = glyphs.mid(i).trimmed();
    // Modifiers without a key give an empty sequence, which portable() and native() turn into an
    // empty text.
    if (key.isEmpty()) return {};
    parts << baseKeyName(key);
    QKeySequence keys = QKeySequence::fromString(parts.join(u'+'), QKeySequence::PortableText);
    // Control + Command on one of those keys takes Shift as well.
    if (glyphs.contains(QChar(0x2303)) && desktopTaken(keys)) {
        // Shift goes in before the key, which has to stay last: ⌃⌘T goes from Alt, Ctrl, T to Alt,
        // Ctrl, Shift, T. It cannot be there twice, because desktopTaken() refuses combinations
        // that hold Shift. ⌥⌘T has no ⌃ and stays Ctrl+Alt+T.
        parts.insert(parts.size() - 1, u"Shift"_s);
        keys = QKeySequence::fromString(parts.join(u'+'), QKeySequence::PortableText);
    }
    return keys;
}

}  // namespace

QString portable(QStringView glyphs) { return sequence(glyphs).toString(QKeySequence::PortableText); }

QString native(QStringView glyphs) { return sequence(glyphs).toString(QKeySequence::NativeText); }

QString keyName(QStringView key) {
    // Modifiers are tried first, because baseKeyName() would hand their glyphs back unchanged.
    if (key.size() == 1)
        if (const QString modifier = modifierName(key.front()); !modifier.isEmpty()) return modifier;
    return baseKeyName(key);
}

bool isSystemModifier(QStringView key) {
    return key.size() == 1 &&
           (key.front() == QChar(0x2318) || key.front() == QChar(0x2325) || key.front() == QChar(0x2303));
}

QStringList caps(QStringView glyphs) {
    qsizetype i = 0;
    while (i < glyphs.size() && isModifierGlyph(glyphs[i])) ++i;
    const QString mods = glyphs.first(i).toString();
    // An owned copy, since the views taken in the loop point into it.
    const QString rest = glyphs.mid(i).toString();
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, rest);
    qsizetype start = 0;
    bool first = true;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        const QStringView key = QStringView(rest).sliced(start, end - start);
        start = end;
        // Blanks between keys get no cap, and a leading blank does not use up the turn of the
        // first key.
        if (key.trimmed().isEmpty()) continue;
        if (first) {
            // The modifiers as the desktop's menus order them, from the first key's combination.
            QKeySequence combo = sequence(mods + key.toString());
            // A key Qt has no name for parses as unknown and loses its modifiers.
            if (combo.isEmpty() || combo[0].key() == Qt::Key_unknown) combo = sequence(mods + u"A"_s);
            // Read back from the parsed sequence, so a Shift added by sequence() gets its cap: ⌃⌘T
            // gives Ctrl, Alt, Shift, T.
            const Qt::KeyboardModifiers held = combo.isEmpty() ? Qt::NoModifier : combo[0].keyboardModifiers();
            static const std::pair<Qt::KeyboardModifier, const char16_t*> order[] = {{Qt::MetaModifier, u"Meta"},
                                                                                     {Qt::ControlModifier, u"Ctrl"},
                                                                                     {Qt::AltModifier, u"Alt"},
                                                                                     {Qt::ShiftModifier, u"Shift"}};
            for (const auto& [modifier, name] : order)
                if (held & modifier) out << QString::fromUtf16(name);
            first = false;
        }
        out << baseKeyName(key);
    }
    // No key followed, so sequence() would be empty; the modifiers are named in the order written,
    // and ⌃⌘ gives Alt, Ctrl.
    if (first) out << modifierNames(mods);
    return out;
}

QString shown(QStringView glyphs) {
    // The first character alone decides: without a leading modifier the text is returned
    // untouched.
    if (glyphs.isEmpty() || !isModifierGlyph(glyphs.front())) return glyphs.toString();
    return native(glyphs);
}

QString hint(const QString& title, QStringView glyphs) {
    const QString keys = native(glyphs);
    return keys.isEmpty() ? title : title + u" ("_s + keys + u')';
}

}  // namespace kit::KeyGlyphs
