/*
 * Holds the user's settings as a plain value that C++ changes field by field and QML can only
 * read. The initialisers double as the defaults decode() falls back on. Sets, enums, the optional
 * and the list of days reach QML through the private getters, the other fields directly as
 * members. A new setting needs a field, a property and a line in both decode() and encode(), plus
 * one in takeDeviceLocal() if it belongs to the machine.
 */
#pragma once

#include "Models/AllDayRowMode.h"
#include "Models/Appearance.h"
#include "Models/JsonCodec.h"
#include "Models/QmlValue.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// Every user setting in one record. Minutes of the day count from local
// midnight (0 = 00:00, 1440 = 24:00). Every key may be missing when read.
struct AppSettings {
    // A gadget has properties without being a QObject, so the record can be copied and compared,
    // but it has no change signals. Hence CONSTANT throughout: QML sees a changed setting only
    // when whoever holds the record hands out a new copy.
    Q_GADGET
    QML_VALUE_TYPE(appSettings)
    Q_PROPERTY(QStringList disabledCalendarKeys READ qmlDisabledCalendarKeys CONSTANT)
    Q_PROPERTY(bool linearOnlyAssignedToMe MEMBER linearOnlyAssignedToMe CONSTANT)
    Q_PROPERTY(double hourHeight MEMBER hourHeight CONSTANT)
    Q_PROPERTY(double eventTextScale MEMBER eventTextScale CONSTANT)
    Q_PROPERTY(qint64 defaultTaskDuration MEMBER defaultTaskDuration CONSTANT)
    Q_PROPERTY(bool showDeclinedEvents MEMBER showDeclinedEvents CONSTANT)
    Q_PROPERTY(QStringList keptDeclinedEventIDs READ qmlKeptDeclinedEventIDs CONSTANT)
    Q_PROPERTY(bool weekStartsOnMonday MEMBER weekStartsOnMonday CONSTANT)
    Q_PROPERTY(bool menuBarShowsNextMeeting MEMBER menuBarShowsNextMeeting CONSTANT)
    Q_PROPERTY(qint64 refreshIntervalMinutes MEMBER refreshIntervalMinutes CONSTANT)
    Q_PROPERTY(bool hideWeekends MEMBER hideWeekends CONSTANT)
    Q_PROPERTY(bool notifyNewLinearTasks MEMBER notifyNewLinearTasks CONSTANT)
    Q_PROPERTY(bool notifyNewSlackTasks MEMBER notifyNewSlackTasks CONSTANT)
    Q_PROPERTY(bool notifyNewGitHubTasks MEMBER notifyNewGitHubTasks CONSTANT)
    Q_PROPERTY(bool notifyInvites MEMBER notifyInvites CONSTANT)
    Q_PROPERTY(bool remindUnansweredInvites MEMBER remindUnansweredInvites CONSTANT)
    Q_PROPERTY(bool notifyEventStarts MEMBER notifyEventStarts CONSTANT)
    Q_PROPERTY(bool morningBriefEnabled MEMBER morningBriefEnabled CONSTANT)
    Q_PROPERTY(qint64 morningBriefMinutes MEMBER morningBriefMinutes CONSTANT)
    Q_PROPERTY(bool eodSummaryEnabled MEMBER eodSummaryEnabled CONSTANT)
    Q_PROPERTY(qint64 eodSummaryMinutes MEMBER eodSummaryMinutes CONSTANT)
    Q_PROPERTY(bool didSkipCalendarConnect MEMBER didSkipCalendarConnect CONSTANT)
    Q_PROPERTY(QStringList expandedCalendarAccounts READ qmlExpandedCalendarAccounts CONSTANT)
    Q_PROPERTY(bool miniMonthCollapsed MEMBER miniMonthCollapsed CONSTANT)
    Q_PROPERTY(QStringList collapsedSidebarAccounts READ qmlCollapsedSidebarAccounts CONSTANT)
    Q_PROPERTY(bool taskPanelOpen MEMBER taskPanelOpen CONSTANT)
    Q_PROPERTY(bool sidebarHidden MEMBER sidebarHidden CONSTANT)
    Q_PROPERTY(AllDayMode::Mode allDayRow READ qmlAllDayRow CONSTANT)
    // "system", "light" or "dark".
    Q_PROPERTY(Appearances::Choice appearance READ qmlAppearance CONSTANT)
    Q_PROPERTY(bool blockCalendarForTasks MEMBER blockCalendarForTasks CONSTANT)
    Q_PROPERTY(QVariant taskBlockCalendarKey READ qmlTaskBlockCalendarKey CONSTANT)
    Q_PROPERTY(QString plenwickAcceptOptions MEMBER plenwickAcceptOptions CONSTANT)
    Q_PROPERTY(qint64 workStartMinutes MEMBER workStartMinutes CONSTANT)
    Q_PROPERTY(qint64 workEndMinutes MEMBER workEndMinutes CONSTANT)
    Q_PROPERTY(QVariantList workDays READ qmlWorkDays CONSTANT)

public:
    // Lists what is hidden, not what is shown, so a calendar that is in no record yet starts out
    // visible.
    QSet<QString> disabledCalendarKeys;  // hidden calendars, by calendar key
    bool linearOnlyAssignedToMe = true;
    // At 56 a whole day is 24 × 56 = 1344 points high and a task of the default 30 minutes takes
    // 28.
    double hourHeight = 56;           // points per hour in the time grid
    double eventTextScale = 1.0;      // the store keeps it within 0.8 to 1.6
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
    // 480 / 60 = 8, so 08:00; the end-of-day summary's 1020 is 17:00.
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
    // No value is distinct from an empty text, so test for presence before reading it.
    std::optional<QString> taskBlockCalendarKey;
    QString plenwickAcceptOptions = QStringLiteral("both");  // kept as given; the settings page chooses the texts
    // 540 is 09:00 and 1080 below is 18:00. workHours() in the .cpp file repeats both numbers as
    // its fallback, so a new default has to be changed there too.
    qint64 workStartMinutes = 540;
    qint64 workEndMinutes = 1080;
    // The numbers keep their meaning whatever weekStartsOnMonday says.
    QList<qint64> workDays = defaultWorkDays();  // 1 = Sunday … 7 = Saturday

