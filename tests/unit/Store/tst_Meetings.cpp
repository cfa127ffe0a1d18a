// Around the user's meetings: running late (the window, the recipients and
// the mail), follow-ups of meetings that just ended, a task that fits a free
// gap, and the people offered as guests.

#include "WritesWorld.h"

#include "AsyncTest.h"
#include "Store/AppStore.h"
#include "Store/Ports/AssistantTurns.h"
#include "Store/Ports/PeopleDirectory.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/Fmt.h"
#include "Support/SafeLinks.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_Meetings {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace writes;

namespace {

// Records turns instead of sending them. A test sets the two flags to steer what the store sees,
// then reads `sent`, where one string carries all three arguments of a call.
class Assistant final : public ports::AssistantTurns {
public:
    bool available = true;
    bool sending = false;
    QStringList sent;
    bool isAvailable() const override { return available; }
    bool isSending() const override { return sending; }
    void send(const QString& message, const std::optional<QString>& about, bool autoSent) override {
        // A missing id becomes "-", and " auto" is added only for an automatic turn: send("Hi",
        // nullopt, true) records "Hi | - auto". An expected string that ends right after the id
        // therefore also pins autoSent to false.
        sent << message + u" | "_s + about.value_or(u"-"_s) + (autoSent ? u" auto"_s : QString());
    }
};

// Answers from two separate sources: entries keyed by address, read synchronously, and a directory
// list returned by a coroutine. The directory ignores its argument, so the same list comes back
// whichever account is asked for.
class People final : public ports::PeopleDirectory {
public:
    QHash<QString, Entry> entries;
    QList<GuestPick> directory;
    // Unset means there is no version to compare, and then a changed entry has to show at the next
    // question. A test that changes entries under a set version must move this number to have them
    // noticed.
    std::optional<qint64> version;
    // Mutable because avatarEntries() is const. It lets a test tell a kept answer from a fresh
    // walk, which the returned list alone could not prove.
    mutable int reads = 0;
    QHash<QString, Entry> avatarEntries() const override {
        ++reads;
        return entries;
    }
    std::optional<qint64> entriesVersion() const override { return version; }
    QCoro::Task<QList<GuestPick>> directoryPeople(QString) override { co_return directory; }
};

// Keeps a missing name apart from an empty one. knownPeople() depends on the difference: no name
// is filled from the people entries, an empty one is not.
Attendee named(const QString& email, std::optional<QString> name) {
    Attendee a = person(email);
    a.name = std::move(name);
    return a;
}

GuestPick pick(const QString& email, std::optional<QString> name = std::nullopt,
               std::optional<QUrl> photo = std::nullopt) {
    GuestPick p;
    p.email = email;
    p.name = std::move(name);
    p.photoURL = std::move(photo);
    return p;
}

QStringList describe(const QList<GuestPick>& picks) {
    QStringList out;
    for (const GuestPick& p : picks)
        out << p.email + u' ' + p.name.value_or(u"-"_s) + u' ' + (p.photoURL ? p.photoURL->toString() : u"-"_s);
    return out;
}

// Without a start the task is unscheduled, which taskThatFits() ranks below one whose start has
// passed. The order within a list is not set here; the test assigns it from the position.
TaskItem inboxTask(const QString& title, int minutes, std::optional<QDateTime> start = std::nullopt) {
    TaskItem t = TaskItem::created(kNow.addDays(-1));
    t.title = title;
    t.durationMinutes = minutes;
    t.scheduledStart = start;
    return t;
}

}  // namespace

// Each test runs against its own world, built in init() on top of the two fakes and a link opener
// that only records. Tests change the fakes directly and then ask the store's events part.
class TestMeetings : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    // Both fakes are handed to the world by address, so they have to outlive it. They are declared
    // before m_world, and cleanup() drops the world explicitly as well.
    Assistant m_assistant;
    People m_people;
    QList<QUrl> m_opened;
    std::unique_ptr<World> m_world;
    World& w() { return *m_world; }

