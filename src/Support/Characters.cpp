/*
 * Walks text by grapheme cluster with QTextBoundaryFinder, so a character made of several UTF-16
 * units is counted once and never cut in half.
 */
#include "Support/Characters.h"

#include <QTextBoundaryFinder>

namespace Characters {

qsizetype count(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1) ++n;
    return n;
}

QString first(const QString& text, qsizetype n) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Stays 0 when n is 0 or less, which gives an empty string.
    qsizetype position = 0;
    for (qsizetype seen = 0; seen < n; ++seen) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1) return text;
        position = next;
    }
    return text.left(position);
}

}  // namespace Characters