    // Compares field by field. The sets are equal regardless of order, but workDays is a list, so
    // the same days in another order make two records differ.
    bool operator==(const AppSettings&) const = default;

    // Monday to Friday.
    static QList<qint64> defaultWorkDays();

    // When the working day starts and ends on the day holding `on`, as wall-clock
    // times in `calendar`: 09:00 stays 09:00 on a day the clocks change.
    QDateTime workStart(const QDateTime& on, const QTimeZone& calendar = QTimeZone::systemTimeZone()) const;
    // The default zone is looked up anew at each call; pass the same zone here and to workStart()
    // when the two times are used as a pair.
    QDateTime workEnd(const QDateTime& on, const QTimeZone& calendar = QTimeZone::systemTimeZone()) const;

    // Builds a new record rather than filling an existing one, so nothing of the earlier settings
    // survives in it; takeDeviceLocal() carries over what should.
    static AppSettings decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;

    // Copies the fields that belong to this machine rather than the user's
    // account everywhere (the grid's scale, the folded lists, the panels).
    void takeDeviceLocal(const AppSettings& from);

private:
    // QML is given the sets as string lists. Each read of the property converts the set again, so
    // a script that loops over one does better to keep it in a variable first.
    QStringList qmlDisabledCalendarKeys() const { return qmlvalue::list(disabledCalendarKeys); }
    QStringList qmlKeptDeclinedEventIDs() const { return qmlvalue::list(keptDeclinedEventIDs); }
    QStringList qmlExpandedCalendarAccounts() const { return qmlvalue::list(expandedCalendarAccounts); }
    QStringList qmlCollapsedSidebarAccounts() const { return qmlvalue::list(collapsedSidebarAccounts); }
    // The cast holds because AllDayMode takes its numbers from AllDayRowMode; a mode added to one
    // has to be added to the other.
    AllDayMode::Mode qmlAllDayRow() const { return AllDayMode::Mode(allDayRow); }
    // Converted by number, so Appearance and Appearances::Choice must number their values alike.
    Appearances::Choice qmlAppearance() const { return Appearances::Choice(int(appearance)); }
    QVariant qmlTaskBlockCalendarKey() const { return qmlvalue::optional(taskBlockCalendarKey); }
    QVariantList qmlWorkDays() const { return qmlvalue::list(workDays); }
};
