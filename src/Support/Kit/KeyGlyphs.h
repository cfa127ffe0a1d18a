#pragma once

// The one table of key spellings. The program's texts write key combinations
// with the Mac glyphs (⌃ ⌥ ⇧ ⌘ and ⏎ ⌫ ⌦ ⎋ ⇥ ← → ↑ ↓ ␣ before the key); on this
// desktop Command is Ctrl, Option is Alt and Control is Meta, and every key cap,
// tooltip and hint spells the combination the way the desktop's menus do
// ("Ctrl+K", "Ctrl+Meta+S").

#include <QString>
#include <QStringView>

namespace kit::KeyGlyphs {

// The combination in Qt's portable form, as shortcuts take it ("Ctrl+Shift+J");
// empty for an empty text or one without a key.
QString portable(QStringView glyphs);
// The combination as the desktop spells it for people.
QString native(QStringView glyphs);
// "<title> (<combination>)", or the title alone without a combination.
QString hint(const QString& title, QStringView glyphs);
// One key of a combination as the desktop names it: "⌘" → "Ctrl", "⇧" → "Shift",
// "⏎" → "Return", "r" → "R".
QString keyName(QStringView key);
// Command, Option or Control: the modifiers whose names the system font draws.
bool isSystemModifier(QStringView key);

}  // namespace kit::KeyGlyphs
