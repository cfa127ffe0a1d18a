#pragma once

#include "Models/AllDayRowMode.h"
#include "Models/Appearance.h"
#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

// Every user setting in one record. Minutes of the day count from local
// midnight (0 = 00:00, 1440 = 24:00). Every key may be missing when read.
struct AppSettings {
    QSet<QString> disabledCalendarKeys;  // hidden calendars, by calendar key
    bool linearOnlyAssignedToMe = true;
    double hourHeight = 56;      // points per hour in the time grid
    double eventTextScale = 1.0;  // the store keeps it within 0.8 to 1.6
    qint64 defaultTaskDuration = 30;  // minutes
    bool showDeclinedEvents = false;
    QSet<QString> keptDeclinedEventIDs;
    bool weekStartsOnMonday = false;
    bool menuBarShowsNextMeeting = true;
    qint64 refreshIntervalMinutes = 5;
    bool hideWeekends = true;
    bool notifyNewLinearTasks = true;
    bool notifyNewSlackTasks = false;
    bool notifyNewGitHubTasks = true;
    bool notifyInvites = true;
    bool remindUnansweredInvites = true;
    bool notifyEventStarts = true;
    bool morningBriefEnabled = true;
    qint64 morningBriefMinutes = 480;
    bool eodSummaryEnabled = true;
    qint64 eodSummaryMinutes = 1020;
    bool didSkipCalendarConnect = false;
    QSet<QString> expandedCalendarAccounts;
    bool miniMonthCollapsed = false;
    QSet<QString> collapsedSidebarAccounts;
    bool taskPanelOpen = true;
    bool sidebarHidden = false;
    AllDayRowMode allDayRow = AllDayRowMode::compact;
    Appearance appearance = Appearance::system;
    bool blockCalendarForTasks = false;
    std::optional<QString> taskBlockCalendarKey;
    QString plenwickAcceptOptions = QStringLiteral("both");  // kept as given; the settings page chooses the texts
    qint64 workStartMinutes = 540;
    qint64 workEndMinutes = 1080;
    QList<qint64> workDays = defaultWorkDays();  // 1 = Sunday … 7 = Saturday

    bool operator==(const AppSettings&) const = default;

    // Monday to Friday.
    static QList<qint64> defaultWorkDays();

    // When the working day starts and ends on the day holding `on`, as wall-clock
    // times in `calendar`: 09:00 stays 09:00 on a day the clocks change.
    QDateTime workStart(const QDateTime& on, const QTimeZone& calendar = QTimeZone::systemTimeZone()) const;
    QDateTime workEnd(const QDateTime& on, const QTimeZone& calendar = QTimeZone::systemTimeZone()) const;

    static AppSettings decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};
