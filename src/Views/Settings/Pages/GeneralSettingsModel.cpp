/*
 * Backs the General page with three kinds of state: the login entry, the store's settings and
 * texts computed when read. Settings changes go through `write`, which replaces one field in a
 * copy of the store's settings and hands the whole back. The login switch instead keeps a cached
 * flag that is compared with the entry whenever writing it fails. Without a store the setters do
 * nothing.
 */
#include "Views/Settings/Pages/GeneralSettingsModel.h"

#include "Services/Desktop/LoginItem.h"
#include "Store/AppStore.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Views/Settings/Window/SettingsRules.h"

#include "Views/Settings/Chrome/SettingsKit.h"
#include <QLocale>
#include <QTimeZone>

using namespace Qt::StringLiterals;

// The flag is read from the item just made, which relies on `m_loginItem` being declared before
// `m_launchAtLogin`.
GeneralSettingsModel::GeneralSettingsModel(QObject* parent)
    : QObject(parent), m_loginItem(std::make_unique<LoginItem>()), m_launchAtLogin(m_loginItem->isEnabled()) {}

// Defined here because the header only forward-declares `LoginItem`, and the `unique_ptr` needs
// the full type to delete it.
GeneralSettingsModel::~GeneralSettingsModel() = default;

// The item is asked for its state at once, so it must not be null.
void GeneralSettingsModel::setLoginItem(std::unique_ptr<LoginItem> item) {
    m_loginItem = std::move(item);
    const bool on = m_loginItem->isEnabled();
    if (on == m_launchAtLogin) return;
    m_launchAtLogin = on;
    emit launchAtLoginChanged();
}

void GeneralSettingsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) connect(m_store, &AppStore::lastRefreshChanged, this, &GeneralSettingsModel::lastRefreshedTextChanged);
    emit storeChanged();
    emit lastRefreshedTextChanged();
}

void GeneralSettingsModel::setLaunchAtLogin(bool on) {
    if (on == m_launchAtLogin) return;
    m_launchAtLogin = on;
    const bool done = on ? m_loginItem->enable() : m_loginItem->disable();
    if (!done) {
        // As the entry now is; a switch that cannot turn on also removes what is left of it.
        m_launchAtLogin = m_loginItem->isEnabled();
        if (on && !m_launchAtLogin) m_loginItem->disable();
    }
    // Sent even when the value ends where it began: if turning on fails and the flag falls back to
    // false, the page still hears that it should read it again.
    emit launchAtLoginChanged();
}

QString GeneralSettingsModel::timeZoneName() const {
    return settingsRules::timeZoneName(QTimeZone::systemTimeZone(), QLocale());
}

QVariantList GeneralSettingsModel::refreshOptions() const {
    QVariantList options;
    for (int minutes : settingsRules::refreshIntervals())
        options << QVariant::fromValue(SettingsOption{minutes, settingsRules::refreshIntervalTitle(minutes)});
    return options;
}

QString GeneralSettingsModel::refreshTitle(int minutes) const { return settingsRules::refreshIntervalTitle(minutes); }

QString GeneralSettingsModel::lastRefreshedText() const {
    return settingsRules::lastRefreshedText(m_store ? m_store->lastRefresh() : std::nullopt, QLocale());
}

// `Field` and `Value` are deduced separately, so the value only has to be assignable to the field.
template <class Field, class Value>
bool GeneralSettingsModel::write(Field AppSettings::*field, Value value) {
    if (!m_store) return false;
    AppSettings settings = m_store->settings();
    settings.*field = value;
    m_store->setSettings(settings);
    return true;
}

void GeneralSettingsModel::setMenuBarShowsNextMeeting(bool on) { write(&AppSettings::menuBarShowsNextMeeting, on); }

void GeneralSettingsModel::setWeekStartsOnMonday(bool on) { write(&AppSettings::weekStartsOnMonday, on); }

void GeneralSettingsModel::setRefreshIntervalMinutes(int minutes) {
    // The interval is stored before the timer restarts. A true result also means that `m_store` is
    // set.
    if (write(&AppSettings::refreshIntervalMinutes, qint64(minutes))) m_store->rescheduleRefreshTimer();
}

void GeneralSettingsModel::refreshNow() {
    // A request made during a running refresh is dropped, not queued.
    if (!m_store || m_store->isRefreshing()) return;
    async::detach(m_store->refreshAll(true, false), lcStore, u"Refresh from settings"_s);
}
