#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;

// The Notifications page's rules, without Qt Quick.
namespace notificationsRules {

// A digest's pop-up: -1 ("Off") first, then every half hour from `firstHour`
// to `lastHour`, with the stored time put in its place when it is none of them.
QList<int> digestOptions(int firstHour, int lastHour, qint64 stored);
// "Off" for a negative value, else the wall-clock time ("Midnight" for 1440).
QString digestTitle(int value);
// What the pop-up shows: the stored time while the digest is on, else -1.
int digestValue(bool enabled, qint64 minutes);

}  // namespace notificationsRules

// What the Notifications page shows and changes: meeting alerts, invitations,
// the two daily digests and new tasks from the connected tools.
class NotificationsSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY changed)
    // [{value, title}] of "Daily brief" and "Wrap-up".
    Q_PROPERTY(QVariantList briefOptions READ briefOptions NOTIFY changed)
    Q_PROPERTY(QVariantList wrapUpOptions READ wrapUpOptions NOTIFY changed)
    Q_PROPERTY(int briefValue READ briefValue NOTIFY changed)
    Q_PROPERTY(int wrapUpValue READ wrapUpValue NOTIFY changed)
    Q_PROPERTY(bool notificationsOff READ notificationsOff NOTIFY changed)
    Q_PROPERTY(bool hasLinear READ hasLinear NOTIFY changed)
    Q_PROPERTY(bool hasSlack READ hasSlack NOTIFY changed)
    Q_PROPERTY(bool hasGitHub READ hasGitHub NOTIFY changed)

public:
    explicit NotificationsSettingsModel(QObject* parent = nullptr);

    ~NotificationsSettingsModel() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    QVariantList briefOptions() const;
    QVariantList wrapUpOptions() const;
    int briefValue() const;
    int wrapUpValue() const;
    bool notificationsOff() const;
    bool hasLinear() const;
    bool hasSlack() const;
    bool hasGitHub() const;

    // "notifyEventStarts", "notifyInvites", "remindUnansweredInvites",
    // "notifyNewLinearTasks", "notifyNewSlackTasks" or "notifyNewGitHubTasks".
    Q_INVOKABLE void setSwitch(const QString& field, bool on);
    // A negative value turns the digest off and keeps its time.
    // "Off" or the time, as the options name them.
    Q_INVOKABLE QString digestTitle(int value) const { return notificationsRules::digestTitle(value); }
    Q_INVOKABLE void setBrief(int value);
    Q_INVOKABLE void setWrapUp(int value);

signals:
    void changed();

private:
    void askPermission();

    QPointer<AppStore> m_store;
};
