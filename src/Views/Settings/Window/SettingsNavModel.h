#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class Updater;

// The kinds of a sidebar badge, for QML: `badge.kind === SettingsBadge.Dot`.
class SettingsBadge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SettingsBadge holds the kinds of a badge only")

public:
    enum Kind { Count, Dot };
    Q_ENUM(Kind)
};

// A sidebar row: a section's id, its title and icon.
struct SettingsNavRow {
    Q_GADGET
    QML_VALUE_TYPE(settingsNavRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    QString id;
    QString title;
    QString icon;

    bool operator==(const SettingsNavRow&) const = default;
};

// A titled group of sidebar rows.
struct SettingsNavGroup {
    Q_GADGET
    QML_VALUE_TYPE(settingsNavGroup)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    // settingsNavRow each.
    Q_PROPERTY(QVariantList rows MEMBER rows CONSTANT)

public:
    QString title;
    QVariantList rows;

    bool operator==(const SettingsNavGroup&) const = default;
};

// The badge on a sidebar row: a count or a dot, and its tooltip.
struct SettingsNavBadge {
    Q_GADGET
    QML_VALUE_TYPE(settingsNavBadge)
    Q_PROPERTY(SettingsBadge::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    SettingsBadge::Kind kind = SettingsBadge::Dot;
    int count = 0;
    QString help;

    bool operator==(const SettingsNavBadge&) const = default;
};

// The settings sidebar's groups and rows with their badges, kept current as
// accounts, connections and the update state change.
class SettingsNavModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QObject* updater READ updater WRITE setUpdater NOTIFY updaterChanged)
    // The sections that have a page; rows of the others are left out. Empty: all.
    Q_PROPERTY(QStringList pages READ pages WRITE setPages NOTIFY pagesChanged)
    // settingsNavGroup each.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
    // id → settingsNavBadge, for the rows that carry a badge.
    Q_PROPERTY(QVariantMap badges READ badges NOTIFY badgesChanged)

public:
    explicit SettingsNavModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QObject* updater() const;
    void setUpdater(QObject* updater);
    QStringList pages() const { return m_pages; }
    void setPages(const QStringList& pages);
    QVariantList groups() const { return m_groups; }
    QVariantMap badges() const { return m_badges; }

signals:
    void storeChanged();
    void updaterChanged();
    void pagesChanged();
    void groupsChanged();
    void badgesChanged();

private:
    void rebuild();
    void rebadge();

    QPointer<AppStore> m_store;
    QPointer<Updater> m_updater;
    QStringList m_pages;
    QVariantList m_groups;
    QVariantMap m_badges;
};
