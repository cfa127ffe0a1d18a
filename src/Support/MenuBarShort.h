#pragma once

#include <QString>

// A title made to fit the menu bar: white space collapsed, and a text longer
// than `limit` characters (as a reader counts them: an emoji or a letter with
// its accents is one) cut to `limit` − 1 characters, at the last space when
// that space lies in the last third, and ended with "…".
QString menuBarShort(const QString& text, int limit = 22);
