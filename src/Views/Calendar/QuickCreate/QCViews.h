#pragma once

// The quick-create pieces' link to their rules (QC.h) and to the store, as the
// QML singleton `QC`: texts, the time lists' rows, the day picker's days and
// shortcuts, and the slot preview's title and stretch.

#include "Support/Kit/Motion.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class QJSEngine;
class QQmlEngine;

// A row of a time list.
struct QCTimeOption {
    Q_GADGET
    QML_VALUE_TYPE(qcTimeOption)
    Q_PROPERTY(QDateTime time MEMBER time CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString duration MEMBER duration CONSTANT)
    Q_PROPERTY(bool marked MEMBER marked CONSTANT)

public:
    QDateTime time;
    QString text;
    // From the start time; empty in a start list.
    QString duration;
    bool marked = false;

    bool operator==(const QCTimeOption&) const = default;
};

// A day of the day picker's month grid.
struct QCPickerDay {
    Q_GADGET
    QML_VALUE_TYPE(qcPickerDay)
    Q_PROPERTY(QDateTime day MEMBER day CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool inMonth MEMBER inMonth CONSTANT)
    Q_PROPERTY(bool chosen MEMBER chosen CONSTANT)
    Q_PROPERTY(bool today MEMBER today CONSTANT)

public:
    QDateTime day;
    QString number;
    QString label;
    bool inMonth = false;
    bool chosen = false;
    bool today = false;

    bool operator==(const QCPickerDay&) const = default;
};

// A shortcut of the day picker ("Today", "Tomorrow", "Next week").
struct QCDayShortcut {
    Q_GADGET
    QML_VALUE_TYPE(qcDayShortcut)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QDateTime day MEMBER day CONSTANT)
    Q_PROPERTY(bool on MEMBER on CONSTANT)

public:
    QString title;
    QDateTime day;
    bool on = false;

    bool operator==(const QCDayShortcut&) const = default;
};

class QCViews : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(QC)
    QML_SINGLETON
    // What the slot preview is titled: what the card has typed, else "New event" or "New task".
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY previewTitleChanged)
    // A new title of the slot preview fades in along it.
    Q_PROPERTY(kit::MotionCurve titleFade READ titleFade CONSTANT)
    // The open quick-create prompt's session: a new one makes a fresh card.
    Q_PROPERTY(QString session READ session NOTIFY sessionChanged)

public:
    explicit QCViews(AppStore* store, QObject* parent = nullptr);
    static QCViews* create(QQmlEngine* engine, QJSEngine* script);

    Q_INVOKABLE QString range(const QDateTime& start, const QDateTime& end) const;
    Q_INVOKABLE QString dayFormat(const QDateTime& day) const;
    Q_INVOKABLE QString whenFieldName(const QString& field, const QDateTime& start, const QDateTime& end) const;
    Q_INVOKABLE QString freeLabel(const QDateTime& time, const QDateTime& relativeTo) const;
    Q_INVOKABLE double popoverX(double fieldLeft, double fieldWidth, double popoverWidth, double areaWidth,
                                double inset) const;

    // A time list's rows, qcTimeOption each; `after` undefined for a start list.
    Q_INVOKABLE QVariantList timeRows(const QDateTime& day, const QDateTime& selected, const QVariant& after) const;
    // Its width: wider when a row names the zone.
    Q_INVOKABLE double timeListWidth(const QDateTime& day, const QDateTime& selected, const QVariant& after) const;

    // The day picker: its 42 days (qcPickerDay), its shortcuts (qcDayShortcut),
    // one-letter weekday names from the first weekday,
    // the month title, and the month `step` months away.
    Q_INVOKABLE QVariantList pickerDays(const QDateTime& month, const QDateTime& selected,
                                        const QDateTime& today) const;
    Q_INVOKABLE QVariantList shortcuts(const QDateTime& today, const QDateTime& selected) const;
    Q_INVOKABLE QStringList weekdayLetters() const;
    Q_INVOKABLE QString monthTitle(const QDateTime& month) const;
    Q_INVOKABLE QDateTime startOfMonth(const QDateTime& t) const;
    Q_INVOKABLE QDateTime monthStep(const QDateTime& month, int step) const;

    QString previewTitle() const;
    QString session() const;
    kit::MotionCurve titleFade() const;
    Q_INVOKABLE double previewHeight(double durationMinutes, double hourHeight) const;
    // Stretches the open prompt to what a drag of dy points from `base` minutes
    // gives: one "alignment" haptic and a write when that differs from its length.
    Q_INVOKABLE void stretchPrompt(int base, double dy, double hourHeight, const QDateTime& start,
                                   const QDateTime& day);

signals:
    void previewTitleChanged();
    void sessionChanged();

private:
    QPointer<AppStore> m_store;
};
