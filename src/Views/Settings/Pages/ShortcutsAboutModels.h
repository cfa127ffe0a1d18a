#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The Shortcuts and About pages' rules, without Qt Quick.
namespace shortcutsRules {

struct Row {
    QString title;
    // The combination in the Mac glyphs; caps after the first modifier that
    // follow one another are alternatives ("⌘123" is ⌘1, ⌘2 and ⌘3).
    QString keys;
};
struct Group {
    QString title;
    QList<Row> rows;
};
// The reference card, in order; as the menus and windows bind the keys.
const QList<Group>& groups();

}  // namespace shortcutsRules

namespace aboutRules {

// The information file's short version, else "0.1"; its build, else "1".
QString version(const std::optional<QString>& value);
QString build(const std::optional<QString>& value);

struct Link {
    QString title;
    QString address;
    // The address without "mailto:".
    QString tip;
};
// Website, Help, Privacy, Terms and Contact from the site's base and the support address.
QList<Link> links(const QString& website, const QString& supportEmail);

}  // namespace aboutRules

// A line of the Shortcuts page: what it does and its keys in the Mac glyphs.
struct ShortcutLine {
    Q_GADGET
    QML_VALUE_TYPE(shortcutLine)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString keys MEMBER keys CONSTANT)

public:
    QString title;
    QString keys;

    bool operator==(const ShortcutLine&) const = default;
};

// A titled group of the Shortcuts page.
struct ShortcutGroup {
    Q_GADGET
    QML_VALUE_TYPE(shortcutGroup)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // shortcutLine each.
    Q_PROPERTY(QVariantList rows MEMBER rows CONSTANT)

public:
    QString title;
    QVariantList rows;

    bool operator==(const ShortcutGroup&) const = default;
};

// A link of the About page.
struct AboutLink {
    Q_GADGET
    QML_VALUE_TYPE(aboutLink)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString address MEMBER address CONSTANT)
    Q_PROPERTY(QString tip MEMBER tip CONSTANT)

public:
    QString title;
    QString address;
    QString tip;

    bool operator==(const AboutLink&) const = default;
};

// The Shortcuts page's table for QML: a shortcutGroup each.
class ShortcutsSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)

public:
    using QObject::QObject;
    QVariantList groups() const;
};

// The About page: the version line and the links.
class AboutSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    // An aboutLink each.
    Q_PROPERTY(QVariantList links READ links CONSTANT)
    Q_PROPERTY(QString credits READ credits CONSTANT)

public:
    using QObject::QObject;
    QString versionLine() const;
    QVariantList links() const;
    QString credits() const;
    // Opens a web page in the browser or the support address in the mail program.
    Q_INVOKABLE bool open(const QString& address) const;
};

namespace updatesRules {

// "not checked yet", "checked just now", "checked 5m ago", "checked 48h ago".
QString lastChecked(const QDateTime& lastCheck, const QDateTime& now);
// "Plenwick 2.4 is ready", "You’re up to date" after a check that found nothing
// newer, "Not checked for updates yet" before any check: never up to date unchecked.
QString title(bool hasUpdate, const QString& version, const QDateTime& lastCheck);

}  // namespace updatesRules

// The Updates page's texts, from what the updater and the store's clock say.
class UpdatesSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    Q_INVOKABLE QString title(bool hasUpdate, const QString& version, const QDateTime& lastCheck) const;
    Q_INVOKABLE QString subtitle(const QDateTime& lastCheck, const QDateTime& now) const;
};
