/*
 * Supplies the texts and lists for the Shortcuts, About and Updates pages. The wording and the
 * tables live in free functions that take their input as arguments. The model methods fetch
 * AppInfo values, pass them to those functions and wrap the results as gadgets that QML can read.
 * The models hold no state of their own, and the shortcut table is the one thing built once and
 * kept.
 */
#include "Views/Settings/Pages/ShortcutsAboutModels.h"

#include "Support/AppInfo.h"
#include "Support/Fmt.h"
#include "Support/SafeLinks.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace shortcutsRules {

const QList<Group>& groups() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QList<Group> table{
        {u"Everywhere"_s,
         {{u"Ask Plenwick"_s, u"⌘J"_s},
          {u"Command palette"_s, u"⌘K"_s},
          // As the File menu binds them.
          {u"New event"_s, u"⌘N"_s},
          {u"New task"_s, u"⇧⌘N"_s},
          {u"Find a time"_s, u"⌥⌘F"_s}}},
        {u"Calendar"_s,
         {{u"Today"_s, u"⌘T"_s},
          {u"Day · Week · Month"_s, u"⌘123"_s},
          {u"Previous · Next"_s, u"⌘←→"_s},
          {u"Bigger · Smaller event text"_s, u"⌘+−"_s},
          {u"Reset event text"_s, u"⌘0"_s}}},
        {u"App"_s,
         {{u"Settings"_s, u"⌘,"_s},
          {u"Refresh"_s, u"⌘R"_s},
          {u"Search tasks"_s, u"⌘F"_s},
          {u"Toggle sidebar"_s, u"⌃⌘S"_s}}},
        {u"Menu bar panel"_s,
         {{u"Open Plenwick"_s, u"⌘↩"_s}, {u"Join current meeting"_s, u"⌘J"_s}, {u"Quit"_s, u"⌘Q"_s}}},
    };
    return table;
}

}  // namespace shortcutsRules

namespace aboutRules {

QString version(const std::optional<QString>& value) {
    // The trimmed text is both tested and returned: " 2.4 " gives "2.4", while a value of spaces
    // alone counts as missing.
    return value && !value->trimmed().isEmpty() ? value->trimmed() : u"0.1"_s;
}

QString build(const std::optional<QString>& value) {
    return value && !value->trimmed().isEmpty() ? value->trimmed() : u"1"_s;
}

QList<Link> links(const QString& website, const QString& supportEmail) {
    // Trailing slashes go before the paths are added, so a base ending in "/" still gives one
    // slash before "faq".
    QString base = website.trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    // Contact keeps the scheme in its address, which open() uses to choose the mail program; the
    // tip is cut from a copy.
    const QString mail = u"mailto:"_s + supportEmail.trimmed();
    return {{u"Website"_s, base, base},
            {u"Help"_s, base + u"/faq"_s, base + u"/faq"_s},
            {u"Privacy"_s, base + u"/privacy"_s, base + u"/privacy"_s},
            {u"Terms"_s, base + u"/terms"_s, base + u"/terms"_s},
            {u"Contact"_s, mail, QString(mail).remove(u"mailto:"_s)}};
}

}  // namespace aboutRules

QVariantList ShortcutsSettingsModel::groups() const {
    QVariantList out;
    for (const shortcutsRules::Group& group : shortcutsRules::groups()) {
        QVariantList rows;
        // QML sees lists as QVariants, so rows are wrapped one by one and then nested in the
        // group.
        for (const shortcutsRules::Row& row : group.rows)
            rows << QVariant::fromValue(ShortcutLine{row.title, row.keys});
        out << QVariant::fromValue(ShortcutGroup{group.title, rows});
    }
    return out;
}

QString AboutSettingsModel::versionLine() const {
    // A short version of 2.4 with build 17 reads "Version 2.4 (17)"; with neither value it reads
    // "Version 0.1 (1)".
    return u"Version "_s + aboutRules::version(AppInfo::value(AppInfo::kShortVersion)) + u" ("_s +
           aboutRules::build(AppInfo::value(AppInfo::kBuildVersion)) + u")"_s;
}

QVariantList AboutSettingsModel::links() const {
    QVariantList out;
    const auto list = aboutRules::links(AppInfo::value(AppInfo::kWebsiteURL).value_or(u"https://plenwick.app"_s),
                                        AppInfo::value(AppInfo::kSupportEmail).value_or(u"support@plenwick.app"_s));
    for (const aboutRules::Link& link : list) out << QVariant::fromValue(AboutLink{link.title, link.address, link.tip});
    return out;
}

QString AboutSettingsModel::credits() const {
    // The updater is the program's own, so only the typefaces are credited.
    return u"Set in Geist, Geist Mono, Newsreader and Bricolage Grotesque (SIL Open Font License)."_s;
}

// Returns false for text that does not parse, the empty string included; otherwise the result is
// that of the SafeLinks call. QUrl lowercases the scheme, so "MAILTO:" also takes the mail branch.
bool AboutSettingsModel::open(const QString& address) const {
    const QUrl url(address);
    if (!url.isValid()) return false;
    return url.scheme() == u"mailto"_s ? SafeLinks::openMailLink(url) : SafeLinks::openExternalLink(url);
}

namespace updatesRules {

QString lastChecked(const QDateTime& lastCheck, const QDateTime& now) {
    if (!lastCheck.isValid()) return u"not checked yet"_s;
    // A check stamped ahead of the clock reads as just now rather than "in 5m".
    const QString ago = lastCheck >= now ? u"now"_s : Fmt::relative(lastCheck, now);
    // "now" is swapped for a phrase of its own, because the plain prefix would give "checked now".
    return ago == u"now"_s ? u"checked just now"_s : u"checked "_s + ago;
}

QString title(bool hasUpdate, const QString& version, const QDateTime& lastCheck) {
    // A found update is tested first, so it is announced even when no check time is known.
    if (hasUpdate) return u"Plenwick "_s + version + u" is ready"_s;
    return lastCheck.isValid() ? u"You’re up to date"_s : u"Not checked for updates yet"_s;
}

}  // namespace updatesRules

QString UpdatesSettingsModel::title(bool hasUpdate, const QString& version, const QDateTime& lastCheck) const {
    return updatesRules::title(hasUpdate, version, lastCheck);
}

QString UpdatesSettingsModel::subtitle(const QDateTime& lastCheck, const QDateTime& now) const {
    return u"Plenwick "_s + aboutRules::version(AppInfo::value(AppInfo::kShortVersion)) + u" · "_s +
           updatesRules::lastChecked(lastCheck, now);
}
