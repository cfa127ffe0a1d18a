/*
 * Keeps the last rect recorded per space and name, signals when one changes, and forgets a space's
 * rects when it is destroyed.
 */
#include "Views/Main/Shell/CommandPalette/MorphSpace.h"

using namespace Qt::StringLiterals;

void MorphSpace::record(QObject* space, const QString& id, const QRectF& frame) {
    if (!space || id.isEmpty()) return;
    auto found = m_spaces.find(space);
    if (found == m_spaces.end()) {
        found = m_spaces.insert(space, Frames{space, {}});
        // Connected only when the space is first seen; the removal also keeps a new object at the
        // same address from inheriting old frames.
        connect(space, &QObject::destroyed, this, [this, space] { m_spaces.remove(space); });
    }
    const QString key = u"palette.morph."_s + id;
    // value() gives a null rect for a missing key, so contains() lets a first null rect through.
    if (found->frames.value(key) == frame && found->frames.contains(key)) return;
    found->frames.insert(key, frame);
    emit framesChanged();
}

QVariant MorphSpace::frame(QObject* space, const QString& id) const {
    const auto found = m_spaces.constFind(space);
    if (!space || found == m_spaces.cend()) return {};
    const auto frame = found->frames.constFind(u"palette.morph."_s + id);
    return frame == found->frames.cend() ? QVariant() : QVariant(*frame);
}
