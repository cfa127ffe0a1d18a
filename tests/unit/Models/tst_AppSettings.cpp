/*
 * Checks two sides of the settings record: its JSON form and the work hours it computes. The JSON
 * tests decode missing, null, unknown and wrong entries, then write records out and read them
 * back. The work hours table pairs minutes after midnight and a time zone with the UTC instants
 * expected for start and end, many of them on days when the clocks change.
 */
#include "DecodeChecks.h"
#include "Models/AppSettings.h"

#include <QTest>

namespace tst_AppSettings {
using namespace Qt::StringLiterals;
using decodechecks::decodeFailure;
using Kind = json::DecodeError::Kind;

char* toString(const AppSettings& s) { return decodechecks::describe(s); }

namespace {

// Expected times are written as UTC instants, so they do not lean on the zone arithmetic under
// test.
QDateTime utc(const char* iso) { return json::parseIsoDate(QString::fromLatin1(iso), false); }

// The 35 keys the record can write. A new setting belongs here as well: otherwise the null test
// and the presence test pass it by, and the sizes of 34 and 35 expected below no longer match.
const char* const kKeys[] = {"disabledCalendarKeys",
                             "linearOnlyAssignedToMe",
                             "hourHeight",
                             "eventTextScale",
                             "defaultTaskDuration",
                             "showDeclinedEvents",
                             "keptDeclinedEventIDs",
                             "weekStartsOnMonday",
                             "menuBarShowsNextMeeting",
                             "refreshIntervalMinutes",
                             "hideWeekends",
                             "notifyNewLinearTasks",
                             "notifyNewSlackTasks",
                             "notifyNewGitHubTasks",
                             "notifyInvites",
                             "remindUnansweredInvites",
                             "notifyEventStarts",
                             "morningBriefEnabled",
                             "morningBriefMinutes",
                             "eodSummaryEnabled",
                             "eodSummaryMinutes",
                             "didSkipCalendarConnect",
                             "expandedCalendarAccounts",
                             "miniMonthCollapsed",
                             "collapsedSidebarAccounts",
                             "taskPanelOpen",
                             "sidebarHidden",
                             "allDayRow",
                             "appearance",
                             "blockCalendarForTasks",
                             "taskBlockCalendarKey",
                             "plenwickAcceptOptions",
                             "workStartMinutes",
                             "workEndMinutes",
                             "workDays"};

}  // namespace

class TestAppSettings : public QObject {
    Q_OBJECT

private slots:
    void missingKeysTakeDefaults() {
        const AppSettings defaults;
        QCOMPARE(json::fromBytes<AppSettings>("{}"), defaults);

        // An explicit null has to act like a missing key, so this gives the same record as the
        // empty object.
        QJsonObject allNull;
        for (const char* key : kKeys) allNull.insert(QLatin1StringView(key), QJsonValue::Null);
        QCOMPARE(json::fromJson<AppSettings>(allNull), defaults);

        AppSettings weekends;
        weekends.hideWeekends = false;
        // One key is given and the others take their defaults. The unknown key is passed over,
        // array and all, and is no error.
        QCOMPARE(json::fromBytes<AppSettings>(R"({"hideWeekends":false,"unknownKey":[1,2]})"), weekends);
    }

