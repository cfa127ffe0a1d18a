#pragma once

// The ribbon image of the first-run floor: baked off the main thread for the
// item's size, appearance and display scale, again whenever one of them
// changes (after a pause of 0.18 s once a ribbon is shown, so a live resize
// bakes once it settles), and drawn stretched to the item.

#include "Views/Onboarding/Rings/RibbonBake.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QTimer>

class RibbonImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Off: nothing is baked (the halftone field draws instead).
    Q_PROPERTY(bool baking READ baking WRITE setBaking NOTIFY bakingChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    // Bakes whose image was taken, and bakes started.
    Q_PROPERTY(int bakesShown READ bakesShown NOTIFY imageChanged)
    Q_PROPERTY(int bakesStarted READ bakesStarted NOTIFY bakesStartedChanged)
public:
    explicit RibbonImage(QQuickItem* parent = nullptr);

    bool baking() const { return m_baking; }
    void setBaking(bool baking);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool hasImage() const { return !m_image.isNull(); }
    int bakesShown() const { return m_bakesShown; }
    int bakesStarted() const { return m_bakesStarted; }

    void paint(QPainter* painter) override;

signals:
    void bakingChanged();
    void darkChanged();
    void imageChanged();
    void bakesStartedChanged();
    // The first ribbon arrived (it fades in).
    void firstImage();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    struct Key {
        QSizeF size;
        bool dark = false;
        double scale = 1;
        bool operator==(const Key&) const = default;
    };
    Key currentKey() const;
    // Starts a run for the current key, dropping any run in progress.
    void keyChanged();
    void bake();
    void take(quint64 run, QImage image);

    bool m_baking = false;
    bool m_dark = false;
    std::optional<Key> m_lastKey;
    quint64 m_run = 0;
    QTimer m_settle;
    QImage m_image;
    int m_bakesShown = 0;
    int m_bakesStarted = 0;
};
