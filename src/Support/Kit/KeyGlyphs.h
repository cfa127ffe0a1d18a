#pragma once

// The one table of key spellings. The program's texts write key combinations
// with the glyphs ⌃ ⌥ ⇧ ⌘ and ⏎ ⌫ ⌦ ⎋ ⇥ ← → ↑ ↓ ␣ before the key; here ⌘ is
// Ctrl, ⌥ is Alt and ⌃ is Alt too (Super belongs to the desktop), with Shift
// added where the desktop keeps the Ctrl+Alt combination for itself (⌃⌘T is
// Ctrl+Alt+Shift+T, not the terminal). Every key cap, tooltip and hint spells
// the combination the way the desktop's menus do ("Ctrl+K", "Ctrl+Alt+S").

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kit::KeyGlyphs {

// The combination in Qt's portable form, as shortcuts take it ("Ctrl+Shift+J");
// empty for an empty text or one without a key.
QString portable(QStringView glyphs);
// The combination as the desktop spells it for people.
QString native(QStringView glyphs);
// A combination with a modifier as native(); a key alone (⏎, ⎋, F10) as written.
QString shown(QStringView glyphs);
// "<title> (<combination>)", or the title alone without a combination.
QString hint(const QString& title, QStringView glyphs);
// One key of a combination as the desktop names it: "⌘" → "Ctrl", "⇧" → "Shift",
// "⏎" → "Return", "r" → "R".
QString keyName(QStringView key);
// The key caps of a combination, modifiers first as the desktop orders them:
// "⌃⌘S" → Ctrl, Alt, S; several keys after the modifiers share them ("⌘123" →
// Ctrl, 1, 2, 3).
QStringList caps(QStringView glyphs);
// Command, Option or Control: the modifiers whose names the system font draws.
bool isSystemModifier(QStringView key);

}  // namespace kit::KeyGlyphs
