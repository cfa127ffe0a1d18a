#pragma once

// What a day agenda card shows for its day, from the store: the header, the
// first all-day chips, the timed lines and the inbox line, redone whenever the
// day's events, the tasks or the appearance change. A click reveals the
// event or the task through the store.
//
//   PlenwickAgendaModel { store: Store; day: someDate; now: Store.now }

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// One of the first two all-day events.
struct AgendaChip {
    Q_GADGET
    QML_VALUE_TYPE(agendaChip)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QString id;
    QString title;
    QColor color;

    bool operator==(const AgendaChip&) const = default;
};

// What a timed row of the agenda shows.
class AgendaRowKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AgendaRowKind holds the kinds of an agenda row only")

public:
    enum Kind { Event, Task };
    Q_ENUM(Kind)
};

// A timed row: an event or a scheduled task (`itemId` its id); a task has no
// colour (undefined) and no help.
struct AgendaRow {
    Q_GADGET
    QML_VALUE_TYPE(agendaRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(AgendaRowKind::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString itemId MEMBER itemId CONSTANT)
    Q_PROPERTY(QVariant color MEMBER color CONSTANT)
    Q_PROPERTY(QString time MEMBER time CONSTANT)
    Q_PROPERTY(QString duration MEMBER duration CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    QString id;
    AgendaRowKind::Kind kind = AgendaRowKind::Event;
    QString itemId;
    QVariant color;
    QString time;
    QString duration;
    QString title;
    QString detail;
    QString help;

    bool operator==(const AgendaRow&) const = default;
};

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class PlenwickAgendaModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QDateTime day READ day WRITE setDay NOTIFY dayChanged)
    // Which day is today, for the day's name.
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    // The tasks waiting in the inbox for a time (the inbox tray's count).
    Q_PROPERTY(int inboxCount READ inboxCount WRITE setInboxCount NOTIFY inboxCountChanged)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    // The first two all-day events, as AgendaChip values.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    // How many all-day events lie beyond the chips.
    Q_PROPERTY(int moreAllDay READ moreAllDay NOTIFY changed)
    // AgendaRow values.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The line under an empty timed list.
    Q_PROPERTY(QString emptyLine READ emptyLine NOTIFY changed)
    Q_PROPERTY(QString inboxLine READ inboxLine NOTIFY inboxCountChanged)

public:
    explicit PlenwickAgendaModel(QObject* parent = nullptr);
    ~PlenwickAgendaModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QDateTime day() const { return m_day; }
    void setDay(const QDateTime& day);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    int inboxCount() const { return m_inboxCount; }
    void setInboxCount(int count);

    QString dayLabel() const { return m_dayLabel; }
    QString dateText() const { return m_dateText; }
    QString countText() const { return m_countText; }
    QVariantList chips() const { return m_chips; }
    int moreAllDay() const { return m_moreAllDay; }
    QVariantList rows() const { return m_rows; }
    QString emptyLine() const { return m_emptyLine; }
    QString inboxLine() const;

    // Shows the event in the calendar (its day, selected).
    Q_INVOKABLE void revealEvent(const QString& eventId);
    // Shows the task in its list with its details open.
    Q_INVOKABLE void revealTask(const QString& taskId);

signals:
    void storeChanged();
    void dayChanged();
    void nowChanged();
    void inboxCountChanged();
    void changed();

private:
    void update();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_appearance;
    QDateTime m_day;
    QDateTime m_now;
    int m_inboxCount = 0;
    QString m_dayLabel;
    QString m_dateText;
    QString m_countText;
    QVariantList m_chips;
    int m_moreAllDay = 0;
    QVariantList m_rows;
    QString m_emptyLine;
};
