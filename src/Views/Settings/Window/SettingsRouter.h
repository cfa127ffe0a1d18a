#pragma once

#include "Views/Settings/Window/SettingsRules.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>

class AppStore;
namespace async {
class Clock;
}

// The settings window's page routing, owned by the window: it follows the
// store's section, keeps the history the back and forward keys walk, and
// builds the pages ahead of their first visit, nearest first, one every 45 ms
// from 0.45 s after the page area came on screen. Sections are named by id.
class SettingsRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The sections that have a page; a section without one shows General's.
    // Empty: every section has its page.
    Q_PROPERTY(QStringList pages READ pages WRITE setPages NOTIFY pagesChanged)
    // The page area is on screen: pages are built ahead while it is.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString shown READ shown NOTIFY shownChanged)
    // The page that shows for `shown`.
    Q_PROPERTY(QString shownPage READ shownPage NOTIFY shownChanged)
    // The sidebar row drawn as selected (of the page that shows).
    Q_PROPERTY(QString navSelection READ navSelection NOTIFY shownChanged)
    // Told before the page changes, so a page turning on reads the new direction.
    Q_PROPERTY(int direction READ direction NOTIFY directionChanged)
    // The pages built, in the order they were built.
    Q_PROPERTY(QStringList mounted READ mounted NOTIFY mountedChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged)

public:
    static constexpr std::chrono::milliseconds kPrewarmDelay{450};
    static constexpr std::chrono::milliseconds kPrewarmStep{45};

    explicit SettingsRouter(QObject* parent = nullptr);
    ~SettingsRouter() override;

    // Tests move time themselves; the system clock otherwise.
    void setClock(async::Clock& clock) { m_clock = &clock; }

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QStringList pages() const { return m_pages; }
    void setPages(const QStringList& pages);
    bool active() const { return m_active; }
    void setActive(bool active);

    QString shown() const;
    QString shownPage() const;
    QString navSelection() const;
    int direction() const { return m_history.direction; }
    QStringList mounted() const;
    bool canGoBack() const { return m_history.canGoBack(); }
    bool canGoForward() const { return m_history.canGoForward(); }
    const SettingsHistory& history() const { return m_history; }

    // The sidebar, a crumb: shows `id`'s page, as any change of the store's section does.
    Q_INVOKABLE void select(const QString& id);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();

    // The texts of a section, for the sidebar and the page heads.
    Q_INVOKABLE QString title(const QString& id) const;
    Q_INVOKABLE QString subtitle(const QString& id) const;
    Q_INVOKABLE bool hasCrumb(const QString& id) const;

signals:
    void storeChanged();
    void pagesChanged();
    void activeChanged();
    void shownChanged();
    void directionChanged();
    void mountedChanged();
    void historyChanged();

private:
    void follow();
    void write(SettingsSection section);
    SettingsSection pageOf(SettingsSection section) const;
    void prewarmStep();
    void stopPrewarm();

    QPointer<AppStore> m_store;
    async::Clock* m_clock;
    SettingsHistory m_history;
    QStringList m_pages;
    bool m_opened = false;
    bool m_active = false;
    // The pages still to build ahead, in order; the timer of the next step.
    QList<SettingsSection> m_prewarmQueue;
    bool m_prewarmStarted = false;
    quint64 m_prewarmTimer = 0;
};
