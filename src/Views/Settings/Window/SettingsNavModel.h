#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class Updater;

// The settings sidebar's groups and rows with their badges, kept current as
// accounts, connections and the update state change.
class SettingsNavModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QObject* updater READ updater WRITE setUpdater NOTIFY updaterChanged)
    // The sections that have a page; rows of the others are left out. Empty: all.
    Q_PROPERTY(QStringList pages READ pages WRITE setPages NOTIFY pagesChanged)
    // [{title, rows: [{id, title, icon}]}]
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)
    // id → {kind ("count" or "dot"), count, help}, for the rows that carry a badge.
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
