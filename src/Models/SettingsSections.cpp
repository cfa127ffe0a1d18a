/*
 * Answers what each settings page is called, drawn with and identified by. Two tables feed it:
 * jsonRawValues() supplies the order and the ids, sectionTexts() the wording and the icons. A new
 * section therefore needs an entry in both.
 */
#include "Models/SettingsSections.h"

using namespace Qt::StringLiterals;

namespace settingsSections {

namespace {

struct SectionTexts {
    QString title;
    QString navTitle;
    QString icon;
};

// Builds all three texts on each call, and the accessors below pick one. There is no default
// label, so a compiler that checks switches can point out a section without texts.
SectionTexts sectionTexts(SettingsSection section) {
    using S = SettingsSection;
    switch (section) {
    case S::general: return {u"General"_s, u"General"_s, u"settings"_s};
    case S::appearance: return {u"Appearance"_s, u"Appearance"_s, u"palette"_s};
    case S::notifications: return {u"Notifications"_s, u"Notifications"_s, u"bell"_s};
    case S::shortcuts: return {u"Keyboard shortcuts"_s, u"Shortcuts"_s, u"keyboard"_s};
    case S::calendars: return {u"Calendars"_s, u"Calendars"_s, u"calendar"_s};
    case S::tasks: return {u"Tasks & events"_s, u"Tasks & Events"_s, u"circle-check"_s};
    case S::integrations: return {u"Integrations"_s, u"Integrations"_s, u"plug"_s};
    case S::linear: return {u"Linear"_s, u"Linear"_s, u"square-kanban"_s};
    case S::slack: return {u"Slack"_s, u"Slack"_s, u"plug"_s};
    case S::github: return {u"GitHub"_s, u"GitHub"_s, u"plug"_s};
    case S::account: return {u"Account"_s, u"Account"_s, u"user-round"_s};
    case S::updates: return {u"Software update"_s, u"Software Update"_s, u"refresh-cw"_s};
    case S::about: return {u"About"_s, u"About"_s, u"info"_s};
    }
    return {};
}

}  // namespace

const QList<SettingsSection>& all() {
    // Filled on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<SettingsSection> sections = [] {
        QList<SettingsSection> list;
        for (const auto& raw : jsonRawValues(SettingsSection{})) list << raw.value;
        return list;
    }();
    return sections;
}

// Counts from zero: general is 0 and tasks is 5.
int position(SettingsSection section) { return int(all().indexOf(section)); }

QString id(SettingsSection section) { return json::rawValue(section); }

// Case matters: "tasks" finds the section, "Tasks" gives nothing.
std::optional<SettingsSection> fromId(QStringView id) { return json::fromRawValue<SettingsSection>(id); }

QString title(SettingsSection section) { return sectionTexts(section).title; }
QString navTitle(SettingsSection section) { return sectionTexts(section).navTitle; }
QString icon(SettingsSection section) { return sectionTexts(section).icon; }

}  // namespace settingsSections
