/*
 * Holds the settings window's page history and the functions that word and order its contents. A
 * step through the history takes two calls: goBack or goForward moves the stacks and returns a
 * section, then react completes the move once the store holds it. Until then shown keeps the old
 * page, and travelling tells react that the stacks are already right. The settingsRules functions
 * work from their arguments and fixed tables alone.
 */
#include "Views/Settings/Window/SettingsRules.h"

#include "Models/GCalendar.h"
#include "Support/Kit/KeyGlyphs.h"

#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- history ------------------------------------------------------------------------------

void SettingsHistory::open(SettingsSection section) {
    shown = section;
    if (mounted.isEmpty()) mounted << section;
}

bool SettingsHistory::react(SettingsSection section) {
    if (section == shown) return false;
    // An ordinary visit records the page being left and drops the way forward. From General,
    // visiting Tasks then About leaves General and Tasks on backStack; going back returns Tasks
    // and puts About on forwardStack, and recording that move again here would wipe About.
    if (!travelling) {
        backStack << shown;
        forwardStack.clear();
    }
    travelling = false;
    // Compares with the page being left, so it has to run before shown is overwritten.
    direction = settingsSections::position(section) < settingsSections::position(shown) ? -1 : 1;
    mount(section);
    shown = section;
    return true;
}

std::optional<SettingsSection> SettingsHistory::goBack(SettingsSection current) {
    if (!backStack.isEmpty()) {
        const SettingsSection target = backStack.takeLast();
        forwardStack << shown;
        travelling = true;
        if (current != target) return target;
        return std::nullopt;
    }
    // With no history left, Slack and GitHub still lead back to Integrations. travelling stays
    // false here, so react treats this as an ordinary visit and puts the page being left on
    // backStack.
    if ((shown == SettingsSection::slack || shown == SettingsSection::github) &&
        current != SettingsSection::integrations)
        return SettingsSection::integrations;
    return std::nullopt;
}

// Mirrors goBack, but an empty stack has no fallback page.
std::optional<SettingsSection> SettingsHistory::goForward(SettingsSection current) {
    if (forwardStack.isEmpty()) return std::nullopt;
    const SettingsSection target = forwardStack.takeLast();
    backStack << shown;
    travelling = true;
    if (current != target) return target;
    return std::nullopt;
}

// Must agree with goBack, which has an answer for Slack and GitHub even when backStack is empty.
bool SettingsHistory::canGoBack() const {
    return !backStack.isEmpty() || shown == SettingsSection::slack || shown == SettingsSection::github;
}

// Keeps the list free of duplicates and in build order. The router's build-ahead relies on the
// false result to skip a section.
bool SettingsHistory::mount(SettingsSection section) {
    if (mounted.contains(section)) return false;
    mounted << section;
    return true;
}

QList<SettingsSection> SettingsHistory::prewarmOrder(SettingsSection shown) {
    QList<SettingsSection> order = settingsSections::all();
    const int at = settingsSections::position(shown);
    // Distance is counted in positions, so the shown section comes first at 0. From position 3,
    // positions 2 and 4 tie at 1, and the stable sort leaves them in the order all() gave.
    std::stable_sort(order.begin(), order.end(), [at](SettingsSection a, SettingsSection b) {
        return std::abs(settingsSections::position(a) - at) < std::abs(settingsSections::position(b) - at);
    });
    return order;
}

