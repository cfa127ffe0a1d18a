#pragma once

#include <QString>

// Characters as a reader counts them: grapheme clusters, so "é" written as e plus
// an accent, or a flag emoji, is one character.
namespace Characters {

qsizetype count(const QString& text);
// The first `n` characters of `text` (all of it when shorter).
QString first(const QString& text, qsizetype n = 1);

}  // namespace Characters
