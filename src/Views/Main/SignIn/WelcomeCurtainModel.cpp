/*
 * Connects the curtain's state to QML and paints the name as letters filled with liquid. The model
 * turns the curtain's two callbacks into signals, while level() and phase() are polled because the
 * passing of time emits nothing. The item repaints when a setter receives a new value, and takes
 * its shapes from the same geometry functions for the body and the surface line.
 */
#include "Views/Main/SignIn/WelcomeCurtainModel.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

// ---- the curtain -------------------------------------------------------------------------

WelcomeCurtainModel::WelcomeCurtainModel(QObject* parent)
    : QObject(parent),
      m_curtain(std::make_unique<ob::WelcomeCurtain>(
          async::Clock::system(), [this] { emit changed(); }, [this] { emit finished(); })) {}

WelcomeCurtainModel::~WelcomeCurtainModel() = default;

// Reads the system date directly, not the curtain's clock, so the wave moves independently of the
// entrance steps.
double WelcomeCurtainModel::phase() const {
    // Seconds since 1 January 2001, 00:00 UTC.
    constexpr qint64 kEpoch2001 = 978307200000;
    return ob::liquidPhase(double(QDateTime::currentMSecsSinceEpoch() - kEpoch2001) / 1000.0);
}

// ---- the filling name ----------------------------------------------------------------------

LiquidWordmark::LiquidWordmark(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setFlag(ItemHasContents, true);
}

void LiquidWordmark::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    // Measured before the signal, so its handlers already see the new implicit size.
    measure();
    emit textChanged();
    update();
}

void LiquidWordmark::setFont(const QFont& font) {
    if (font == m_font) return;
    m_font = font;
    measure();
    emit textChanged();
    update();
}

void LiquidWordmark::setLevel(double level) {
    if (level == m_level) return;
    m_level = level;
    emit levelChanged();
    update();
}

void LiquidWordmark::setPhase(double phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    // Shares its signal with the level, so bindings on either property are re-evaluated.
    emit levelChanged();
    update();
}

void LiquidWordmark::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    emit colorsChanged();
    update();
}

void LiquidWordmark::setSurfaceColor(const QColor& color) {
    if (color == m_surfaceColor) return;
    m_surfaceColor = color;
    emit colorsChanged();
    update();
}

void LiquidWordmark::measure() {
    const QFontMetricsF metrics(m_font);
    // The 2 extra units leave a margin of 1 on each side, matching the x origin of 1 in paint():
    // an advance of 120.3 gives a width of 123.
    setImplicitSize(std::ceil(metrics.horizontalAdvance(m_text)) + 2, std::ceil(metrics.height()));
}

void LiquidWordmark::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    const QFontMetricsF metrics(m_font);
    QPainterPath letters;
    letters.addText(QPointF(1, metrics.ascent()), m_font, m_text);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);

    // The empty letters.
    QColor empty = m_color;
    // Scales the colour's own alpha, so a translucent colour stays in proportion: 0.5 becomes
    // 0.065.
    empty.setAlphaF(empty.alphaF() * 0.13f);
    painter->fillPath(letters, empty);

    const QList<QPointF> body = ob::liquidFill(bounds, m_level, m_phase, ob::kLiquidAmplitude);
    if (body.isEmpty()) return;
    QPainterPath liquid;
    liquid.addPolygon(QPolygonF(body));
    liquid.closeSubpath();
    painter->fillPath(letters.intersected(liquid), m_color);

    // The bright meniscus along the surface.
    const double meniscus = ob::meniscusOpacity(m_level);
    if (meniscus <= 0) return;
    QPainterPath surface;
    // Uses the same bounds, level and phase as the body, so the line lies exactly on its upper
    // edge.
    const QList<QPointF> line = ob::liquidSurface(bounds, m_level, m_phase, ob::kLiquidAmplitude);
    surface.addPolygon(QPolygonF(line));
    // The stroke is turned into an outline because only an area can be intersected with the
    // letters; a line drawn with a pen would run across the gaps between them.
    QPainterPathStroker stroker;
    stroker.setWidth(2.5);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    painter->setOpacity(meniscus);
    painter->fillPath(letters.intersected(stroker.createStroke(surface)), m_surfaceColor);
    painter->setOpacity(1);
}
