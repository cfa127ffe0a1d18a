#pragma once

#include "Models/SettingsSection.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What each settings page is called and drawn with, and where it stands in the order.
namespace settingsSections {

// All thirteen, in their order (which gives page changes their direction).
const QList<SettingsSection>& all();
int position(SettingsSection section);
// The raw value, as the section is named in QML ("tasks").
QString id(SettingsSection section);
// The section of an id, spelled exactly.
std::optional<SettingsSection> fromId(QStringView id);
// The page heading ("Tasks & events").
QString title(SettingsSection section);
// The sidebar label ("Tasks & Events").
QString navTitle(SettingsSection section);
// The sidebar glyph's icon name.
QString icon(SettingsSection section);

}  // namespace settingsSections
