/*
 * Keeps one baked ribbon image for the item and paints it. Changes of size, appearance or pixel
 * ratio arrive at keyChanged, which numbers a new run and starts a bake, at once or through the
 * settle timer. The bake runs on the global thread pool and posts its image back to the
 * application's thread, where take accepts it only if its run is still the current one.
 */
#include "Views/Onboarding/Rings/RibbonImage.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QThreadPool>

RibbonImage::RibbonImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(ob::Rings::kRebakeDelayMs);
    connect(&m_settle, &QTimer::timeout, this, &RibbonImage::bake);
}

void RibbonImage::setBaking(bool baking) {
    if (baking == m_baking) return;
    m_baking = baking;
    emit bakingChanged();
    keyChanged();
}

void RibbonImage::setDark(bool dark) {
    if (dark == m_dark) return;
    m_dark = dark;
    emit darkChanged();
    keyChanged();
}

RibbonImage::Key RibbonImage::currentKey() const {
    return {size(), m_dark, window() ? window()->effectiveDevicePixelRatio() : 1.0};
}

void RibbonImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) keyChanged();
}

void RibbonImage::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) keyChanged();
}

void RibbonImage::keyChanged() {
    const Key key = currentKey();
    if (m_lastKey == key) return;
    m_lastKey = key;
    // A change drops the run in progress; a bake already started finishes, unseen.
    ++m_run;
    // Stopped before the early returns, so a waiting re-bake can't fire for an item that has since
    // shrunk to nothing.
    m_settle.stop();
    if (!m_baking) return;
    if (!(key.size.width() > 1 && key.size.height() > 1)) return;
    // The first ribbon bakes at once; a re-bake waits for the changes to pause.
    if (hasImage()) m_settle.start();
    else bake();
}

void RibbonImage::bake() {
    const Key key = currentKey();
    const quint64 run = m_run;
    const ob::Rings::Palette palette = key.dark ? ob::Rings::Palette::dark() : ob::Rings::Palette::light();
    QPointer<RibbonImage> self(this);
    ++m_bakesStarted;
    emit bakesStartedChanged();
    // The worker gets copies and never touches the item, which may be destroyed meanwhile. That is
    // why the call back goes through qApp and tests the pointer there.
    QThreadPool::globalInstance()->start([self, run, key, palette] {
        auto baked =
            ob::Rings::bakeRibbon(key.size.width(), key.size.height(), key.scale, palette, ob::Rings::Params{});
        QImage image = baked ? std::move(baked->image) : QImage();
        // A failed bake leaves the image already shown in place.
        if (!baked) return;
        image.setDevicePixelRatio(baked->scale);
        QMetaObject::invokeMethod(
            qApp,
            [self, run, image = std::move(image)]() mutable {
                if (self) self->take(run, std::move(image));
            },
            Qt::QueuedConnection);
    });
}

void RibbonImage::take(quint64 run, QImage image) {
    // If run 4 is baking when a resize makes the current run 5, the result of 4 ends here.
    if (run != m_run || image.isNull()) return;
    const bool first = m_image.isNull();
    m_image = std::move(image);
    ++m_bakesShown;
    emit imageChanged();
    if (first) emit firstImage();
    update();
}

void RibbonImage::paint(QPainter* painter) {
    if (m_image.isNull()) return;
    // Without smoothing the stipple keeps its hard edges while an old image is stretched to a new
    // size.
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(boundingRect(), m_image);
}
