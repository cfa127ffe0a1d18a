// The undo recipes' JSON as the assistant store keeps it (dates as seconds
// since 2001): every case written and read back equal, optional fields left
// out rather than written as null, and the objects that must not read.

#include "Models/PlenwickInverse.h"

#include "DecodeChecks.h"

#include <QTest>

namespace tst_PlenwickInverse {
using namespace Qt::StringLiterals;

namespace {

// Each read and write in this test passes this form, so the dates in the rows below are plain
// numbers of seconds: kDayTwo is one day after the start of 2001 and stands as 86400.
constexpr auto kDates = json::DateForm::ReferenceSeconds;
// The rows spell this id in capitals because the bytes are compared exactly, while QUuid's own
// toString gives small letters. The writer therefore has to produce the capitals itself.
const QUuid kTask = QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
// 2001-01-02 00:00:00 UTC.
const QDateTime kDayTwo = QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC);
// 86400 + 5400 + 0.25 gives the 91800.25 seen in the rows. A quarter of a second has an exact
// binary form, so the number can be compared as text without rounding noise, and it shows that
// milliseconds survive.
const QDateTime kLater = kDayTwo.addSecs(5400).addMSecs(250);

// Builds the same value on each call, which lets the test compare what it read against a second
// call instead of keeping a copy. Anything random or taken from the clock in here would break that
// comparison.
TaskItem sampleTask() {
    TaskItem t;
    t.id = kTask;
    t.title = u"Write the report"_s;
    t.notes = u"Two pages"_s;
    t.createdAt = kDayTwo;
    t.updatedAt = kLater;
    t.dueDate = kLater;
    t.scheduledStart = kDayTwo;
    t.durationMinutes = 45;
    t.blockOnCalendar = false;
    t.work = u"github:42"_s;
    return t;
}

}  // namespace

