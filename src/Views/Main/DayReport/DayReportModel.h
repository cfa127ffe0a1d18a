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

// The tint of a day report block's title or a row's icon and words.
class DayReportTint : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DayReportTint holds the tints of the day report only")

public:
    enum Tint { Secondary, Tertiary, Danger, Ok };
    Q_ENUM(Tint)
};

struct DayReportStat {
    Q_GADGET
    QML_VALUE_TYPE(dayReportStat)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QString value;
    QString label;

    bool operator==(const DayReportStat&) const = default;
};

// One row of a block; `event` is the meeting's calendarEvent, undefined for a task.
struct DayReportRow {
    Q_GADGET
    QML_VALUE_TYPE(dayReportRow)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(bool isEvent MEMBER isEvent CONSTANT)
    Q_PROPERTY(QVariant event MEMBER event CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool filledIcon MEMBER filledIcon CONSTANT)
    Q_PROPERTY(DayReportTint::Tint tint MEMBER tint CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString trailing MEMBER trailing CONSTANT)

public:
    QString key;
    bool isEvent = false;
    QVariant event;
    QString icon;
    bool filledIcon = false;
    DayReportTint::Tint tint = DayReportTint::Secondary;
    QString title;
    QString detail;
    QString trailing;

    bool operator==(const DayReportRow&) const = default;
};

struct DayReportBlock {
    Q_GADGET
    QML_VALUE_TYPE(dayReportBlock)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(QString empty MEMBER empty CONSTANT)
    Q_PROPERTY(DayReportTint::Tint tint MEMBER tint CONSTANT)
    // DayReportRow values.
    Q_PROPERTY(QVariantList rows MEMBER rows CONSTANT)

public:
    QString title;
    int count = 0;
    QString empty;
    DayReportTint::Tint tint = DayReportTint::Secondary;
    QVariantList rows;

    bool operator==(const DayReportBlock&) const = default;
};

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
    // Four DayReportStat values.
    Q_PROPERTY(QVariantList stats READ stats NOTIFY contentChanged)
    // DayReportBlock values.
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
