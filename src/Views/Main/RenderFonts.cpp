#include "RenderFonts.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRunnable>

namespace {

bool isText(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

void collect(QQuickItem* item, QList<QFont>& fonts) {
    if (isText(item)) {
        const QFont font = item->property("font").value<QFont>();
        if (!fonts.contains(font)) fonts.append(font);
    }
    for (QQuickItem* child : item->childItems()) collect(child, fonts);
}

// Runs on the render thread. Each font is made again from its description: a
// QFont shares its engine cache with its copies, and the main thread keeps using
// the originals meanwhile.
class LoadFonts : public QRunnable {
public:
    explicit LoadFonts(QStringList descriptions) : m_descriptions(std::move(descriptions)) {}
    void run() override {
        for (const QString& description : std::as_const(m_descriptions)) {
            QFont font;
            if (font.fromString(description)) QFontMetricsF(font).height();
        }
    }

private:
    QStringList m_descriptions;
};

}  // namespace

RenderFonts::RenderFonts(QObject* parent) : QObject(parent) {}

QList<QFont> RenderFonts::fontsUnder(QQuickItem* root) {
    QList<QFont> fonts;
    if (root) collect(root, fonts);
    return fonts;
}

void RenderFonts::preload(QQuickItem* root) {
    // Once the events in hand are handled: the views that the content makes as it
    // completes are in by then, and the first frame with them is not yet laid out.
    QMetaObject::invokeMethod(
        this,
        [root = QPointer<QQuickItem>(root)] {
            QQuickWindow* window = root ? root->window() : nullptr;
            if (!window || !window->isExposed()) return;
            QStringList descriptions;
            for (const QFont& font : fontsUnder(root)) descriptions.append(font.toString());
            if (descriptions.isEmpty()) return;
            window->scheduleRenderJob(new LoadFonts(std::move(descriptions)), QQuickWindow::NoStage);
        },
        Qt::QueuedConnection);
}
