#include "CardWarmup.h"

#include "Views/Calendar/CalendarView/Cards/Cards.h"
#include "Views/Calendar/CalendarView/Cards/RestCard.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuick/private/qquickitem_p.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal cardWidth = 240;
constexpr qreal gap = 8;

// A few glyphs: enough to load each face and make its glyph cache, which the
// week's own glyphs then join (a whole alphabet costs memory a sparse week never uses).
const QString titleGlyphs = u"Aa 0123456789"_s;

CalendarEvent sampleEvent(const QDateTime& start, const QDateTime& end, const QString& title) {
    CalendarEvent event;
    event.id = u"warmup:"_s + title.left(8) + QString::number(start.toSecsSinceEpoch());
    event.title = title;
    event.start = start;
    event.end = end;
    event.status = u"confirmed"_s;
    return event;
}

TaskItem sampleTask(const QDateTime& start) {
    TaskItem task;
    task.title = titleGlyphs;
    task.scheduledStart = start;
    return task;
}

// Lays the sample cards out in `holder`, one under the other, and gives it their size.
void addSampleCards(QQuickItem* holder, Cards* rules, qreal pixelRatio) {
    const QDate today = QDate::currentDate();
    const auto at = [&today](int hour, int minute) { return QDateTime(today, QTime(hour, minute)); };
    // A tall event card (its time line is in a weight of its own), a compact
    // one, and a task card with its check.
    struct Sample {
        GridBlock block;
        qreal height;
    };
    const QList<Sample> samples{
        {GridBlock(sampleEvent(at(10, 23), at(11, 45), titleGlyphs)), 92},
        {GridBlock(sampleEvent(at(12, 0), at(12, 20), titleGlyphs)), 20},
        {GridBlock(sampleTask(at(9, 0))), 64},
    };
    qreal y = 0;
    for (const Sample& sample : samples) {
        auto* card = new RestCard(holder);
        card->setCards(rules);
        card->setBlock(sample.block);
        card->setNow(QDateTime::currentDateTime());
        card->setPixelRatio(pixelRatio);
        card->setPosition(QPointF(0, y));
        card->setSize(QSizeF(cardWidth, sample.height));
        card->layoutFace();
        y += sample.height + gap;
    }
    holder->setSize(QSizeF(cardWidth, y));
}
}  // namespace

const char* CardWarmup::piecesUrl = "qrc:/qt/qml/Plenwick/Views/Calendar/CalendarView/Warmup/FirstFrameWarmup.qml";

CardWarmup* CardWarmup::warm(QQuickWindow* window, QQmlEngine* engine, QQmlComponent* pieces) {
    if (!window || !window->contentItem() || !engine) return nullptr;
    return new CardWarmup(window, engine, pieces);
}

CardWarmup::CardWarmup(QQuickWindow* window, QQmlEngine* engine, QQmlComponent* pieces)
    : QQuickItem(window->contentItem()), m_window(window) {
    setParentItem(window->contentItem());
    // Nothing here is for the pointer.
    setEnabled(false);

    addSampleCards(this, Cards::of(engine), window->effectiveDevicePixelRatio());
    // Not waited for: a component still compiling is left out.
    if (pieces && pieces->isReady()) {
        if (auto* made = qobject_cast<QQuickItem*>(pieces->create(engine->rootContext()))) {
            made->setParent(this);
            made->setParentItem(this);
            made->setX(width() + gap);
            setHeight(std::max(height(), made->height()));
        }
    }
    // Wholly above the window's top edge.
    setPosition(QPointF(0, -height() - gap));

    // The frame that synchronised the samples has drawn them once it is swapped.
    connect(
        window, &QQuickWindow::afterSynchronizing, this, [this] { m_synced = true; }, Qt::DirectConnection);
    // On the render thread, a swap after that synchronisation is that frame's
    // (one queued from the frame before may still reach the main thread after it).
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { m_swapped = m_synced.load(); }, Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!m_swapped) return;
            release();
            deleteLater();
        },
        Qt::QueuedConnection);
    // A window that stops drawing may never swap that frame.
    connect(window, &QWindow::visibleChanged, this, &CardWarmup::release);
    window->installEventFilter(this);
}

CardWarmup::~CardWarmup() {
    // Gone with its window, or after its frame: nothing left to draw.
    if (!m_released && m_window) m_window->removeEventFilter(this);
}

bool CardWarmup::eventFilter(QObject* watched, QEvent* event) {
    // Frames are asked for by update requests; the samples' own frame is
    // asked for before it is synchronised, and goes through.
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_released || !m_synced)
        return QQuickItem::eventFilter(watched, event);
    if (!m_held) {
        m_held = true;
        QTimer::singleShot(kHoldPatience, this, &CardWarmup::release);
    }
    return true;
}

void CardWarmup::release() {
    if (std::exchange(m_released, true) || !m_window) return;
    m_window->removeEventFilter(this);
    if (m_held) m_window->requestUpdate();
}

MovingWarmup::MovingWarmup(QQuickItem* parent) : QQuickItem(parent) {
    // Nothing here is for the pointer.
    setEnabled(false);
}

QVariant MovingWarmup::carriedEvent() const {
    const QDateTime start(QDate::currentDate(), QTime(10, 23));
    return QVariant::fromValue(sampleEvent(start, start.addSecs(82 * 60), titleGlyphs));
}

void MovingWarmup::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange && value.window && !m_made) make(value.window);
}

void MovingWarmup::make(QQuickWindow* window) {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return;
    m_made = true;
    auto* cards = new QQuickItem(this);
    addSampleCards(cards, Cards::of(engine), window->effectiveDevicePixelRatio());
    QQuickItemPrivate::get(cards)->layer()->setEnabled(true);
    setSize(cards->size());
    connect(
        window, &QQuickWindow::afterSynchronizing, this, [this] { m_synced = true; }, Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (m_synced.exchange(false)) emit drawn();
        },
        Qt::QueuedConnection);
}