    // Two kinds are told apart: TypeMismatch when the JSON type is wrong, DataCorrupted when the
    // type fits but the value cannot be used. The path names the place and is empty for the
    // document itself.
    void decodeErrors_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::newRow("not an object") << QByteArray("null") << int(Kind::TypeMismatch) << "";
        QTest::newRow("hourHeight a text")
            << QByteArray(R"({"hourHeight":"56"})") << int(Kind::TypeMismatch) << "hourHeight";
        QTest::newRow("appearance in capitals")
            << QByteArray(R"({"appearance":"Dark"})") << int(Kind::DataCorrupted) << "appearance";
        QTest::newRow("allDayRow unknown")
            << QByteArray(R"({"allDayRow":"none"})") << int(Kind::DataCorrupted) << "allDayRow";
        QTest::newRow("set not an array")
            << QByteArray(R"({"disabledCalendarKeys":"a|b"})") << int(Kind::TypeMismatch) << "disabledCalendarKeys";
        // Positions count from zero: 2 is accepted, and the text after it is element 1.
        QTest::newRow("work day a text") << QByteArray(R"({"workDays":[2,"3"]})") << int(Kind::TypeMismatch)
                                         << "workDays[1]";
        // 5.5 is a number, so the type fits, but the interval must be whole.
        QTest::newRow("interval with a fraction")
            << QByteArray(R"({"refreshIntervalMinutes":5.5})") << int(Kind::DataCorrupted) << "refreshIntervalMinutes";
        QTest::newRow("block calendar a number")
            << QByteArray(R"({"taskBlockCalendarKey":3})") << int(Kind::TypeMismatch) << "taskBlockCalendarKey";
        QTest::newRow("accept options a boolean")
            << QByteArray(R"({"plenwickAcceptOptions":true})") << int(Kind::TypeMismatch) << "plenwickAcceptOptions";
    }
    void decodeErrors() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, path);
        const auto error = decodeFailure<AppSettings>(text);
        // Text that decodes leaves no error to look into, so this check stands before the two
        // dereferences.
        QVERIFY(error);
        QCOMPARE(int(error->kind()), kind);
        QCOMPARE(error->path(), path);
    }

    void defaultRecordWritesEveryKeyButTheAbsentOne() {
        const QJsonObject o = json::toJson(AppSettings()).toObject();
        // 35 keys less taskBlockCalendarKey, which has no value by default and is left out, not
        // written as null.
        QCOMPARE(o.size(), 34);
        for (const char* key : kKeys)
            QCOMPARE(o.contains(QLatin1StringView(key)), qstrcmp(key, "taskBlockCalendarKey") != 0);
        QCOMPARE(o.value("appearance"_L1), QJsonValue(u"system"_s));
        QCOMPARE(o.value("allDayRow"_L1), QJsonValue(u"compact"_s));
        QCOMPARE(o.value("hourHeight"_L1), QJsonValue(56));
        QCOMPARE(o.value("workDays"_L1), QJsonValue(QJsonArray{2, 3, 4, 5, 6}));
        // An empty set is still written, as an empty array.
        QCOMPARE(o.value("disabledCalendarKeys"_L1), QJsonValue(QJsonArray{}));
        QCOMPARE(o.value("plenwickAcceptOptions"_L1), QJsonValue(u"both"_s));
        QCOMPARE(json::fromJson<AppSettings>(o), AppSettings());
    }

    void roundTrip() {
        AppSettings s;
        s.disabledCalendarKeys = {u"a@x.test|primary"_s, u"b@x.test|team"_s};
        s.linearOnlyAssignedToMe = false;
        s.hourHeight = 72.5;
        s.eventTextScale = 1.3;
        s.defaultTaskDuration = 45;
        s.keptDeclinedEventIDs = {u"ev1"_s};
        s.refreshIntervalMinutes = 0;
        s.morningBriefMinutes = 420;
        s.expandedCalendarAccounts = {u"a@x.test"_s};
        s.collapsedSidebarAccounts = {u"b@x.test"_s, u"c@x.test"_s};
        s.allDayRow = AllDayRowMode::hidden;
        s.appearance = Appearance::dark;
        s.blockCalendarForTasks = true;
        s.taskBlockCalendarKey = u"a@x.test|primary"_s;
        s.plenwickAcceptOptions = u"acceptOnly"_s;
        // This and the next value lie outside a day's 0 to 1440. The record stores them as they
        // are; limiting them is left to workStart() and workEnd().
        s.workStartMinutes = -30;
        s.workEndMinutes = 2000;
        // Not in ascending order: the order given has to survive, as the array check below shows.
        s.workDays = {6, 2, 4};
        const QJsonObject o = json::toJson(s).toObject();
        // taskBlockCalendarKey has a value now, so the 35th key appears.
        QCOMPARE(o.size(), 35);
        QCOMPARE(o.value("workDays"_L1), QJsonValue(QJsonArray{6, 2, 4}));
        QCOMPARE(json::fromJson<AppSettings>(o), s);
    }

    // The minutes are wall clock time in the given zone. The rows expect both to be limited to 0
    // to 1440; if the end is then not after the start, 540 and 1080, that is 9:00 to 18:00,
    // replace the pair.
    void workHours_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("on");
        QTest::addColumn<qint64>("startMinutes");
        QTest::addColumn<qint64>("endMinutes");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");

        const QString berlin = u"Europe/Berlin"_s;
        const QDateTime march10 = utc("2026-03-10T11:00:00Z");  // a plain winter day, UTC+1
        // 540 minutes is 9:00 in Berlin, 08:00 UTC; 1080 is 18:00, 17:00 UTC.
        QTest::newRow("9 to 18") << berlin << march10 << qint64(540) << qint64(1080) << utc("2026-03-10T08:00:00Z")
                                 << utc("2026-03-10T17:00:00Z");
        // 1440 is a valid end and means the next midnight, 23:00 UTC on the same date.
        QTest::newRow("whole day") << berlin << march10 << qint64(0) << qint64(1440) << utc("2026-03-09T23:00:00Z")
                                   << utc("2026-03-10T23:00:00Z");
        // Start equals end, so the default hours apply: 10:00 would have been 09:00 UTC, but 08:00
        // is expected.
        QTest::newRow("empty span") << berlin << march10 << qint64(600) << qint64(600) << utc("2026-03-10T08:00:00Z")
                                    << utc("2026-03-10T17:00:00Z");
        QTest::newRow("reversed span") << berlin << march10 << qint64(1200) << qint64(480)
                                       << utc("2026-03-10T08:00:00Z") << utc("2026-03-10T17:00:00Z");
        // As given, −30 to 0 would be a span. Limiting comes first and makes both 0, so the
        // default hours apply.
        QTest::newRow("clamped to empty") << berlin << march10 << qint64(-30) << qint64(0)
                                          << utc("2026-03-10T08:00:00Z") << utc("2026-03-10T17:00:00Z");
        QTest::newRow("start clamped") << berlin << march10 << qint64(-30) << qint64(600) << utc("2026-03-09T23:00:00Z")
                                       << utc("2026-03-10T09:00:00Z");
        // 480 is 8:00, 07:00 UTC; 2000 is cut to 1440, the next midnight.
        QTest::newRow("end clamped") << berlin << march10 << qint64(480) << qint64(2000) << utc("2026-03-10T07:00:00Z")
                                     << utc("2026-03-10T23:00:00Z");

        // Clocks go forward at 02:00 on 2024-03-31 in Berlin: a 23-hour day.
        const QDateTime springDay = utc("2024-03-31T10:00:00Z");
        // Berlin is at UTC+2 by 9:00, so the start is 07:00 UTC. Adding 540 minutes to midnight,
        // 23:00 UTC, would give 08:00, an hour late.
        QTest::newRow("spring forward: wall clock kept") << berlin << springDay << qint64(540) << qint64(1080)
                                                         << utc("2024-03-31T07:00:00Z") << utc("2024-03-31T16:00:00Z");
        // The end is the next date's midnight, 23 hours on; adding 24 hours to the start would
        // overshoot.
        QTest::newRow("spring forward: whole day") << berlin << springDay << qint64(0) << qint64(1440)
                                                   << utc("2024-03-30T23:00:00Z") << utc("2024-03-31T22:00:00Z");
        // 150 minutes is 2:30, which the clocks jump over on their way from 2:00 to 3:00. The
        // start becomes the moment of the jump, 01:00 UTC.
        QTest::newRow("spring forward: skipped time is the change itself")
            << berlin << springDay << qint64(150) << qint64(1080) << utc("2024-03-31T01:00:00Z")
            << utc("2024-03-31T16:00:00Z");
        // 23:30 UTC on the 30th is already 00:30 on the 31st in Berlin, so the hours are those of
        // the 31st.
        QTest::newRow("day taken in the zone, not in UTC")
            << berlin << utc("2024-03-30T23:30:00Z") << qint64(540) << qint64(1080) << utc("2024-03-31T07:00:00Z")
            << utc("2024-03-31T16:00:00Z");
        // Clocks go back at 03:00 on 2024-10-27 in Berlin: 02:30 comes twice.
        QTest::newRow("fall back: first showing of a repeated time")
            << berlin << utc("2024-10-27T10:00:00Z") << qint64(150) << qint64(1080) << utc("2024-10-27T00:30:00Z")
            << utc("2024-10-27T17:00:00Z");

        const QString newYork = u"America/New_York"_s;
        QTest::newRow("New York fall back") << newYork << utc("2024-11-03T15:00:00Z") << qint64(540) << qint64(1080)
                                            << utc("2024-11-03T14:00:00Z") << utc("2024-11-03T23:00:00Z");
        // The day starts at UTC−4, 04:00 UTC, and the next one at UTC−5, 05:00 UTC, which makes 25
        // hours.
        QTest::newRow("New York fall back: 25-hour day")
            << newYork << utc("2024-11-03T15:00:00Z") << qint64(0) << qint64(1440) << utc("2024-11-03T04:00:00Z")
            << utc("2024-11-04T05:00:00Z");
        QTest::newRow("New York spring forward")
            << newYork << utc("2024-03-10T15:00:00Z") << qint64(540) << qint64(1080) << utc("2024-03-10T13:00:00Z")
            << utc("2024-03-10T22:00:00Z");

        // São Paulo moved its clocks at midnight (2018-11-04 began at 01:00).
        const QString saoPaulo = u"America/Sao_Paulo"_s;
        // Minute 0 becomes 1:00, the first time this day has: 03:00 UTC at UTC−2. 540 is still
        // 9:00 on the clock, 11:00 UTC, though just eight hours after the start.
        QTest::newRow("day without a midnight") << saoPaulo << utc("2018-11-04T15:00:00Z") << qint64(0) << qint64(540)
                                                << utc("2018-11-04T03:00:00Z") << utc("2018-11-04T11:00:00Z");
        // Here 1440 points at the missing midnight, so the end is the change itself, 03:00 UTC, 24
        // hours after the start.
        QTest::newRow("next midnight that does not exist")
            << saoPaulo << utc("2018-11-03T15:00:00Z") << qint64(0) << qint64(1440) << utc("2018-11-03T03:00:00Z")
            << utc("2018-11-04T03:00:00Z");
    }
    void workHours() {
        QFETCH(QString, zone);
        QFETCH(QDateTime, on);
        QFETCH(qint64, startMinutes);
        QFETCH(qint64, endMinutes);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        const QTimeZone tz(zone.toLatin1());
        // A zone the system does not know stops the row here, instead of showing up as wrong
        // times.
        QVERIFY(tz.isValid());
        AppSettings s;
        // Both values are set before either call, since the fallback for an empty span depends on
        // the two together.
        s.workStartMinutes = startMinutes;
        s.workEndMinutes = endMinutes;
        QCOMPARE(s.workStart(on, tz), start);
        QCOMPARE(s.workEnd(on, tz), end);
    }
};

// These tests open no window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestAppSettings)
}  // namespace tst_AppSettings
#include "tst_AppSettings.moc"
