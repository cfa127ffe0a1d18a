#pragma once
// The writable calendars a composer's menu offers, by account: the sheet's and
// quick create's menus list the same rows.

#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// A writable calendar of a composer's menu.
struct CalendarChoice {
    Q_GADGET
    QML_VALUE_TYPE(calendarChoice)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(QString color MEMBER color CONSTANT)

public:
    QString key;
    QString summary;
    QString color;

    bool operator==(const CalendarChoice&) const = default;
};

// The writable calendars of one account.
struct CalendarChoiceGroup {
    Q_GADGET
    QML_VALUE_TYPE(calendarChoiceGroup)
    Q_PROPERTY(QString account MEMBER account CONSTANT)
    Q_PROPERTY(QVariantList calendars MEMBER calendars CONSTANT)

public:
    // Empty where the menu shows no account heading.
    QString account;
    // calendarChoice each.
    QVariantList calendars;

    bool operator==(const CalendarChoiceGroup&) const = default;
};
