#pragma once

// The fixture's week and tasks as the product pictures beside the sign-in form
// draw them (QML singleton ShowcaseData of Plenwick.Shots).

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class ShowcaseData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{ title, day (0 = Monday), start and minutes (from midnight), colour, lane, lanes }]
    Q_PROPERTY(QVariantList events READ events CONSTANT)
    // [{ title, day }] of the all-day events.
    Q_PROPERTY(QVariantList allDay READ allDay CONSTANT)
    // [{ title, source, done, time }]: open tasks first.
    Q_PROPERTY(QVariantList tasks READ tasks CONSTANT)
    // [{ name, date }] Monday to Sunday.
    Q_PROPERTY(QVariantList days READ days CONSTANT)
    Q_PROPERTY(int today READ today CONSTANT)
    Q_PROPERTY(int nowMinutes READ nowMinutes CONSTANT)
    Q_PROPERTY(QString monthTitle READ monthTitle CONSTANT)
    Q_PROPERTY(QString person READ person CONSTANT)
public:
    explicit ShowcaseData(QObject* parent = nullptr);
    QVariantList events() const { return m_events; }
    QVariantList allDay() const { return m_allDay; }
    QVariantList tasks() const { return m_tasks; }
    QVariantList days() const { return m_days; }
    int today() const { return m_today; }
    int nowMinutes() const { return m_nowMinutes; }
    QString monthTitle() const { return m_monthTitle; }
    QString person() const { return m_person; }
    // Today's timed events, in order: [{ title, time, minutes, colour }].
    Q_INVOKABLE QVariantList agenda() const;

private:
    QVariantList m_events, m_allDay, m_tasks, m_days;
    int m_today = 0;
    int m_nowMinutes = 0;
    QString m_monthTitle;
    QString m_person;
};
