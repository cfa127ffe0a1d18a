#pragma once

// Today's lists and texts for the menu-bar panel, from the store, recomputed
// when the clock, the events, the tasks, the settings or the assistant move.
// Every list is rebuilt whole: the inputs are one day's events and tasks.
// Main thread only.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include "Views/MenuBar/MenuBarRows.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

namespace ports {
class AssistantTriage;
}

class MenuBarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QStringList daySummaries READ daySummaries NOTIFY changed)
    // The hero, empty while hasHero is false.
    Q_PROPERTY(bool hasHero READ hasHero NOTIFY changed)
    Q_PROPERTY(MenuHero hero READ hero NOTIFY changed)
    // What clashes with the hero, empty while hasClash is false.
    Q_PROPERTY(bool hasClash READ hasClash NOTIFY changed)
    Q_PROPERTY(MenuClash clash READ clash NOTIFY changed)
    // Rows of the "Later" section (menuLaterLine).
    Q_PROPERTY(QVariantList laterRows READ laterRows NOTIFY changed)
    // Rows of "Due today" (menuDueTask).
    Q_PROPERTY(QVariantList dueTasks READ dueTasks NOTIFY changed)
    // Reconnect rows (menuReconnect).
    Q_PROPERTY(QVariantList reconnects READ reconnects NOTIFY changed)
    // The ribbon's blocks (menuRibbonBlock).
    Q_PROPERTY(QVariantList ribbonBlocks READ ribbonBlocks NOTIFY changed)
    Q_PROPERTY(double ribbonNow READ ribbonNow NOTIFY changed)
    Q_PROPERTY(bool ribbonShowsNow READ ribbonShowsNow NOTIFY changed)
    Q_PROPERTY(QString ribbonSummary READ ribbonSummary NOTIFY changed)
    Q_PROPERTY(MenuStrip strip READ strip NOTIFY changed)
    // A calendar account is connected.
    Q_PROPERTY(bool hasCalendar READ hasCalendar NOTIFY changed)
    // The menu-bar item shows the current or next meeting (a setting).
    Q_PROPERTY(bool showsNextMeeting READ showsNextMeeting WRITE setShowsNextMeeting NOTIFY changed)

public:
    explicit MenuBarModel(QObject* parent = nullptr);
    ~MenuBarModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    // The assistant, once the program has one; null leaves the strip without items.
    // Handed over again, the strip reads it afresh.
    void setAssistant(ports::AssistantTriage* assistant);

    QString dayTitle() const;
    QString subtitle() const;
    QStringList daySummaries() const;
    bool hasHero() const;
    MenuHero hero() const;
    bool hasClash() const;
    MenuClash clash() const;
    QVariantList laterRows() const;
    QVariantList dueTasks() const;
    QVariantList reconnects() const;
    QVariantList ribbonBlocks() const;
    double ribbonNow() const;
    bool ribbonShowsNow() const;
    QString ribbonSummary() const;
    MenuStrip strip() const;
    bool hasCalendar() const;
    bool showsNextMeeting() const;
    void setShowsNextMeeting(bool on);

    // The hour and current-time labels of a ribbon `width` wide (menuRibbonLabel).
    Q_INVOKABLE QVariantList ribbonLabels(double width) const;
    // The overlap track at `now` (the card ticks it each second while the panel is active).
    Q_INVOKABLE MenuOverlapTrack track(const QDateTime& now) const;
    // The store's clock to the second (the overlap track's while the panel is active).
    Q_INVOKABLE QDateTime clockNow() const;
    // The new-event button's start for the clock now.
    Q_INVOKABLE QDateTime newEventStart() const;
    Q_INVOKABLE double entranceDelay(int order) const;

    // A refresh round, as the user asks for one.
    Q_INVOKABLE void refresh();
    // The main window, opened and brought to the front.
    Q_INVOKABLE void openMain();
    // The settings window, and the program in front.
    Q_INVOKABLE void openSettings();
    // The main window with the event composer at the next half hour but one.
    Q_INVOKABLE void newEvent();
    // The main window on the task panel, its new-task field asked for focus.
    Q_INVOKABLE void newTask();
    // The main window on today's list (the due list's overflow line).
    Q_INVOKABLE void openToday();
    // The main window on today's calendar with a quick-create prompt on the free gap `key`.
    Q_INVOKABLE void plan(const QString& key);
    // The main window with its assistant panel on `tab` (empty: the panel's own choice).
    Q_INVOKABLE void openAssistant(const QString& tab);
    // The event in the main window.
    Q_INVOKABLE void revealEvent(const QVariant& event);
    Q_INVOKABLE void join(const QVariant& event);
    // Puts the event's meeting link, as stored, on the clipboard.
    Q_INVOKABLE void copyLink(const QVariant& event);
    Q_INVOKABLE void selectTask(const QVariant& task);
    // The strip's open-link item: web pages only.
    Q_INVOKABLE void openItemLink();
    Q_INVOKABLE void openRunningLate(const QVariant& event);
    Q_INVOKABLE void book(const QString& key);
    Q_INVOKABLE void toggleTask(const QString& key);
    Q_INVOKABLE void reconnect(const QString& needID);
    Q_INVOKABLE void stripDismiss(bool ignore);
    Q_INVOKABLE void sendFollowUp();
    Q_INVOKABLE void dismissFollowUp();

signals:
    void storeChanged();
    void changed();

private:
    struct Snapshot;
    // The lists and texts QML reads, each made once per change of the day.
    enum class Memo {
        hero,
        clash,
        laterRows,
        dueTasks,
        reconnects,
        ribbonBlocks,
        strip,
        dayTitle,
        subtitle,
        daySummaries,
        count
    };
    QVariant remembered(Memo slot, const std::function<QVariant()>& make) const;
    void forget();
    std::optional<MenuHero> makeHero() const;
    std::optional<MenuClash> makeClash() const;
    QVariantList makeLaterRows() const;
    QVariantList makeDueTasks() const;
    QVariantList makeReconnects() const;
    QVariantList makeRibbonBlocks() const;
    MenuStrip makeStrip() const;
    void recompute();
    QDateTime now() const;

    QPointer<AppStore> m_store;
    ports::AssistantTriage* m_assistant = nullptr;
    std::unique_ptr<Snapshot> m_day;
    mutable std::array<QVariant, size_t(Memo::count)> m_memo;
    mutable std::array<bool, size_t(Memo::count)> m_known{};
    QList<QMetaObject::Connection> m_connections;
};
