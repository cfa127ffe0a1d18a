#pragma once

#include "Support/Calendar.h"

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

#include <ctime>

// Sets the process time zone (TZ) for the life of the scope and restores it
// after, telling the calendar each time as the desktop would.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const QByteArray& zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
        Calendar::systemZoneChanged();
    }
    ~TimeZoneScope() {
        if (m_had) qputenv("TZ", m_old);
        else qunsetenv("TZ");
        tzset();
        Calendar::systemZoneChanged();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

// Sets the default locale for the life of the scope and restores it after.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_old); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_old;
};
