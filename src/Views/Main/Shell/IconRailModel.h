#pragma once

// What the icon rail shows beside its entries, from the store: the Tasks and
// assistant entries' badges, the assistant's status with the line naming the
// work tools it watches, and the account row (avatar, name and tooltip) of the
// signed-in user. Main thread only.

#include "Models/TaskItem.h"
#include "Support/Calendar.h"
#include "Views/Main/Plenwick/PlenwickInspector/LiveDot.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class IconRailModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Open tasks due today, overdue or scheduled today; 0 shows no badge.
    Q_PROPERTY(int tasksCount READ tasksCount NOTIFY tasksCountChanged)
    Q_PROPERTY(QString watching READ watching NOTIFY watchingChanged)
    // The needs-you entries; 0 shows no badge.
    Q_PROPERTY(int plenwickCount READ plenwickCount NOTIFY plenwickChanged)
    // "Plenwick is listening", "Plenwick is out of reach" or "Plenwick is paused".
    Q_PROPERTY(QString plenwickStatus READ plenwickStatus NOTIFY plenwickChanged)
    // The status dot: Sage, Sand or Quiet.
    Q_PROPERTY(LiveDot::Dot plenwickDot READ plenwickDot NOTIFY plenwickChanged)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY sessionChanged)
    // "Signed out", else the session's name, or its e-mail when the name is empty.
    Q_PROPERTY(QString accountText READ accountText NOTIFY sessionChanged)
    // The session's e-mail, or "Account".
    Q_PROPERTY(QString accountTooltip READ accountTooltip NOTIFY sessionChanged)
    Q_PROPERTY(QString sessionEmail READ sessionEmail NOTIFY sessionChanged)
    Q_PROPERTY(QString sessionInitials READ sessionInitials NOTIFY sessionChanged)
    // The profile photo's address when it is a web page's, else empty.
    Q_PROPERTY(QUrl sessionPicture READ sessionPicture NOTIFY sessionChanged)

public:
    explicit IconRailModel(QObject* parent = nullptr);

    // The tasks not in the trash, not completed and not put off to some day that
    // are due on the calendar day of `now` or before `now`, or scheduled on that day.
    static int tasksDue(const QList<TaskItem>& tasks, const QDateTime& now, const Calendar& calendar);
    // "Your calendars" without tools; else "Slack", "Linear" and "GitHub" as
    // connected, in that order, joined by ", " and a last " and ".
    static QString watching(bool slack, bool linear, bool github);
    // The status line for the assistant's availability ("on", "off", "unknown",
    // "unreachable"): its text and its dot's colour.
    struct Status {
        QString text;
        LiveDot::Dot dot = LiveDot::Quiet;
        bool operator==(const Status&) const = default;
    };
    static Status plenwickStatusOf(const QString& availability);

    AppStore* store() const;
    void setStore(AppStore* store);
    int tasksCount() const { return m_tasksCount; }
    QString watching() const { return m_watching; }
    int plenwickCount() const { return m_plenwickCount; }
    QString plenwickStatus() const { return m_status.text; }
    LiveDot::Dot plenwickDot() const { return m_status.dot; }
    bool signedIn() const;
    QString accountText() const;
    QString accountTooltip() const;
    QString sessionEmail() const;
    QString sessionInitials() const;
    QUrl sessionPicture() const;

    // The settings window, on the page it shows.
    Q_INVOKABLE void openSettings();
    // The settings window on its account page.
    Q_INVOKABLE void openAccount();

signals:
    void storeChanged();
    void tasksCountChanged();
    void watchingChanged();
    void plenwickChanged();
    void sessionChanged();

private:
    void updateTasks();
    void updateWatching();
    void updatePlenwick();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    int m_tasksCount = 0;
    QString m_watching;
    int m_plenwickCount = 0;
    Status m_status = plenwickStatusOf(QStringLiteral("unknown"));
};
