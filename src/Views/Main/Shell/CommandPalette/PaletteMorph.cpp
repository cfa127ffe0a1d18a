/*
 * Remembers the two latest frames per id, so that one frame can ask for the rect of the other.
 */
#include "Views/Main/Shell/CommandPalette/PaletteMorph.h"

PaletteMorph::PaletteMorph(QObject* parent) : QObject(parent) {}

void PaletteMorph::place(const QString& id, QObject* frame, const QRectF& rect) {
    QList<Placed>& placed = m_placed[id];
    // A departed frame keeps its last rect: the next arrival grows out of it.
    for (qsizetype i = placed.size() - 1; i >= 0; --i)
        if (placed.at(i).frame == frame) placed.removeAt(i);
    // Appended after its old entry is removed, so a frame placed again becomes the latest without
    // pushing the other out.
    placed.append(Placed{frame, rect});
    while (placed.size() > 2) placed.removeFirst();
}

QVariant PaletteMorph::source(const QString& id, QObject* frame) const {
    const auto it = m_placed.constFind(id);
    if (it == m_placed.cend()) return QVariant();
    for (qsizetype i = it->size() - 1; i >= 0; --i) {
        const Placed& p = it->at(i);
        // A destroyed frame's pointer reads null, which still differs from a live asker, so its
        // rect is found.
        if (p.frame != frame && p.rect.isValid()) return p.rect;
    }
    return QVariant();
}
