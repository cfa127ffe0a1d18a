#include "Views/Kit/KitAppearance.h"

#include "Views/Kit/SystemAppearance.h"

KitAppearance& KitAppearance::instance() {
    static KitAppearance* appearance = new KitAppearance;  // lives as long as the process
    return *appearance;
}

KitAppearance::KitAppearance() : m_system(new SystemAppearance(QDBusConnection::sessionBus(), this)) {
    connect(m_system, &SystemAppearance::changed, this, &KitAppearance::update);
    update();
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
    m_dark = dark;
    m_reduceMotion = reduce;
    emit changed();
}
