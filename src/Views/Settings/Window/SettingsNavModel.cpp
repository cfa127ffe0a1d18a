/*
 * Builds the settings sidebar's groups and its badges for QML. Groups depend on the page filter
 * and are remade by rebuild(); badges depend on the store and the updater and are remade by
 * rebadge(). Both compare the new value with the old one before emitting, so bindings are not run
 * again for nothing.
 */
#include "Views/Settings/Window/SettingsNavModel.h"

#include "Services/Desktop/Updater.h"
#include "Store/AppStore.h"
#include "Store/Connections/Connections.h"
#include "Views/Settings/Window/SettingsRules.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

// Groups are filled at once, so the sidebar has its rows before a store, an updater or a page
// filter is set.
SettingsNavModel::SettingsNavModel(QObject* parent) : QObject(parent) { rebuild(); }

void SettingsNavModel::setStore(AppStore* store) {
    if (store == m_store) return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->connectionsPart(), nullptr, this, nullptr);
    }
    m_store = store;
    if (m_store)
        connect(m_store->connectionsPart(), &Connections::integrationAttentionCountChanged, this,
                &SettingsNavModel::rebadge);
    rebadge();
    emit storeChanged();
}

QObject* SettingsNavModel::updater() const { return m_updater; }

void SettingsNavModel::setUpdater(QObject* updater) {
    // An object of another type casts to null and so clears the updater, just as passing null
    // does.
    auto* typed = qobject_cast<Updater*>(updater);
    if (typed == m_updater) return;
    if (m_updater) disconnect(m_updater, nullptr, this, nullptr);
    m_updater = typed;
    if (m_updater) connect(m_updater, &Updater::availableUpdateChanged, this, &SettingsNavModel::rebadge);
    rebadge();
    emit updaterChanged();
}

void SettingsNavModel::setPages(const QStringList& pages) {
    if (pages == m_pages) return;
    m_pages = pages;
    rebuild();
    emit pagesChanged();
}

void SettingsNavModel::rebuild() {
    QVariantList groups;
    for (const settingsRules::NavGroup& group : settingsRules::navGroups()) {
        QVariantList rows;
        for (SettingsSection section : group.sections) {
            const QString id = settingsSections::id(section);
            // An empty filter means that all sections are shown, not that none are.
            if (!m_pages.isEmpty() && !m_pages.contains(id)) continue;
            rows << QVariant::fromValue(
                SettingsNavRow{id, settingsSections::navTitle(section), settingsSections::icon(section)});
        }
        // A group whose rows were all filtered out is dropped, so no title stands alone.
        if (!rows.isEmpty()) groups << QVariant::fromValue(SettingsNavGroup{group.title, rows});
    }
    if (groups != m_groups) {
        m_groups = groups;
        emit groupsChanged();
    }
    rebadge();
}

void SettingsNavModel::rebadge() {
    // Without a store both counts are 0, and without an available update the version stays unset.
    const int calendars = m_store ? m_store->connectionsPart()->calendarAttentionCount() : 0;
    const int integrations = m_store ? m_store->connectionsPart()->integrationAttentionCount() : 0;
    std::optional<QString> update;
    if (m_updater && m_updater->availableUpdate()) update = m_updater->availableUpdate()->version;

    QVariantMap badges;
    // Goes through all sections, shown or not, and keys badges by section id. Sections without a
    // badge have no entry in the map.
    for (SettingsSection section : settingsSections::all()) {
        const settingsRules::Badge badge = settingsRules::badge(section, calendars, integrations, update);
        if (badge.kind == settingsRules::Badge::Kind::none) continue;
        badges.insert(settingsSections::id(section),
                      QVariant::fromValue(SettingsNavBadge{
                          badge.kind == settingsRules::Badge::Kind::count ? SettingsBadge::Count : SettingsBadge::Dot,
                          badge.count, badge.help}));
    }
    if (badges == m_badges) return;
    m_badges = badges;
    emit badgesChanged();
}
