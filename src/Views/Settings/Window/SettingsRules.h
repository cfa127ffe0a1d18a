#pragma once

// The settings window's rules, without Qt Quick: the page history, the order
// pages are built ahead in, the sidebar's groups and badges, and the texts of
// the General page and the diagnostics panel.

#include "Models/SettingsSections.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

struct GCalendar;

// The page on screen and the way back and forward to the others. The store's
// section says which page must show; `react` follows its changes, and the
// steps through the history answer the section to write into the store.
struct SettingsHistory {
    SettingsSection shown = SettingsSection::account;
    // +1 after a change to a later section, -1 after one to an earlier section.
    int direction = 1;
    QList<SettingsSection> backStack;
    QList<SettingsSection> forwardStack;
    // The pages built, in the order they were built.
    QList<SettingsSection> mounted;
    // A step through the history has written the store and waits for its reaction.
    bool travelling = false;

    // The window comes on screen while the store holds `section`.
    void open(SettingsSection section);
    // The store's section changed to `section`; false when the page stays.
    bool react(SettingsSection section);
    // One step back or forward while the store holds `current`: the section to write, if any.
    std::optional<SettingsSection> goBack(SettingsSection current);
    std::optional<SettingsSection> goForward(SettingsSection current);
    bool canGoBack() const;
    bool canGoForward() const { return !forwardStack.isEmpty(); }
    // Adds `section` to the built pages; false when it was built already.
    bool mount(SettingsSection section);

    // Every section, nearest to `shown` first (ties: the earlier one first).
    static QList<SettingsSection> prewarmOrder(SettingsSection shown);
};

namespace settingsRules {

// The page heading's paragraph under the title; empty for most pages.
QString subtitle(SettingsSection section);
// The pages reached from the Integrations page carry a crumb back to it.
bool hasCrumb(SettingsSection section);
// The sidebar row that stands for `section` (Slack and GitHub have none of their own).
SettingsSection navRow(SettingsSection section);

struct NavGroup {
    QString title;
    QList<SettingsSection> sections;
};
// The sidebar's groups, in order.
const QList<NavGroup>& navGroups();

struct Badge {
    enum class Kind { none, count, dot };
    Kind kind = Kind::none;
    int count = 0;
    QString help;
    bool operator==(const Badge&) const = default;
};
// The badge of a sidebar row: the calendar accounts to reconnect, the
// integrations that need the user, an update ready to install.
Badge badge(SettingsSection section, int calendarsToReconnect, int integrationAttention,
            const std::optional<QString>& updateVersion);

// ---- the General page ---------------------------------------------------------------------

// The zone's generic name without its " Time", then " · " and the city of its
// identifier when that says something more ("Central European · Paris").
QString timeZoneName(const QTimeZone& zone, const QLocale& locale);
// The choices of "Refresh every", in minutes.
QList<int> refreshIntervals();
// "1 minute", "5 minutes".
QString refreshIntervalTitle(int minutes);
// "Last refreshed 9:41 AM" (the local time of day), or "Not refreshed yet".
QString lastRefreshedText(const std::optional<QDateTime>& at, const QLocale& locale);

// ---- the diagnostics panel ----------------------------------------------------------------

// The scopes without Google's common prefix, two spaces apart.
QString scopeLine(const QStringList& scopes);
struct CalendarLine {
    QString text;
    // The user owns or may write the calendar.
    bool owned = false;
};
// "mine  ·  owner  ·  Work", "subscribed  ·  reader  ·  Holidays".
CalendarLine calendarLine(const GCalendar& calendar);
// The entries the panel shows: the last `count`.
QStringList logTail(const QStringList& lines, int count = 80);

// ---- key caps -----------------------------------------------------------------------------

struct KeyCap {
    QString text;
    // Drawn in the system font rather than the monospaced one.
    bool systemFont = false;
    bool operator==(const KeyCap&) const = default;
};
// One cap per key of a combination written with the Mac glyphs, each as the
// desktop names it ("⌘R" → "Ctrl", "R"); a character with combining marks
// stays one cap.
QList<KeyCap> keyCaps(QStringView glyphs);
// One cap per entry, the texts unchanged.
QList<KeyCap> keyCaps(const QStringList& caps);

// The fixed line height of a wrapped detail, subtitle or footnote in the
// settings: 1.25 × the font's pixel size, and 2 more.
double lineHeight(double pixelSize);

}  // namespace settingsRules
