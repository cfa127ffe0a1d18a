/*
 * Backs the Appearance page: most setting changes go through write(), which copies the store's
 * settings, changes one field and hands the copy back. Text zoom takes another path, through the
 * store's navigation part. The slider functions convert between pointer position and value without
 * touching the store. Settings changes come back as settingsChanged and refresh the text size
 * title.
 */
#include "Views/Settings/Pages/AppearanceSettingsModel.h"

#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Support/Kit/KeyGlyphs.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace appearanceRules {

// Rounds rather than truncates: 1.15 * 100 lands just below 115 in floating point and must still
// read as 115%.
QString textScaleTitle(double scale) { return QString::number(std::lround(scale * 100)) + u'%'; }

// The knob's centre travels from knob / 2 to width - knob / 2, so the track is width - knob. With
// the defaults, x = 80 gives (80 - 7) / 146 = 0.5, and 36 + 74 * 0.5 = 73. A control no wider than
// its knob has no track and yields lower.
double Slider::valueAt(double x) const {
    const double track = width - knob;
    const double t = track > 0 ? std::clamp((x - knob / 2) / track, 0.0, 1.0) : 0.0;
    return std::round(lower + (upper - lower) * t);
}

double Slider::knobOffset(double value) const {
    // A stored height outside the range (from another device) pins the knob to the end.
    const double t = upper > lower ? std::clamp((value - lower) / (upper - lower), 0.0, 1.0) : 0.0;
    // With the defaults, 58 is 22 / 74 of the range, about 43.4 along the 146 track. The max keeps
    // a control narrower than its knob from getting a negative offset.
    return t * std::max(0.0, width - knob);
}

}  // namespace appearanceRules

AppearanceSettingsModel::AppearanceSettingsModel(QObject* parent) : QObject(parent) {}

void AppearanceSettingsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::settingsChanged, this, &AppearanceSettingsModel::textSizeOptionsChanged);
    emit storeChanged();
    emit textSizeOptionsChanged();
}

QVariantList AppearanceSettingsModel::densityOptions() const {
    return {QVariant::fromValue(AppearanceOption{46, u"Compact"_s, {}}),
            QVariant::fromValue(AppearanceOption{58, u"Comfortable"_s, {}}),
            QVariant::fromValue(AppearanceOption{72, u"Roomy"_s, {}})};
}

QVariantList AppearanceSettingsModel::textSizeOptions() const {
    const double scale = m_store ? m_store->settings().eventTextScale : 1.0;
    return {QVariant::fromValue(AppearanceOption{-1, u"A−"_s, kit::KeyGlyphs::hint(u"Smaller text"_s, u"⌘-")}),
            QVariant::fromValue(AppearanceOption{0, appearanceRules::textScaleTitle(scale),
                                                 kit::KeyGlyphs::hint(u"Back to the design's size"_s, u"⌘0")}),
            QVariant::fromValue(AppearanceOption{1, u"A+"_s, kit::KeyGlyphs::hint(u"Bigger text"_s, u"⌘+")})};
}

template <class Field, class Value>
void AppearanceSettingsModel::write(Field AppSettings::*field, Value value) {
    if (!m_store) return;
    AppSettings settings = m_store->settings();
    // Setting the same value twice reaches setSettings() only once.
    if (settings.*field == value) return;
    settings.*field = value;
    m_store->setSettings(settings);
}

void AppearanceSettingsModel::setAppearance(int appearance) {
    if (auto choice = appearanceOf(appearance)) write(&AppSettings::appearance, *choice);
}

void AppearanceSettingsModel::setHourHeight(double points) {
    // NaN is unequal even to itself, so it would pass write()'s comparison every time. Finite
    // values are not clamped to the slider's range here.
    if (std::isfinite(points)) write(&AppSettings::hourHeight, points);
}

void AppearanceSettingsModel::zoomEventText(int steps) {
    if (m_store) m_store->navigationPart()->zoomEventText(std::clamp(steps, -1, 1));
}

void AppearanceSettingsModel::setShowWeekends(bool on) { write(&AppSettings::hideWeekends, !on); }

void AppearanceSettingsModel::setShowDeclinedEvents(bool on) { write(&AppSettings::showDeclinedEvents, on); }

QString AppearanceSettingsModel::textSizeDetail() const {
    return kit::KeyGlyphs::native(u"⌘+") + u" and "_s + kit::KeyGlyphs::native(u"⌘-") + u" on the calendar · "_s +
           kit::KeyGlyphs::native(u"⌘0") + u" resets"_s;
}

double AppearanceSettingsModel::sliderValueAt(double x, double width, double knob) const {
    // The caller gives only the sizes; the range stays at Slider's default 36 to 110.
    return appearanceRules::Slider{.width = width, .knob = knob}.valueAt(x);
}

double AppearanceSettingsModel::sliderKnobOffset(double value, double width, double knob) const {
    return appearanceRules::Slider{.width = width, .knob = knob}.knobOffset(value);
}
