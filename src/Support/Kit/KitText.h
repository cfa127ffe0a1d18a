#pragma once

// The small texts the kit derives: initials of avatars, the hue family of an
// address, spoken labels of icon buttons and of things made of several texts,
// and short durations.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kit::KitText {

// The initials of a name: split at spaces, full stops and at-signs (nothing else
// separates), the first character of each of the first two parts, in upper
// case. Empty when the name holds no part.
QString initials(QStringView name);

// The initials of a person shown without a photo: of `name` when it is not empty
// (untrimmed), else of `email`; "?" when that gives nothing.
QString personInitials(QStringView name, QStringView email);

// Index into the four hue families (slate, sage, sand, plum) of an address:
// 32-bit FNV-1a of its lower-cased UTF-8 bytes, modulo 4. The same person always
// gets the same hue, whatever the letter case or the name shown.
int hueIndex(QStringView email);

// The spoken label of a round icon button: its help text up to a parenthesised
// shortcut hint (" (" and after), or the symbol's name when there is no help text.
QString iconButtonLabel(QStringView symbolName, QStringView help);

// A duration in minutes as a duration pill shows it: "45m", "2h", "1h 30m".
QString shortDuration(int minutes);

// What a screen reader says for a row or a chip drawn as several texts: each
// text trimmed, the blank ones left out, joined with ", " ("Call the bank,
// Tomorrow, 30m").
QString spokenParts(const QStringList& parts);

}  // namespace kit::KitText
