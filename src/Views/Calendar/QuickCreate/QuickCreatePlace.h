#pragma once

// The typed line's blanks and its place phrase ("… at Corner Cafe"), apart
// from the card's other rules (the fuzz target builds these alone).

#include <QString>

#include <optional>

namespace qcrules {

// The text without spaces and tabs at either end (line breaks stay).
QString trimBlanks(const QString& text);

struct PlaceSplit {
    QString text;  // without the place phrase
    std::optional<QString> place;
};
// "Coffee at Corner Cafe" → "Coffee", "Corner Cafe"; "at 3pm" or a comma after "at" is no place.
PlaceSplit splitPlace(const QString& text);

}  // namespace qcrules
