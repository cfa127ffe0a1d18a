#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class AppStore;
struct AppSettings;
class LoginItem;

// What the General page shows and changes: opening at login, the settings it
// writes through the store, the time zone and the refresh texts.
class GeneralSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString timeZoneName READ timeZoneName CONSTANT)
    // [{value, title}] of "Refresh every".
    Q_PROPERTY(QVariantList refreshOptions READ refreshOptions CONSTANT)
    Q_PROPERTY(QString lastRefreshedText READ lastRefreshedText NOTIFY lastRefreshedTextChanged)

public:
    explicit GeneralSettingsModel(QObject* parent = nullptr);
    ~GeneralSettingsModel() override;

    // Tests point the autostart entry at a folder of their own.
    void setLoginItem(std::unique_ptr<LoginItem> item);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    bool launchAtLogin() const { return m_launchAtLogin; }
    // Writes or removes the autostart entry; when that fails the switch goes
    // back to what the entry says.
    void setLaunchAtLogin(bool on);
    QString timeZoneName() const;
    QVariantList refreshOptions() const;
    QString lastRefreshedText() const;

    Q_INVOKABLE QString refreshTitle(int minutes) const;
    Q_INVOKABLE void setMenuBarShowsNextMeeting(bool on);
    Q_INVOKABLE void setWeekStartsOnMonday(bool on);
    // Stores the interval and restarts the refresh timer with it.
    Q_INVOKABLE void setRefreshIntervalMinutes(int minutes);
    // A refresh as the user asks for it; the page does not wait for it.
    Q_INVOKABLE void refreshNow();

signals:
    void storeChanged();
    void launchAtLoginChanged();
    void lastRefreshedTextChanged();

private:
    // Assigns one field of the store's settings; false without a store.
    template <class Field, class Value>
    bool write(Field AppSettings::*field, Value value);

    QPointer<AppStore> m_store;
    std::unique_ptr<LoginItem> m_loginItem;
    bool m_launchAtLogin = false;
};
