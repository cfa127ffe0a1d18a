#pragma once

// The day report page's content for one report notice: its header (the
// kind's icon, the notice's title, the report day), the statistics strip and
// the blocks of rows, derived again whenever the store's tasks or events move.
// A meeting row selects its event, a task row reveals its task; neither
// leaves the page.

#include "Models/Notice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class DayReportModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The report notice (a notice value).
    Q_PROPERTY(QVariant notice READ qmlNotice WRITE setQmlNotice NOTIFY noticeChanged)
    Q_PROPERTY(bool isMorning READ isMorning NOTIFY noticeChanged)
    Q_PROPERTY(QString title READ title NOTIFY noticeChanged)
    // "Tuesday, January 14".
    Q_PROPERTY(QString dayText READ dayText NOTIFY noticeChanged)
    // The Lucide icon of the notice's kind.
    Q_PROPERTY(QString kindIcon READ kindIcon NOTIFY noticeChanged)
    // [{value, label}], four of them.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY contentChanged)
    // [{title, count, empty, tint, rows: [{key, isEvent, event, icon, filledIcon, tint, title, detail, trailing}]}];
    // tint is "secondary", "tertiary", "danger" or "ok"; `event` is the meeting's calendarEvent.
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY contentChanged)

public:
    explicit DayReportModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariant qmlNotice() const { return m_notice ? QVariant::fromValue(*m_notice) : QVariant(); }
    void setQmlNotice(const QVariant& notice);
    void setNotice(const std::optional<Notice>& notice);
    bool isMorning() const;
    QString title() const { return m_notice ? m_notice->title : QString(); }
    QString dayText() const;
    QString kindIcon() const;
    QVariantList stats() const { return m_stats; }
    QVariantList blocks() const { return m_blocks; }

    // A row was clicked: the meeting selected, or the task revealed.
    Q_INVOKABLE void activate(const QString& key, bool isEvent);

signals:
    void storeChanged();
    void noticeChanged();
    void contentChanged();

private:
    void refresh();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_watches;
    std::optional<Notice> m_notice;
    QVariantList m_stats;
    QVariantList m_blocks;
};