private slots:
    // The zone comes first, so the world is built under UTC and not under the machine's own zone.
    // The fakes are reset by assignment, which clears what the last test left while their
    // addresses stay the same.
    void init() {
        m_zone.emplace("UTC");
        m_assistant = Assistant();
        m_people = People();
        m_opened.clear();
        m_world = std::make_unique<World>([this](StorePorts& ports) {
            ports.assistantTurns = &m_assistant;
            ports.people = &m_people;
            // Reports success for every URL. A false from the store's openers in these tests
            // therefore comes from the store's own decision, not from the port.
            ports.openLink = [this](const QUrl& url) {
                m_opened << url;
                return true;
            };
        });
    }
    // The world goes first, while the zone it was built in is still in force.
    void cleanup() {
        m_world.reset();
        m_zone.reset();
    }

    // ---- running late -------------------------------------------------------------------------------

    void runningLateWindow_data() {
        // Seconds from now to the start, negative once the meeting has begun. The rows pin both
        // edges: 300 s before the start is still inside, 900 s after it is already outside.
        QTest::addColumn<qint64>("startsIn");
        QTest::addColumn<qint64>("lasts");
        QTest::addColumn<bool>("can");
        QTest::newRow("300 s before") << qint64(300) << qint64(1800) << true;
        QTest::newRow("301 s before") << qint64(301) << qint64(1800) << false;
        QTest::newRow("started 899 s ago") << qint64(-899) << qint64(1800) << true;
        QTest::newRow("started 900 s ago") << qint64(-900) << qint64(1800) << false;
        // Started 300 s ago and lasting 200 s, the meeting ended 100 s ago. The start alone would
        // pass the window, so the end has to be checked too.
        QTest::newRow("already ended inside the window") << qint64(-300) << qint64(200) << false;
    }
    void runningLateWindow() {
        QFETCH(qint64, startsIn);
        QFETCH(qint64, lasts);
        QFETCH(bool, can);
        // One guest with a usable address is always present, because a meeting with nobody to tell
        // is refused at any time. That leaves the times as the only thing that varies between
        // rows.
        CalendarEvent e = withGuests(meeting(kPrimary, u"m"_s, u"Standup"_s), {person(u"cat@acme.com"_s)});
        e.start = kNow.addSecs(startsIn);
        e.end = e.start.addSecs(lasts);
        QCOMPARE(w().events().canRunLate(e, std::optional(kNow)), can);
        // The store's now stands in for a missing time.
        QCOMPARE(w().events().canRunLate(e, std::optional<QDateTime>()), can);
    }

    void recipients_data() {
        QTest::addColumn<QList<Attendee>>("guests");
        QTest::addColumn<QStringList>("recipients");
        // The first two addresses differ only in blanks and letter case, so comparing them raw
        // would give three recipients. The result keeps the capitals of the first one: case is
        // ignored for matching, not changed in the output.
        QTest::newRow("case and blanks: once, the first, trimmed")
            << QList<Attendee>{person(u" Cat@Acme.com\t"_s), person(u"cat@acme.com"_s), person(u"dan@acme.com"_s)}
            << QStringList{u"Cat@Acme.com"_s, u"dan@acme.com"_s};
        QTest::newRow("no @: left out") << QList<Attendee>{person(u"cat"_s)} << QStringList();
        QTest::newRow("rooms are not told") << QList<Attendee>{room(u"room@acme.com"_s)} << QStringList();
    }
    void recipients() {
        QFETCH(QList<Attendee>, guests);
        QFETCH(QStringList, recipients);
        CalendarEvent e = withGuests(meeting(kPrimary, u"m"_s, u"Standup"_s), guests);
        QCOMPARE(w().events().runningLateRecipients(e), recipients);
        // The time asked about is the meeting's own start, which lies inside the window, so only
        // the recipients can decide. The three methods must agree: no recipients means no offer
        // and no URL.
        QCOMPARE(w().events().canRunLate(e, std::optional(e.start)), !recipients.isEmpty());
        QCOMPARE(w().events().runningLateURL(e).has_value(), !recipients.isEmpty());
    }

    void runningLateMail() {
        // The title holds characters with a meaning of their own in a query. Left raw, "&" would
        // begin a new field and "%" an escape, so the subject would be cut or garbled.
        CalendarEvent e = withGuests(meeting(kPrimary, u"m"_s, u"Q&A + plan = 100%"_s),
                                     {person(u"cat@acme.com"_s), person(u"dan+x@corp.com"_s)});
        const QUrl url = *w().events().runningLateURL(e);
        QCOMPARE(
            url.toString(QUrl::FullyEncoded),
            u"mailto:cat@acme.com,dan+x@corp.com?subject=Running%20a%20few%20minutes%20late%20%E2%80%94%20"
            u"Q%26A%20%2B%20plan%20%3D%20100%25&body=Running%20about%205%20minutes%20late%2C%20be%20right%20there."_s);
        QVERIFY(SafeLinks::isMailLink(url));
        w().events().openRunningLate(e);
        QCOMPARE(m_opened, QList<QUrl>{url});
        // Nobody to tell: nothing opens.
        w().events().openRunningLate(meeting(kPrimary, u"m"_s, u"Alone"_s));
        QCOMPARE(m_opened.size(), 1);
    }

    void onlyThisMailLinkOpens_data() {
        // Each refused row differs from the accepted one in a single respect: a field other than
        // subject and body, an empty address, or another scheme.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("addresses, subject, body") << "mailto:a@b.c?subject=x&body=y" << true;
        QTest::newRow("an attachment") << "mailto:a@b.c?attach=/etc/passwd" << false;
        QTest::newRow("no address") << "mailto:?subject=x" << false;
        QTest::newRow("a file") << "file:///etc/passwd" << false;
    }
    void onlyThisMailLinkOpens() {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        QCOMPARE(w().store->openMailLink(QUrl(link)), opens);
        // The web-page opener never takes mail.
        QVERIFY(!w().store->openLink(QUrl(link)));
    }

    // ---- follow-ups ------------------------------------------------------------------------------------

    void followUps_data() {
        // Seconds since the end, negative while the meeting still runs. The half hour includes its
        // beginning and excludes its end: 0 and 1799 are offered, 1800 is not.
        QTest::addColumn<qint64>("endedAgo");
        QTest::addColumn<QList<Attendee>>("guests");
        QTest::addColumn<bool>("offered");
        const QList<Attendee> cat{person(u"cat@acme.com"_s)};
        QTest::newRow("ended just now") << qint64(0) << cat << true;
        QTest::newRow("ended 1799 s ago") << qint64(1799) << cat << true;
        QTest::newRow("ended 1800 s ago") << qint64(1800) << cat << false;
        QTest::newRow("still running") << qint64(-60) << cat << false;
        QTest::newRow("only a room") << qint64(60) << QList<Attendee>{room(u"r@acme.com"_s)} << false;
        QTest::newRow("only Ann") << qint64(60) << QList<Attendee>() << false;
    }
    void followUps() {
        QFETCH(qint64, endedAgo);
        QFETCH(QList<Attendee>, guests);
        QFETCH(bool, offered);
        // Set before the event is built, since its end is counted back from the store's now. With
        // 1800 s the meeting runs from 11:00 to 11:30, so every row stays on the same day.
        w().store->setNow(QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC));
        CalendarEvent e = withGuests(meeting(kPrimary, u"m"_s, u"Review"_s), guests);
        e.end = w().store->now().addSecs(-endedAgo);
        e.start = e.end.addSecs(-1800);
        w().store->setEvents({e});
        QCOMPARE(w().events().followUpMeetings().size(), offered ? 1 : 0);
    }

    void followUpOrderDismissAndSend() {
        const QDateTime noon(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC);
        w().store->setNow(noon);
        // The id doubles as the title, which is why the message sent later reads "follow up on
        // late". Each meeting lasts half an hour and ends `ago` seconds before noon.
        const auto ended = [&](const QString& id, qint64 ago) {
            CalendarEvent e = withGuests(meeting(kPrimary, id, id), {person(u"cat@acme.com"_s)});
            e.end = noon.addSecs(-ago);
            e.start = e.end.addSecs(-1800);
            return e;
        };
        w().store->setEvents({ended(u"early"_s, 900), ended(u"late"_s, 60)});
        QCOMPARE(w().events().followUps().size(), 2);
        // Stored with the earlier one first, returned with the latest end first: 11:59 comes
        // before 11:45.
        QCOMPARE(readmodel::ids(w().events().followUpMeetings()),
                 (QStringList{kPrimary + u"|late"_s, kPrimary + u"|early"_s}));

        // The assistant busy: the offer stays.
        m_assistant.sending = true;
        // Taken as a copy, because sending removes the meeting from the offers and its id and end
        // are still needed for the expected message.
        const CalendarEvent late = w().events().followUpMeetings().first();
        w().events().sendFollowUp(late);
        QCOMPARE(m_assistant.sent, QStringList());
        QCOMPARE(w().events().followUpMeetings().size(), 2);

        // The same call goes through once the assistant is free. It adds exactly one turn and
        // takes this meeting, but not the other, off the list.
        m_assistant.sending = false;
        w().events().sendFollowUp(late);
        // The end time is written with the shared formatter instead of a literal, so the check
        // does not hang on how the locale writes a clock time.
        QCOMPARE(m_assistant.sent,
                 QStringList{u"Help me follow up on late (ended "_s + Fmt::time().string(late.end) +
                             u"): draft a recap for the attendees and list any tasks for me. | "_s + late.id});
        QCOMPARE(readmodel::ids(w().events().followUpMeetings()), QStringList{kPrimary + u"|early"_s});

        // A dismissal is per day: the same event on another day is offered again.
        w().events().dismissFollowUp(ended(u"early"_s, 900));
        QVERIFY(w().events().followUpMeetings().isEmpty());
        const QDateTime nextNoon = noon.addDays(1);
        w().store->setNow(nextNoon);
        // Keeps the dismissed id and moves only the times. If the id alone were remembered, this
        // meeting would stay hidden and the count would be 0.
        CalendarEvent again = ended(u"early"_s, 900);
        again.start = again.start.addDays(1);
        again.end = again.end.addDays(1);
        w().store->setEvents({again});
        QCOMPARE(w().events().followUpMeetings().size(), 1);
    }

    // ---- a task that fits ---------------------------------------------------------------------------

    void taskThatFits_data() {
        // An empty `expected` stands for no task at all. The rows cover the ranking in turn: first
        // how urgent the schedule makes a task, then its length, then its place in the list.
        QTest::addColumn<QList<TaskItem>>("tasks");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        const QDateTime now = kNow;  // Monday 09:00
        const QDateTime yesterday = now.addDays(-1);
        QTest::newRow("overdue beats scheduled today")
            << QList<TaskItem>{inboxTask(u"today"_s, 10, now.addSecs(-600)), inboxTask(u"overdue"_s, 30, yesterday)}
            << 30 << "overdue";
        // 40 minutes do not fit into 30, and of the two that do, 25 fills the gap better than 20.
        QTest::newRow("the longest that fits")
            << QList<TaskItem>{inboxTask(u"20"_s, 20), inboxTask(u"25"_s, 25), inboxTask(u"40"_s, 40)} << 30 << "25";
        QTest::newRow("equal: the first in the list")
            << QList<TaskItem>{inboxTask(u"a"_s, 20), inboxTask(u"b"_s, 20)} << 30 << "a";
        QTest::newRow("later today is not offered")
            << QList<TaskItem>{inboxTask(u"later"_s, 20, now.addSecs(3600))} << 30 << "";
        // The 10 minute task wins over one of 25 minutes because its start passed a minute ago.
        // Length only decides between tasks of the same tier.
        QTest::newRow("earlier today: tier 1 over unscheduled")
            << QList<TaskItem>{inboxTask(u"free"_s, 25), inboxTask(u"earlier"_s, 10, now.addSecs(-60))} << 30
            << "earlier";
        QTest::newRow("nothing fits") << QList<TaskItem>{inboxTask(u"long"_s, 45)} << 30 << "";
    }
    void taskThatFits() {
        QFETCH(QList<TaskItem>, tasks);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        // Gives the list position a defined meaning for the store. In the row with equal tasks,
        // "a" gets 0 and "b" gets 1, and that settles the tie.
        for (qsizetype i = 0; i < tasks.size(); ++i) tasks[i].sortOrder = double(i);
        w().store->setTasks(tasks);
        const std::optional<TaskItem> fits = w().events().taskThatFits(minutes);
        QCOMPARE(fits ? fits->title : QString(), expected);
        // Asks the same question through the variant form. An invalid variant corresponds to the
        // empty optional, and the two must pick the same task.
        const QVariant forViews = w().events().taskThatFitsIn(minutes);
        QCOMPARE(forViews.isValid() ? forViews.value<TaskItem>().title : QString(), expected);
    }

    // ---- guests ----------------------------------------------------------------------------------------

    void knownPeople() {
        // One person appears in two meetings under different spellings and names; the first
        // meeting's spelling and name are kept. The room is dropped, and so is the guest of the
        // meeting on the other account's calendar.
        CalendarEvent a = withGuests(meeting(kPrimary, u"a"_s, u"A"_s),
                                     {named(u"Cat@acme.com"_s, u"Cat"_s), named(u"dan@acme.com"_s, std::nullopt),
                                      named(u"eve@acme.com"_s, u""_s), room(u"room@acme.com"_s)});
        CalendarEvent b = withGuests(meeting(kPrimary, u"b"_s, u"B"_s, 1), {named(u"cat@ACME.com"_s, u"Other"_s)});
        CalendarEvent bobs = withGuests(meeting(kOutlook, u"c"_s, u"C"_s), {named(u"fay@corp.com"_s, u"Fay"_s)});
        w().store->setEvents({a, b, bobs});
        // Only gaps are filled from the entries. The guest without a name takes "Dan" and the
        // photo, while the one with an empty name keeps it although an entry offers "Eve".
        m_people.entries.insert(u"dan@acme.com"_s, {u"https://img/dan.png"_s, u"Dan"_s});
        m_people.entries.insert(u"eve@acme.com"_s, {std::nullopt, u"Eve"_s});
        QCOMPARE(
            describe(w().events().knownPeople(kAnn)),
            (QStringList{u"Cat@acme.com Cat -"_s, u"dan@acme.com Dan https://img/dan.png"_s, u"eve@acme.com  -"_s}));
        // The kept empty name must not show as a blank: it displays exactly as if no name had been
        // given.
        QCOMPARE(w().events().knownPeople(kAnn).at(2).displayName(), pick(u"eve@acme.com"_s).displayName());
    }

    // Asked on every keystroke: the walk is kept until the events or the people's version move.
    void knownPeopleKeptPerAccountAndVersion() {
        w().store->setEvents({withGuests(meeting(kPrimary, u"a"_s, u"A"_s), {named(u"dan@acme.com"_s, std::nullopt)})});
        m_people.version = 1;
        m_people.entries.insert(u"dan@acme.com"_s, {std::nullopt, u"Dan"_s});
        QCOMPARE(describe(w().events().knownPeople(kAnn)), QStringList{u"dan@acme.com Dan -"_s});
        // The entry changes but the version stays at 1, so the old name must still come back and
        // the read count must not move.
        m_people.entries.insert(u"dan@acme.com"_s, {std::nullopt, u"Daniel"_s});
        const int reads = m_people.reads;
        QCOMPARE(describe(w().events().knownPeople(kAnn)), QStringList{u"dan@acme.com Dan -"_s});
        QCOMPARE(m_people.reads, reads);
        m_people.version = 2;
        QCOMPARE(describe(w().events().knownPeople(kAnn)), QStringList{u"dan@acme.com Daniel -"_s});
        // Now the version stays at 2 and only the events change. The new guest has to appear, so
        // the kept list depends on both.
        w().store->setEvents({withGuests(meeting(kPrimary, u"a"_s, u"A"_s), {named(u"dan@acme.com"_s, std::nullopt)}),
                              withGuests(meeting(kPrimary, u"b"_s, u"B"_s, 1), {named(u"fay@acme.com"_s, u"Fay"_s)})});
        QCOMPARE(describe(w().events().knownPeople(kAnn)),
                 (QStringList{u"dan@acme.com Daniel -"_s, u"fay@acme.com Fay -"_s}));
        // Without a version nothing is kept.
        m_people.version.reset();
        m_people.entries.insert(u"dan@acme.com"_s, {std::nullopt, u"D"_s});
        QCOMPARE(describe(w().events().knownPeople(kAnn)).first(), u"dan@acme.com D -"_s);
    }

    void workspacePeople() {
        // Fixes the language for sorting names. By plain code points "bea" and "Émile" would both
        // come after "Yan"; in English order they come before it.
        const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto met = [](const QString& id, const QList<Attendee>& guests) {
            return withGuests(meeting(kPrimary, id, id), guests);
        };
        // One person is met three times, once under another letter case, and another just once.
        // The guest from the other domain does not belong to the workspace and is left out.
        w().store->setEvents({met(u"1"_s, {named(u"zoe@acme.com"_s, u"Zoe"_s), named(u"out@other.com"_s, u"Out"_s)}),
                              met(u"2"_s, {named(u"ZOE@acme.com"_s, u"Zoe"_s), named(u"al@acme.com"_s, std::nullopt)}),
                              met(u"3"_s, {named(u"zoe@acme.com"_s, u"Zoe"_s)})});
        m_people.directory = {pick(u"ann@acme.com"_s, u"Ann"_s),
                              pick(u"al@acme.com"_s, u"Albert"_s, QUrl(u"https://img/al"_s)),
                              pick(u"emile@acme.com"_s, u"\u00C9mile"_s), pick(u"bea@acme.com"_s, u"bea"_s),
                              pick(u"yan@acme.com"_s, u"Yan"_s)};
        const QList<GuestPick> people = asynctest::run(w().events().workspacePeople(kAnn));
        // People already met come first, the more often met ahead: three meetings put Zoe before
        // Albert, against the alphabet. The rest of the directory follows by name. Someone met but
        // missing from the directory is still listed.
        QCOMPARE(describe(people),
                 (QStringList{u"zoe@acme.com Zoe -"_s, u"al@acme.com Albert https://img/al"_s, u"bea@acme.com bea -"_s,
                              u"emile@acme.com \u00C9mile -"_s, u"yan@acme.com Yan -"_s}));
    }
};

QTEST_GUILESS_MAIN(TestMeetings)
}  // namespace tst_Meetings
#include "tst_Meetings.moc"
