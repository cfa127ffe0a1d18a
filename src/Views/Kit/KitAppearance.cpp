#include "Views/Kit/KitAppearance.h"

#include "Support/Kit/Tokens.h"
#include "Views/Kit/SystemAppearance.h"

#include <QGuiApplication>
#include <QPalette>

KitAppearance& KitAppearance::instance() {
    static KitAppearance* appearance = new KitAppearance;  // lives as long as the process
    return *appearance;
}

KitAppearance::KitAppearance() : m_system(new SystemAppearance(QDBusConnection::sessionBus(), this)) {
    connect(m_system, &SystemAppearance::changed, this, &KitAppearance::update);
    update();
    paintToolTips();
}

void KitAppearance::apply(Appearance appearance) {
    if (appearance == m_choice) return;
    m_choice = appearance;
    update();
}

void KitAppearance::setReduceMotionOverride(std::optional<bool> reduce) {
    m_reduceOverride = reduce;
    update();
}

void KitAppearance::update() {
    bool dark = m_system->prefersDark();
    if (m_choice == Appearance::light) dark = false;
    if (m_choice == Appearance::dark) dark = true;
    const bool reduce = m_reduceOverride.value_or(m_system->reduceMotion());
    if (dark == m_dark && reduce == m_reduceMotion) return;
    const bool darkChanged = dark != m_dark;
    m_dark = dark;
    m_reduceMotion = reduce;
    if (darkChanged) paintToolTips();
    emit changed();
}

// The Controls style draws tool tips from the application palette; they take
// the kit's raised surface and ink, so a dark window never shows a light tip.
// Only the tip's roles change: the palette's window colour, which the desktop
// appearance may be read from, stays the desktop's.
void KitAppearance::paintToolTips() {
    if (!qGuiApp) return;
    QPalette palette = QGuiApplication::palette();
    const QColor base = kit::V8::raised().resolve(m_dark);
    const QColor text = kit::V8::ink().resolve(m_dark);
    if (palette.color(QPalette::ToolTipBase) == base && palette.color(QPalette::ToolTipText) == text) return;
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    QGuiApplication::setPalette(palette);
}
