#pragma once

#include <QQuickImageProvider>

// Renders a bundled single-colour SVG at the size asked for (the item's size times
// the device pixel ratio) and tints it: "image://lucide/<name>?color=AARRGGBB",
// "image://brand/<asset>?color=…" (no colour: the mark's own colours). Only
// [a-z0-9-]+ names are looked up, and only in the bundled set.
class IconProvider : public QQuickImageProvider {
public:
    enum class Set { lucide, brand };
    explicit IconProvider(Set set);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The image for a request id, or a transparent one for an unknown or invalid name.
    static QImage render(Set set, const QString& id, QSize requestedSize);

private:
    Set m_set;
};