// Qt Test runs each slot here as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. The class is declared in a .cpp file,
// so its Q_OBJECT code comes from the .moc included at the end.
class TestPlenwickInverse : public QObject {
    Q_OBJECT

private slots:
    // Each case as the store writes it, and read back equal.
    void roundTrip_data() {
        using I = PlenwickInverse;
        // QFETCH looks columns up by these names, so they must match the variable names in
        // roundTrip, and the values of each row must follow in the order of the columns.
        QTest::addColumn<PlenwickInverse>("recipe");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("deleteEvent") << I(I::DeleteEvent{u"a|c|e1"_s})
                                     << QByteArray(R"({"deleteEvent":{"key":"a|c|e1"}})");
        // The initializer gives key, start, end, but the text has end, key, start: the expected
        // JSON lists its keys alphabetically, whatever the order of the struct's fields.
        QTest::newRow("moveEvent") << I(I::MoveEvent{u"k"_s, kDayTwo, kLater})
                                   << QByteArray(R"({"moveEvent":{"end":91800.25,"key":"k","start":86400}})");
        QTest::newRow("restoreSchedule without a start")
            << I(I::RestoreSchedule{kTask, std::nullopt, 30})
            << QByteArray(R"({"restoreSchedule":{"duration":30,"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("restoreSchedule with a start")
            << I(I::RestoreSchedule{kTask, kDayTwo, 30})
            << QByteArray(
                   R"({"restoreSchedule":{"duration":30,"start":86400,"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("restoreWork without block settings")
            << I(I::RestoreWork{kTask, std::nullopt, 25, std::nullopt, std::nullopt})
            << QByteArray(R"({"restoreWork":{"duration":25,"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        // A false blockOnCalendar is a value and is written, whereas the row above holds nullopt
        // there and has no such key. Treating false as absent would lose that difference when the
        // recipe is read back.
        QTest::newRow("restoreWork with every field")
            << I(I::RestoreWork{kTask, kDayTwo, 25, false, u"a|c"_s})
            << QByteArray(
                   R"({"restoreWork":{"blockCalendarChoice":"a|c","blockOnCalendar":false,"duration":25,"start":86400,"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("deleteTask") << I(I::DeleteTask{kTask})
                                    << QByteArray(
                                           R"({"deleteTask":{"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("toggleComplete")
            << I(I::ToggleComplete{kTask})
            << QByteArray(R"({"toggleComplete":{"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("toggleComplete with the Linear state before")
            << I(I::ToggleComplete{kTask, u"In Progress"_s})
            << QByteArray(
                   R"({"toggleComplete":{"linearState":"In Progress","taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("restoreTask") << I(I::RestoreTask{kTask})
                                     << QByteArray(
                                            R"({"restoreTask":{"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("respond") << I(I::Respond{u"k"_s, u"tentative"_s})
                                 << QByteArray(R"({"respond":{"key":"k","status":"tentative"}})");
        QTest::newRow("reopenLinear without a task")
            << I(I::ReopenLinear{u"iss_1"_s, std::nullopt}) << QByteArray(R"({"reopenLinear":{"issueId":"iss_1"}})");
        QTest::newRow("reopenLinear with its task")
            << I(I::ReopenLinear{u"iss_1"_s, kTask})
            << QByteArray(R"({"reopenLinear":{"issueId":"iss_1","taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("reopenLinear with the state before")
            << I(I::ReopenLinear{u"iss_1"_s, kTask, u"In Progress"_s})
            << QByteArray(
                   R"({"reopenLinear":{"issueId":"iss_1","stateName":"In Progress","taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})");
        QTest::newRow("trashLinear") << I(I::TrashLinear{u"iss_1"_s, u"org|user"_s})
                                     << QByteArray(R"({"trashLinear":{"connectionID":"org|user","issueId":"iss_1"}})");
        // The empty location is written as an empty text. Leaving out empty texts the way absent
        // optionals are left out would fail this row.
        QTest::newRow("restoreEvent")
            << I(I::RestoreEvent{u"k"_s, u"Sync"_s, u""_s, u"Agenda"_s, kDayTwo, kLater})
            << QByteArray(
                   R"({"restoreEvent":{"end":91800.25,"key":"k","location":"","notes":"Agenda","start":86400,"title":"Sync"}})");
        QTest::newRow("recreateEvent without place or notes")
            << I(I::RecreateEvent{u"Sync"_s, kDayTwo, kLater, u"a@x.example"_s, u"primary"_s, std::nullopt,
                                  std::nullopt})
            << QByteArray(
                   R"({"recreateEvent":{"accountEmail":"a@x.example","calendarId":"primary","end":91800.25,"start":86400,"title":"Sync"}})");
        // Place and notes are optional here, so three states matter: nullopt drops the key, as in
        // the row above, while the empty notes in this row keep their key with an empty text.
        QTest::newRow("recreateEvent with both")
            << I(I::RecreateEvent{u"Sync"_s, kDayTwo, kLater, u"a@x.example"_s, u"primary"_s, u"Room 4"_s, u""_s})
            << QByteArray(
                   R"({"recreateEvent":{"accountEmail":"a@x.example","calendarId":"primary","end":91800.25,"location":"Room 4","notes":"","start":86400,"title":"Sync"}})");
        QTest::newRow("deleteScheduledSlack of an older version")
            << I(I::DeleteScheduledSlack{u"T1"_s, u"C1"_s, u"Q1"_s, std::nullopt})
            << QByteArray(R"({"deleteScheduledSlack":{"channel":"C1","scheduledMessageId":"Q1","teamId":"T1"}})");
        QTest::newRow("deleteScheduledSlack with its connection")
            << I(I::DeleteScheduledSlack{u"T1"_s, u"C1"_s, u"Q1"_s, u"T1|U2"_s})
            << QByteArray(
                   R"({"deleteScheduledSlack":{"channel":"C1","connectionID":"T1|U2","scheduledMessageId":"Q1","teamId":"T1"}})");
        // A default-constructed recipe is the none case. It still writes an object under its name,
        // so the outer object has one key like the other cases.
        QTest::newRow("none") << I() << QByteArray(R"({"none":{}})");
    }
    void roundTrip() {
        QFETCH(PlenwickInverse, recipe);
        QFETCH(QByteArray, json);
        // Compares whole texts, so key order, number form and the letter case of ids all count. A
        // change in any of these fails here even if the result still reads back equal.
        QCOMPARE(json::toBytes(recipe, kDates, true), json);
        QVERIFY(json::fromBytes<PlenwickInverse>(json, kDates) == recipe);
        // Equal recipes must hash equally, or a hashed container could miss one that was read back
        // from JSON. The parsed copy is hashed here rather than the original, so a field that
        // changes its inner form on the way would show.
        QCOMPARE(qHash(json::fromBytes<PlenwickInverse>(json, kDates)), qHash(recipe));
    }

    // The whole task goes under "_0", its dates in the recipe's own form, and comes back field by field.
    void taskFieldsKeepTheWholeTask() {
        const PlenwickInverse recipe = PlenwickInverse::RestoreTaskFields{sampleTask()};
        const QByteArray bytes = json::toBytes(recipe, kDates);
        QVERIFY(bytes.startsWith(R"({"restoreTaskFields":{"_0":{)"));
        // The task's dates must follow the form given for the recipe: kDayTwo comes out as the
        // number 86400 inside the nested object too, not as a date text.
        QVERIFY(bytes.contains(R"("createdAt":86400)"));
        const PlenwickInverse back = json::fromBytes<PlenwickInverse>(bytes, kDates);
        QCOMPARE(back.as<PlenwickInverse::RestoreTaskFields>()->task, sampleTask());
    }

    // These texts are only read, since writing the recipes would not give the same bytes back. The
    // columns stand the other way round from roundTrip_data, with the JSON first.
    void readingTolerances_data() {
        using I = PlenwickInverse;
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<PlenwickInverse>("recipe");
        QTest::newRow("a null optional is absent")
            << QByteArray(
                   R"({"restoreSchedule":{"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF","duration":30,"start":null}})")
            << I(I::RestoreSchedule{kTask, std::nullopt, 30});
        // The unknown member "later" does not count towards the one case expected, so the object
        // still reads as deleteTask. The id is in small letters here and must give the same kTask.
        QTest::newRow("a member naming no case beside one that does")
            << QByteArray(R"({"deleteTask":{"taskID":"6f9619ff-8b86-d011-b42d-00c04fc964ff"},"later":1})")
            << I(I::DeleteTask{kTask});
        QTest::newRow("fields the case does not have")
            << QByteArray(R"({"deleteEvent":{"key":"k","start":3}})") << I(I::DeleteEvent{u"k"_s});
        QTest::newRow("none ignores what it holds") << QByteArray(R"({"none":{"key":"k"}})") << I();
    }
    void readingTolerances() {
        QFETCH(QByteArray, json);
        QFETCH(PlenwickInverse, recipe);
        QVERIFY(json::fromBytes<PlenwickInverse>(json, kDates) == recipe);
    }

    // An empty description means that the row asks only for a failure and leaves the wording open.
    // The other rows fix the whole text, including the path to the field at fault.
    void failures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("description");
        // One message covers none and too many, because the count is of known case names: an
        // unknown name alone counts as zero, two known ones as two. The comparison respects letter
        // case, so "DeleteEvent" also counts as zero.
        const QString keys = u"Invalid number of keys found, expected one."_s;
        QTest::newRow("no case") << QByteArray(R"({})") << keys;
        QTest::newRow("a case this version lacks") << QByteArray(R"({"archiveEvent":{"key":"k"}})") << keys;
        QTest::newRow("two cases")
            << QByteArray(
                   R"({"deleteTask":{"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"},"restoreTask":{"taskID":"6F9619FF-8B86-D011-B42D-00C04FC964FF"}})")
            << keys;
        QTest::newRow("letter case counts") << QByteArray(R"({"DeleteEvent":{"key":"k"}})") << keys;
        QTest::newRow("a required field missing")
            << QByteArray(R"({"deleteTask":{}})") << u"deleteTask.taskID: No value for required key"_s;
        // A null is refused where a field is required, with a message other than the one for a
        // missing key. For an optional field the same null reads as absent, as
        // readingTolerances_data shows.
        QTest::newRow("a required field null") << QByteArray(R"({"moveEvent":{"key":"k","start":null,"end":1}})")
                                               << u"moveEvent.start: Required value is null"_s;
        QTest::newRow("a task id that is no UUID") << QByteArray(R"({"deleteTask":{"taskID":"task-1"}})") << QString();
        // The none case ignores the members of its object, yet the value must still be an object,
        // so true fails.
        QTest::newRow("a case that is no object") << QByteArray(R"({"none":true})") << QString();
        QTest::newRow("a date as text") << QByteArray(
                                               R"({"moveEvent":{"key":"k","start":"2001-01-02T00:00:00Z","end":1}})")
                                        << QString();
        QTest::newRow("a whole task that does not read")
            << QByteArray(R"({"restoreTaskFields":{"_0":[]}})") << QString();
    }
    void failures() {
        QFETCH(QByteArray, json);
        QFETCH(QString, description);
        const std::optional<json::DecodeError> failure = decodechecks::decodeFailure<PlenwickInverse>(json, kDates);
        // QVERIFY leaves the function when there is no failure, so the dereference below is
        // reached only with an error in hand.
        QVERIFY(failure);
        if (!description.isEmpty()) QCOMPARE(failure->description(), description);
    }

    // The map the store keeps fails whole when one recipe does not read.
    void oneBadRecipeFailsTheMap() {
        const QByteArray map = R"({"a1":{"none":{}},"a2":{"deleteTask":{}}})";
        using Recipes = QMap<QString, PlenwickInverse>;
        QVERIFY(decodechecks::decodeFailure<Recipes>(map, kDates));
        // The good entry reads when it stands alone, which shows that the failure above comes from
        // "a2", whose deleteTask has no taskID, and not from the map form itself.
        QCOMPARE(json::fromBytes<Recipes>(R"({"a1":{"none":{}}})", kDates).size(), 1);
    }

    void equalityLooksAtCaseAndEveryField() {
        using I = PlenwickInverse;
        // Both sides hold the same id and nothing else, so only the case can tell them apart.
        // Comparing just the fields would make deleting a task equal to restoring it.
        QVERIFY(I(I::DeleteTask{kTask}) != I(I::RestoreTask{kTask}));
        QVERIFY(I(I::DeleteTask{kTask}) != I(I::ToggleComplete{kTask}));
        // An absent setting and a plain false must differ in comparison as they do in the JSON.
        // The pair below differs by a single millisecond, so dates may not be compared in whole
        // seconds.
        QVERIFY(I(I::RestoreWork{kTask, std::nullopt, 5, std::nullopt, std::nullopt}) !=
                I(I::RestoreWork{kTask, std::nullopt, 5, false, std::nullopt}));
        QVERIFY(I(I::MoveEvent{u"k"_s, kDayTwo, kLater}) != I(I::MoveEvent{u"k"_s, kDayTwo, kLater.addMSecs(1)}));
    }
};

QTEST_GUILESS_MAIN(TestPlenwickInverse)
}  // namespace tst_PlenwickInverse
#include "tst_PlenwickInverse.moc"
