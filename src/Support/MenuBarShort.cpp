/*
 * Measures and cuts by grapheme bounds, which turn character counts into UTF-16 positions, so a
 * cut cannot split an emoji or an accented letter.
 */
#include "Support/MenuBarShort.h"

#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace {

// Where each character of `text` begins, and its end, in UTF-16 units.
QList<qsizetype> characterBounds(const QString& text) {
    // Holds one entry more than there are characters: character i spans bounds[i] to bounds[i +
    // 1], and an empty text has just the 0.
    QList<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary())
        if (next > bounds.last()) bounds.append(next);
    return bounds;
}

QStringView trimmed(QStringView text, QStringView set) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && set.contains(text[from])) ++from;
    while (to > from && set.contains(text[to - 1])) --to;
    return text.sliced(from, to - from);
}

}  // namespace

QString menuBarShort(const QString& text, int limit) {
    const QString collapsed = text.simplified();
    const QList<qsizetype> bounds = characterBounds(collapsed);
    const qsizetype count = bounds.size() - 1;
    if (count <= limit) return collapsed;

    const qsizetype keep = std::max(limit - 1, 0);
    const QStringView head = QStringView(collapsed).first(bounds.at(keep));
    // The last character of the head that is a lone space, counted in characters.
    qsizetype space = -1;
    for (qsizetype i = keep - 1; i >= 0; --i) {
        // A space that carries a combining mark is wider than one unit and gives no break.
        if (bounds.at(i + 1) - bounds.at(i) == 1 && collapsed.at(bounds.at(i)) == u' ') {
            space = i;
            break;
        }
    }
    QStringView cut;
    // With limit 22, keep is 21 and a last space at character 14 to 20 is used; an earlier one is
    // passed over and the word is cut.
    if (space >= 0 && space >= (2 * limit) / 3)
        cut = trimmed(head.first(bounds.at(space)), u" \u00B7-\u2013\u2014:,|/");
    else cut = trimmed(head, u" \t");
    return cut.toString() + u'\u2026';
}