namespace settingsRules {

QString subtitle(SettingsSection section) {
    switch (section) {
    case SettingsSection::calendars: return u"Choose what shows on your week, one account at a time."_s;
    case SettingsSection::integrations: return u"Every account gets its own row. Add as many as you use."_s;
    case SettingsSection::linear:
        return u"Choose which issues become tasks and what checking one off does in Linear."_s;
    case SettingsSection::slack: return u"React to a message in Slack and it shows up here as a task."_s;
    case SettingsSection::github: return u"Issues assigned to you and reviews waiting on you, as tasks."_s;
    default: return {};
    }
}

bool hasCrumb(SettingsSection section) {
    return section == SettingsSection::slack || section == SettingsSection::github;
}

// Shares hasCrumb's test, so a section with a crumb always selects the Integrations row.
SettingsSection navRow(SettingsSection section) { return hasCrumb(section) ? SettingsSection::integrations : section; }

const QList<NavGroup>& navGroups() {
    using S = SettingsSection;
    // Built on the first call and kept, so the returned reference stays valid. Slack and GitHub
    // are absent because navRow sends them to Integrations; a new section needs an entry here or a
    // mapping there to have a row to select.
    static const QList<NavGroup> groups{
        {u"App"_s, {S::general, S::appearance, S::notifications, S::shortcuts}},
        {u"Planning"_s, {S::calendars, S::tasks}},
        {u"Connected"_s, {S::integrations, S::linear}},
        {u"Account"_s, {S::account, S::updates, S::about}},
    };
    return groups;
}

// An empty result has kind none, meaning no badge. Counts below 1 give that too.
Badge badge(SettingsSection section, int calendarsToReconnect, int integrationAttention,
            const std::optional<QString>& updateVersion) {
    switch (section) {
    case SettingsSection::calendars:
        if (calendarsToReconnect < 1) return {};
        // 1 reads "1 account to reconnect", 3 reads "3 accounts to reconnect".
        return {Badge::Kind::count, calendarsToReconnect,
                QString::number(calendarsToReconnect) + u" account"_s + (calendarsToReconnect == 1 ? u""_s : u"s"_s) +
                    u" to reconnect"_s};
    case SettingsSection::integrations:
        if (integrationAttention < 1) return {};
        // Here the verb takes the s, in the singular: "1 needs a reconnect", "2 need a reconnect".
        return {Badge::Kind::count, integrationAttention,
                QString::number(integrationAttention) + u" need"_s + (integrationAttention == 1 ? u"s"_s : u""_s) +
                    u" a reconnect"_s};
    case SettingsSection::updates:
        if (!updateVersion) return {};
        return {Badge::Kind::dot, 0, *updateVersion + u" is ready to install"_s};
    default: return {};
    }
}

// ---- the General page ---------------------------------------------------------------------

QString timeZoneName(const QTimeZone& zone, const QLocale& locale) {
    const QString id = QString::fromUtf8(zone.id());
    QString name = zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);
    if (name.isEmpty()) name = id;
    // This Qt answers a generic name with the standard-time one ("Central European
    // Standard Time"); the generic name is that without "Standard".
    if (name.endsWith(u" Standard Time"_s)) name.remove(name.size() - 14, 9);
    // "Central European Standard Time" has by now lost the 9 characters of " Standard", and this
    // takes the 5 of " Time", leaving "Central European".
    if (name.endsWith(u" Time"_s)) name.chop(5);
    const QStringList parts = id.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return name;
    // The last part of the identifier is the city: "America/New_York" gives "New York".
    const QString city = QString(parts.last()).replace(u'_', u' ');
    // When the name fell back to a plain identifier such as "UTC", the city is the same text and
    // is not repeated.
    return city == name ? name : name + u" · "_s + city;
}

QList<int> refreshIntervals() { return {1, 2, 5, 10, 15}; }

QString refreshIntervalTitle(int minutes) {
    return QString::number(minutes) + u" minute"_s + (minutes == 1 ? u""_s : u"s"_s);
}

QString lastRefreshedText(const std::optional<QDateTime>& at, const QLocale& locale) {
    if (!at) return u"Not refreshed yet"_s;
    // Converted to local time first, since the stored moment may be in another zone; the date is
    // not shown.
    return u"Last refreshed "_s + locale.toString(at->toLocalTime().time(), QLocale::ShortFormat);
}

// ---- the diagnostics panel ----------------------------------------------------------------

QString scopeLine(const QStringList& scopes) {
    static const QString prefix = u"https://www.googleapis.com/auth/"_s;
    QStringList shortened;
    shortened.reserve(scopes.size());
    // Only a leading match is cut; any other scope stays whole.
    for (const QString& scope : scopes) shortened << (scope.startsWith(prefix) ? scope.mid(prefix.size()) : scope);
    return shortened.join(u"  "_s);
}

CalendarLine calendarLine(const GCalendar& calendar) {
    // Write access counts as owned, so a "writer" calendar reads "mine". Every other role, an
    // empty one included, reads "subscribed".
    const bool owned = calendar.accessRole == u"owner"_s || calendar.accessRole == u"writer"_s;
    return {(owned ? u"mine"_s : u"subscribed"_s) + u"  ·  "_s + calendar.accessRole + u"  ·  "_s + calendar.summary,
            owned};
}

QStringList logTail(const QStringList& lines, int count) {
    // With 100 lines and a count of 80, the result starts at index 20. A shorter log comes back
    // whole, which keeps that index from going negative.
    return lines.size() <= count ? lines : lines.mid(lines.size() - count);
}

// ---- key caps -----------------------------------------------------------------------------

QList<KeyCap> keyCaps(QStringView glyphs) { return keyCaps(kit::KeyGlyphs::caps(glyphs)); }

// A 13 pixel font gives 16.25 + 2 = 18.25.
double lineHeight(double pixelSize) { return pixelSize * 1.25 + 2; }

// Order and repeats are kept. The spelled-out "Ctrl", "Alt" and "Meta" get the system font along
// with the modifiers KeyGlyphs recognises.
QList<KeyCap> keyCaps(const QStringList& caps) {
    QList<KeyCap> out;
    out.reserve(caps.size());
    for (const QString& cap : caps)
        out << KeyCap{cap,
                      kit::KeyGlyphs::isSystemModifier(cap) || cap == u"Ctrl"_s || cap == u"Alt"_s || cap == u"Meta"_s};
    return out;
}

}  // namespace settingsRules
