// The assistant's actions carried out and undone against a store on the
// stand-in: the calendar kinds through the Google fake, the task kinds on the
// store's list, and Slack, Linear and GitHub through their fakes. Every check
// of every kind fails before anything changes; recipes read back from their
// JSON undo as well after a restart; fixtures mode does nothing at all.

#include "AsyncTest.h"
#include "ProviderAccounts.h"
#include "SecretService.h"
#include "StoreFixture.h"

#include "Models/PlenwickInverse.h"
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Slack/SlackAuth.h"
#include "Store/AppStore.h"
#include "Store/Assistant/ActionExecutor.h"
#include "Store/Providers/BrokerPoller.h"
#include "Store/Providers/ProviderCalendarWriters.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AppPaths.h"
#include "Support/ProviderRoots.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace tst_ActionExecutor {
using namespace Qt::StringLiterals;

namespace {

using Outcome = ActionExecutor::Outcome;
using Inv = PlenwickInverse;

// The same address goes to the connection on the server, to the account in the store and to the
// poll in afterReading(). They have to agree, since recipes and reads name the account by it.
const QString kAnn = u"ann@acme.example"_s;
// Whole seconds, so times written into payloads read back exactly.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);

// Qt::ISODate writes no fraction of a second and, for a UTC time, ends in "Z". Together with the
// whole seconds of kNow this makes a round trip through a payload exact, so tests can compare with
// kNow.addSecs() directly.
QString wire(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }
// A time `minutes` from the test's now, in the payloads' form.
QString in(qint64 minutes) { return wire(kNow.addSecs(minutes * 60)); }

// The token is a by-value parameter, so it is copied into the coroutine's own frame. The lambdas
// in init() just call this function; if they were coroutines themselves, their captures would go
// away with the lambda object.
QCoro::Task<QString> bearer(QString token) { co_return token; }

// Runs the task to its end and turns a ServiceError into its message, so an empty string means the
// task went through. An exception of another type is not caught here and fails the test by
// escaping.
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (const ServiceError& e) {
        return e.message();
    }
    return {};
}

// "title, at hh:mm for N min, done, trashed, someday, block yes|no|- choice" of a task, or "gone".
QString describe(const std::optional<TaskItem>& t) {
    // "gone" means the store has no such task at all, while a task in the trash is still found and
    // gets the "trashed" part below. The tests rely on that difference: undoing a creation ends in
    // the trash, not in "gone".
    if (!t) return u"gone"_s;
    QStringList parts{t->title};
    parts << (t->scheduledStart ? u"at "_s + t->scheduledStart->toUTC().toString(u"HH:mm"_s) : u"unscheduled"_s);
    parts << u"%1 min"_s.arg(t->durationMinutes);
    if (t->isCompleted) parts << u"done"_s;
    if (t->deletedAt) parts << u"trashed"_s;
    if (t->isSomeday) parts << u"someday"_s;
    // The choice has three states: unset adds no part, true adds "block" and false adds "no
    // block". An undo that has to clear the choice therefore shows up as a missing part, not as
    // "no block".
    if (t->blockOnCalendar) parts << (*t->blockOnCalendar ? u"block"_s : u"no block"_s);
    if (t->blockCalendarChoice) parts << u"on "_s + *t->blockCalendarChoice;
    // The work reference comes last, so a full line reads like "Fix login, at 10:10, 5 min, block,
    // on a|c, linear:L-9".
    if (t->work) parts << *t->work;
    return parts.join(u", "_s);
}

}  // namespace

// One dev server serves the whole run, while the store, the sign-ins, the writers and the poller
// are built again in init() for each test and data row. A test performs an action, compares the
// returned Outcome and its inverse, looks at the store or at the fake behind it, then hands the
// inverse to undo() and looks again. Provider writes come back to the store by way of the server's
// feed, which is why calendar checks wait.
class TestActionExecutor : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Started once in initTestCase() and reset at the top of init(), so data in the fakes does not
    // pass from one test to the next.
    DevServerProcess m_server;
    std::unique_ptr<storefixture::StoreFixture> m_fixture;
    // Optional because it needs the fixture's token and so can be built no earlier than init().
    // cleanup() leaves it in place, and emplace() replaces it in the next init(), when the
    // sign-ins and the poller made from it are already gone.
    std::optional<ProviderClient> m_broker;
    std::unique_ptr<GoogleAuth> m_google;
    std::unique_ptr<SlackAuth> m_slack;
    std::unique_ptr<LinearAuth> m_linear;
    std::unique_ptr<GitHubAuth> m_github;
    std::unique_ptr<ProviderCalendarWriters> m_writers;
    std::unique_ptr<BrokerPoller> m_poller;
    // Raised in init() and made part of the keychain prefix, so the first round stores its secrets
    // under "tst_ActionExecutor.1." and the second under "tst_ActionExecutor.2.". Secrets left
    // behind by one round are not found by the next.
    int m_round = 0;

    // Valid between init() and cleanup() only; outside that span the pointer is null. store() and
    // tasks() go through here and share the condition.
    storefixture::StoreFixture& f() { return *m_fixture; }
    AppStore& store() { return *f().store; }
    TaskStore& tasks() { return *store().taskStorePart(); }
    QUrl root(ProviderRoots::Service service) const { return ProviderRoots::root(service, m_server.baseUrl()); }
    // The path is appended as text, not resolved as a relative URL, so callers pass it with its
    // leading slash.
    QUrl sim(const QString& path) const { return QUrl(m_server.baseUrl().toString() + path); }

    // Builds a new executor for each call. perform() and undo() below therefore work on different
    // ones, which shows that an undo needs nothing but the recipe and what the store and the
    // providers hold. Google has no entry here because calendar writes go through the writers
    // given to the store.
    ActionExecutor executor(bool fixtures = false) {
        return ActionExecutor(store(), {.slackAuth = m_slack.get(),
                                        .linearAuth = m_linear.get(),
                                        .slackBaseURL = sim(u"/_sim/slack/api/"_s),
                                        .linearEndpoint = sim(u"/_sim/linear/graphql"_s),
                                        .github = {m_github.get(), sim(u"/_sim/github"_s)},
                                        .githubWeb = u"https://github.example/"_s,
                                        .fixtures = fixtures});
    }

    // The store the program would build, on the stand-in, with the calendar writers and the tool syncs.
    void makeStore() {
        // The writers and the poller are handed over as raw pointers and stay owned by this class,
        // so they must outlive the store. They are set before makeStore() is called on the
        // fixture, so that the store is built with them.
        f().calendarWriters = m_writers.get();
        f().providerPoller = m_poller.get();
        f().storeOverlays = true;
        f().makeStore(storefixture::clientWithToken(m_server.baseUrl(), f().accessToken));
        // The store's clock starts at the same instant that in() counts from. A payload time of
        // in(10) is thus ten minutes ahead for the store as well, and it moves on only when a test
        // advances the clock.
        f().clock.setNow(kNow);
        f().signIn();
        GoogleAccount account;
        account.email = kAnn;
        account.name = u"Ann Lee"_s;
        account.isEnabled = true;
        account.addedAt = kNow;
        store().setAccounts({account});
        // Brings the server's calendar into the store before a test begins. Tests look up
        // "Quarterly planning" at once, without waiting for it.
        publish();
    }

    // Two steps in a fixed order: the pull has to be finished before the store publishes, or the
    // store would show the feed as it was before. run() waits for the pull to end.
    void publish() {
        asynctest::run(f().feed().pull());
        store().publishFromFeed();
    }

    // The externalId of the result is what the tests use as connection id and as the key for
    // reading the fake's data back through simList().
    provideraccounts::Connected connect(const QString& kind, const QString& email = kAnn) {
        return provideraccounts::connect(m_server, f().accessToken.toUtf8(), kind, email, u"Ann Lee"_s);
    }

    // Gives every action an id of its own, so performing the same payload twice, as the Linear
    // test does, makes two separate actions rather than a repeat of one.
    static PlenwickAction action(PlenwickAction::Kind kind, const QByteArray& payload, const QString& summary = {}) {
        PlenwickAction a;
        a.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        a.kind = kind;
        a.payload = json::fromBytes<PlenwickJSON>(payload);
        a.summary = summary;
        return a;
    }
    // `seen` is the start the user had on screen when agreeing to the action. Left out, it is
    // empty and no such time is passed on; the move in calendarKindsAndTheirUndo() is the one that
    // sets it.
    Outcome perform(PlenwickAction::Kind kind, const QByteArray& payload, std::optional<QDateTime> seen = {}) {
        return asynctest::run(executor().perform(action(kind, payload), seen));
    }
    // A ServiceError from the undo escapes and fails the test. Where a failure is the expected
    // result, tests call failureOf(executor().undo(...)) instead.
    void undo(const PlenwickInverse& recipe) { asynctest::run(executor().undo(recipe)); }
    // Waits until `holds` is true of what the store shows, reading the calendar again each time as the
    // store does after a write: a read of the store's own that was under way before a removal (the one
    // after the assistant's create) can land after it, and only a later read settles the screen.
    bool afterReading(const std::function<bool()>& holds) {
        // Returns false when 30 seconds pass without `holds` becoming true, so callers wrap it in
        // QVERIFY. The condition is checked after the reading, not before it, so an answer is
        // based on at least one fresh read.
        return QTest::qWaitFor(
            [&] {
                // The poll has the server read the Google fake again, and publish() then carries
                // the server's state into the store. Without the first step publish() could bring
                // back the same old calendar.
                asynctest::run(m_poller->poll(ProviderKind::google, kAnn, {}));
                publish();
                return holds();
            },
            30000);
    }

    // The tool syncs the store was asked for (recorded, not run).
    QStringList syncs() const {
        // Picks the entries that begin with a provider's name and a space, for example "linear
        // <connection id> poll". Other calls in the log are left out, so an empty list says
        // nothing about them.
        QStringList out;
        for (const QString& call : m_fixture->log.calls)
            if (call.startsWith(u"linear "_s) || call.startsWith(u"github "_s)) out << call;
        return out;
    }

    // Returns a copy, so the value stays usable after a later publish replaces the store's list.
    // Tests keep one as the "before" state of an event they go on to delete.
    std::optional<CalendarEvent> shown(const QString& key) {
        for (const CalendarEvent& e : store().events())
            if (e.id == key) return e;
        return std::nullopt;
    }
    // A write reaches the screen through the stand-in's feed a moment later, so
    // what is shown is waited for rather than read once.
    template <class T>
    T shownValue(const QString& key, T CalendarEvent::*field) {
        // An event that is not shown yields a default value instead of a crash, for example an
        // invalid QDateTime for a start. QTRY_COMPARE can therefore start waiting before the event
        // has arrived.
        const std::optional<CalendarEvent> e = shown(key);
        return e ? (*e).*field : T();
    }
    // A missing event, an unset field and an empty text all come out as an empty string. Comparing
    // with QString() proves something only once the event is known to be shown.
    QString shownText(const QString& key, SharedOptional<QString> CalendarEvent::*field) {
        const std::optional<CalendarEvent> e = shown(key);
        return e ? ((*e).*field).value_or(QString()) : QString();
    }
    // Gives the first match, so it suits titles that occur once. It is the way to find an event
    // whose key the test can't know, such as one made again by an undo.
    std::optional<CalendarEvent> titled(const QString& title) {
        for (const CalendarEvent& e : store().events())
            if (e.title == title) return e;
        return std::nullopt;
    }
    // `change` edits a copy, and update() is what writes it to the store. Without a `change` the
    // task stays as addTask() made it, unscheduled and 30 minutes long.
    TaskItem addTask(const QString& title, const std::function<void(TaskItem&)>& change = {}) {
        TaskItem t = *tasks().addTask(title);
        if (change) {
            change(t);
            tasks().update(t);
        }
        // Read back from the store, so the result holds what the store kept rather than what the
        // test asked for.
        return *tasks().task(t.id);
    }
    // The id is percent-encoded because a Slack one contains "|". QJsonValue conversions give an
    // empty object or array for a missing value, so a wrong path or key looks like an empty list;
    // the Slack test sees a size of 1 before it expects 0.
    QJsonArray simList(const QString& path, const QString& externalId, const QString& key) {
        return m_server.request("GET", path + u"?externalId="_s + QUrl::toPercentEncoding(externalId))
            .json.toObject()
            .value(key)
            .toArray();
    }

private slots:
    // Skipping or failing here keeps the test functions from running. The data directory is
    // redirected before the server starts and before a store exists, so that what is written
    // through AppPaths lands in the temporary directory.
    void initTestCase() {
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    // The order follows the dependencies: reset the server, create the fixture with its user,
    // connect Google, build the sign-ins, then the writers and the poller, and the store last,
    // because makeStore() takes the writers and the poller and reads the calendar at once.
    void init() {
        m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
        m_fixture = std::make_unique<storefixture::StoreFixture>(m_server, u"owner@example.com"_s);
        connect(u"google"_s);
        const QString token = f().accessToken;
        // Both callbacks give the same token whatever the second is asked for. The token is
        // captured by value, so the broker does not depend on the fixture staying alive.
        m_broker.emplace(
            m_server.baseUrl(), [token] { return bearer(token); }, [token](QString) { return bearer(token); });
        const SignInSetup setup{.providers = *m_broker, .keychainPrefix = u"tst_ActionExecutor.%1."_s.arg(++m_round)};
        m_google = std::make_unique<GoogleAuth>(setup);
        m_slack = std::make_unique<SlackAuth>(setup, sim(u"/_sim/slack/api/"_s));
        m_linear = std::make_unique<LinearAuth>(setup);
        m_github = std::make_unique<GitHubAuth>(setup);
        // The writers' token callback captures this raw pointer, so the writers must not outlive
        // m_google; cleanup() resets them in that order.
        GoogleAuth* google = m_google.get();
        m_writers = std::make_unique<ProviderCalendarWriters>(ProviderCalendarWriters::Setup{
            .google = {.token = [google](QString email) { return google->accessToken(email); },
                       .root = root(ProviderRoots::Service::googleCalendar)}});
        m_poller = std::make_unique<BrokerPoller>(*m_broker);
        makeStore();
    }

    void cleanup() {
        // The users go before what they use. The store inside the fixture holds raw pointers to
        // the poller and the writers, and the writers call into m_google. Left to the next init(),
        // assigning a new m_google would destroy the old one while the old writers still pointed
        // to it.
        m_fixture.reset();
        m_poller.reset();
        m_writers.reset();
        m_github.reset();
        m_linear.reset();
        m_slack.reset();
        m_google.reset();
    }

    // ---- every check fails before anything changes ----------------------------------------------------

    void checksFailWithoutChanges_data() {
        using K = PlenwickAction::Kind;
        QTest::addColumn<PlenwickAction::Kind>("kind");
        QTest::addColumn<QByteArray>("payload");  // "@EVENT": a shown event's key; "@TASK": a task's id
        QTest::addColumn<QString>("error");

        // One message covers a missing start or end as well as a duration no end can be worked out
        // from.
        const QString span = u"The action was missing a start and end."_s;
        const QString passed = u"That time has already passed. Ask Plenwick for a new one."_s;
        // Fills "%1" and "%2" with times `a` and `b` minutes from now; negative numbers lie in the
        // past. replace() does nothing when a format has no "%2", where QString::arg() would warn
        // about a missing placeholder.
        const auto at = [](const char* format, qint64 a, qint64 b = 0) {
            return QString::fromLatin1(format).replace(u"%1"_s, in(a)).replace(u"%2"_s, in(b)).toUtf8();
        };
        QTest::newRow("hold: no start") << K::holdTime << QByteArray(R"({"end":"2030-01-01T10:00:00Z"})") << span;
        // The edge case: the end equals the store's present time exactly, and that already counts
        // as passed. An action that has begun is not refused for its start but for its end.
        QTest::newRow("hold: ends now") << K::holdTime << at(R"({"start":"%1","end":"%2"})", -30, 0) << passed;
        // A double of 1e300 does not fit into a 64-bit integer, and converting it would be
        // undefined in C++. The value has to be rejected while it is still a double.
        QTest::newRow("hold: minutes beyond any date")
            << K::holdTime << at(R"({"start":"%1","durationMinutes":1e300})", 10) << span;
        // Here the minutes fit, but the seconds don't: 2e17 * 60 is 1.2e19, above the 64-bit limit
        // of about 9.2e18. A check on the minutes alone would let this through to an overflow.
        QTest::newRow("hold: minutes past a 64-bit count")
            << K::holdTime << at(R"({"start":"%1","durationMinutes":2e17})", 10) << span;
        // No task carries github:9, so the hold would have to create one, and a title of one space
        // does not count as a title. The start and end are valid, which leaves the title as the
        // sole reason to fail.
        QTest::newRow("hold: a new work task without a title")
            << K::holdTime << at(R"({"start":"%1","end":"%2","title":" ","work":{"source":"github","id":"9"}})", 10, 40)
            << u"The action was missing a title."_s;
        QTest::newRow("move: no event key")
            << K::moveEvent << at(R"({"start":"%1","end":"%2"})", 10, 40) << u"The action was missing an event."_s;
        // The number 7 is not turned into the text "7"; a key of the wrong JSON type is treated
        // like a missing one.
        QTest::newRow("move: an event key that is no text")
            << K::moveEvent << QByteArray(R"({"eventKey":7})") << u"The action was missing an event."_s;
        // The payload has no start or end either, yet the error names the event, so the event is
        // looked up before the span is read. The next row gives a real event and gets the span's
        // message.
        QTest::newRow("move: unknown event")
            << K::moveEvent << QByteArray(R"({"eventKey":"nope"})") << u"Couldn't find that event."_s;
        QTest::newRow("move: no span") << K::moveEvent << QByteArray(R"({"eventKey":"@EVENT"})") << span;
        // The new span is fine and the event exists. What fails is `fromStart`, which differs from
        // the start now shown, so the proposal was based on an older state of the calendar.
        QTest::newRow("move: the event has moved since")
            << K::moveEvent
            << at(R"({"eventKey":"@EVENT","start":"%1","end":"%2","fromStart":"2001-01-01T10:00:00Z"})", 600, 630)
            << u"That event has moved since Plenwick suggested this. Ask Plenwick again."_s;
        QTest::newRow("create event: ended")
            << K::createEvent << at(R"({"start":"%1","end":"%2"})", -60, -30) << passed;
        // Answers are matched exactly, so "Accepted" is no answer and gives the same message as
        // leaving it out.
        QTest::newRow("rsvp: letter case") << K::rsvp << QByteArray(R"({"eventKey":"@EVENT","response":"Accepted"})")
                                           << u"The action was missing a response."_s;
        QTest::newRow("rsvp: no response")
            << K::rsvp << QByteArray(R"({"eventKey":"@EVENT"})") << u"The action was missing a response."_s;
        QTest::newRow("update event: unknown")
            << K::updateEvent << QByteArray(R"({"eventKey":"nope","title":"x"})") << u"Couldn't find that event."_s;
        QTest::newRow("delete event: no key")
            << K::deleteEvent << QByteArray(R"({})") << u"The action was missing an event."_s;
        QTest::newRow("create task: no title")
            << K::createTask << QByteArray(R"({"notes":"x"})") << u"The action was missing a title."_s;
        QTest::newRow("create task: blank title")
            << K::createTask << QByteArray(R"({"title":"   "})") << u"The action was missing a title."_s;
        // A task id that is not even a UUID gets the same message as a well-formed one that
        // matches nothing, which the "complete: unknown task" row covers.
        QTest::newRow("schedule: no task")
            << K::scheduleTask << at(R"({"taskId":"x","start":"%1"})", 10) << u"Couldn't find that task."_s;
        QTest::newRow("schedule: no start")
            << K::scheduleTask << QByteArray(R"({"taskId":"@TASK"})") << u"The action was missing a start."_s;
        QTest::newRow("complete: unknown task")
            << K::completeTask << QByteArray(R"({"taskId":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})")
            << u"Couldn't find that task."_s;
        // The id inside the braces belongs to an existing task, and QUuid's own parser accepts the
        // braced form. The form has to be checked apart from the parsing for this row to fail as
        // expected.
        QTest::newRow("delete task: braces are no id")
            << K::deleteTask << QByteArray(R"({"taskId":"{@TASK}"})") << u"Couldn't find that task."_s;
        QTest::newRow("update task: no id")
            << K::updateTask << QByteArray(R"({"title":"x"})") << u"Couldn't find that task."_s;
        QTest::newRow("slack: no text") << K::replySlack << QByteArray(R"({"channel":"C1"})")
                                        << u"The action was missing the message text."_s;
        QTest::newRow("slack: empty text") << K::replySlack << QByteArray(R"({"text":"","channel":"C1"})")
                                           << u"The action was missing the message text."_s;
        // A list with one user id does not stand in for a direct message to that person; without a
        // channel it counts as no recipient.
        QTest::newRow("slack: one person in a group")
            << K::replySlack << QByteArray(R"({"text":"hi","userIds":["U1"]})")
            << u"The action was missing a channel or a person."_s;
        // The test body does set up a connection for TOFF, but with isEnabled false. It must be
        // passed over as if it were not there.
        QTest::newRow("slack: a team with only a disabled connection")
            << K::replySlack << QByteArray(R"({"text":"hi","channel":"C1","teamId":"TOFF"})")
            << u"Couldn't find a connected Slack workspace."_s;
        QTest::newRow("linear update: no issue")
            << K::updateLinearIssue << QByteArray(R"({"state":"completed"})") << u"The action was missing an issue."_s;
        // The test body's task refers to "iss_local", so this id belongs to none of the tasks. The
        // action reaches issues through the user's tasks, not by id alone.
        QTest::newRow("linear update: not among the tasks")
            << K::updateLinearIssue << QByteArray(R"({"issueId":"iss_other","state":"completed"})")
            << u"Couldn't find that Linear issue among your tasks."_s;
        // This issue is found through its task, so the failure is about the request itself: it
        // holds a priority but no state to set.
        QTest::newRow("linear update: no state")
            << K::updateLinearIssue << QByteArray(R"({"issueId":"iss_local","priority":1})")
            << u"Plenwick can't do that here yet: changing priority, estimate or due date in Linear."_s;
        QTest::newRow("linear create: no team") << K::createLinearIssue << QByteArray(R"({"title":"x"})")
                                                << u"The action was missing a team and a title."_s;
        QTest::newRow("linear create: no workspace")
            << K::createLinearIssue << QByteArray(R"({"teamId":"t","title":"x"})")
            << u"Couldn't find a Linear workspace."_s;
        QTest::newRow("github: no number") << K::reviewGitHubPR << QByteArray(R"({"repo":"a/b","event":"approve"})")
                                           << u"The action was missing a pull request."_s;
        QTest::newRow("github: an unknown verdict")
            << K::reviewGitHubPR << QByteArray(R"({"repo":"a/b","number":1,"event":"approved"})")
            << u"The action was missing what the review does."_s;
        // With gh1 and gh2 both connected and neither named, nothing tells which account should
        // review, and the executor must not pick one. The next row names gh3, which must not fall
        // back to gh1 or gh2 either.
        QTest::newRow("github: two accounts and none named")
            << K::reviewGitHubPR << QByteArray(R"({"repo":"a/b","number":1,"event":"approve"})")
            << u"Couldn't find the GitHub account for that pull request."_s;
        QTest::newRow("github: an account that is not there")
            << K::reviewGitHubPR << QByteArray(R"({"repo":"a/b","number":1,"event":"approve","connectionId":"gh3"})")
            << u"Couldn't find the GitHub account for that pull request."_s;
        QTest::newRow("an unknown kind") << K::unknown << QByteArray(R"({"title":"x"})")
                                         << u"Plenwick can't do that here yet: an action this version doesn't know."_s;
    }
    void checksFailWithoutChanges() {
        QFETCH(PlenwickAction::Kind, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, error);

        // The same scene is set for every row: a disabled Slack workspace, two GitHub accounts,
        // one task tied to a Linear issue and the calendar's own event. A row's error then comes
        // from its payload and not from an empty store.
        SlackConnection off;
        off.id = u"TOFF|U1"_s;
        off.teamId = u"TOFF"_s;
        off.isEnabled = false;
        store().setSlackConnections({off});
        GitHubConnection one, two;
        one.id = u"gh1"_s;
        two.id = u"gh2"_s;
        store().setGithubConnections({one, two});
        LinearRef ref;
        ref.issueId = u"iss_local"_s;
        ref.teamId = u"team"_s;
        const TaskItem task = addTask(u"Linear work"_s, [&](TaskItem& t) { t.source = TaskSource::linear(ref); });
        const std::optional<CalendarEvent> event = titled(u"Quarterly planning"_s);
        QVERIFY(event);
        // QFETCH made a local copy, so the placeholders can be filled in place. The task id goes
        // in without braces, the form the executor accepts.
        payload.replace("@EVENT", event->id.toUtf8()).replace("@TASK", task.id.toString(QUuid::WithoutBraces).toUtf8());

        // Taken after the scene is set, so that the setup's own changes and requests don't count
        // against the action.
        const QList<TaskItem> tasksBefore = store().tasks();
        const QList<CalendarEvent> eventsBefore = store().events();
        const qint64 mark = f().lastRequest();
        QCOMPARE(failureOf(executor().perform(action(kind, payload))), error);
        QCOMPARE(store().tasks(), tasksBefore);
        QCOMPARE(store().events(), eventsBefore);
        // Stricter than comparing the store: a check that ran after a request had gone out would
        // leave the lists equal and still fail here.
        QCOMPARE(f().requestsSince(mark), QStringList());
        QCOMPARE(syncs(), QStringList());
    }

    // ---- the calendar kinds, through the Google fake ------------------------------------------------

    void calendarKindsAndTheirUndo() {
        const Outcome made = perform(
            PlenwickAction::Kind::createEvent,
            u"{\"title\":\"Plan review\",\"start\":\"%1\",\"end\":\"%2\",\"addMeet\":false}"_s.arg(in(120), in(150))
                .toUtf8());
        QVERIFY(made.eventKey);
        // The recipe names the event by the key the create returned, so its undo does not have to
        // search for the event.
        QCOMPARE(made.inverse, Inv(Inv::DeleteEvent{*made.eventKey}));
        const QString key = *made.eventKey;
        // in(120) is 120 * 60 = 7200 seconds from now. The event gets to the store through the
        // feed, so the comparison is repeated while the event loop runs.
        QTRY_COMPARE(shownValue(key, &CalendarEvent::start), kNow.addSecs(7200));

        // Moved from where the user saw it; the recipe keeps the old times.
        const Outcome moved =
            perform(PlenwickAction::Kind::moveEvent,
                    u"{\"eventKey\":\"%1\",\"start\":\"%2\",\"end\":\"%3\"}"_s.arg(key, in(180), in(240)).toUtf8(),
                    kNow.addSecs(7200 + 50));
        // The seen start was 7250 seconds from now and the shown one 7200, and the move still goes
        // ahead, so a difference of 50 seconds is tolerated. The recipe takes 7200 and 9000 from
        // the event as shown, not the time that was passed as seen.
        QCOMPARE(moved.inverse, Inv(Inv::MoveEvent{key, kNow.addSecs(7200), kNow.addSecs(9000)}));
        QCOMPARE(moved.eventKey, std::optional(key));
        QTRY_COMPARE(shownValue(key, &CalendarEvent::start), kNow.addSecs(10800));
        QTRY_COMPARE(shownValue(key, &CalendarEvent::end), kNow.addSecs(14400));
        undo(moved.inverse);
        QTRY_COMPARE(shownValue(key, &CalendarEvent::start), kNow.addSecs(7200));

        const Outcome edited =
            perform(PlenwickAction::Kind::updateEvent,
                    u"{\"eventKey\":\"%1\",\"title\":\"Plan review v2\",\"location\":\"Room 2\"}"_s.arg(key).toUtf8());
        // The recipe holds the texts and times from before the edit, empty where the event had
        // none, and it includes the start and end although this edit did not touch them.
        QCOMPARE(edited.inverse, Inv(Inv::RestoreEvent{key, u"Plan review"_s, QString(), QString(), kNow.addSecs(7200),
                                                       kNow.addSecs(9000)}));
        QTRY_COMPARE(shownValue(key, &CalendarEvent::title), u"Plan review v2"_s);
        undo(edited.inverse);
        QTRY_COMPARE(shownValue(key, &CalendarEvent::title), u"Plan review"_s);
        // The title has just been seen on the event, so the empty text here means a cleared
        // location and not a missing event.
        QTRY_COMPARE(shownText(key, &CalendarEvent::location), QString());

        // The organiser's event without guests is deleted and comes back under a new key.
        // The recipe keeps the event as it was shown when it went.
        const CalendarEvent before = *shown(key);
        // The store's cancel waits out its own undo window before it writes.
        auto deleting =
            executor().perform(action(PlenwickAction::Kind::deleteEvent, u"{\"eventKey\":\"%1\"}"_s.arg(key).toUtf8()));
        // The order matters: the task is created first, the clock is moved past the undo window
        // next, and run() waits last. Waiting before the clock moves would hang, because the
        // test's clock does not advance by itself.
        f().clock.advance(std::chrono::minutes(1));
        const Outcome deleted = asynctest::run(std::move(deleting));
        // as<>() gives a null pointer when the recipe is of another kind, so it is checked before
        // the fields are read.
        const auto* again = deleted.inverse.as<Inv::RecreateEvent>();
        QVERIFY(again);
        QCOMPARE(again->title, u"Plan review"_s);
        QCOMPARE(again->start, before.start);
        QCOMPARE(again->end, before.end);
        QCOMPARE(again->accountEmail, kAnn);
        QTRY_VERIFY(!shown(key));
        undo(deleted.inverse);
        // Both halves are needed. The old key must stay gone, and an event with the title must be
        // there again, which can only be found by title as its new key isn't known yet.
        QTRY_VERIFY(!shown(key) && titled(u"Plan review"_s));
        const std::optional<CalendarEvent> back = titled(u"Plan review"_s);
        QVERIFY(back->id != key);
        QCOMPARE(back->start, before.start);
        QCOMPARE(back->end, before.end);
        // The undo takes a recipe built by hand just as well as one from an Outcome. Removing the
        // event here also leaves no second "Plan review" for later lookups by title.
        undo(Inv::DeleteEvent{back->id});
        QVERIFY(afterReading([&] { return !titled(u"Plan review"_s); }));

        // A plain hold, with the buffer's note.
        const Outcome held = perform(
            PlenwickAction::Kind::holdTime,
            u"{\"title\":\"Buffer\",\"purpose\":\"buffer\",\"start\":\"%1\",\"end\":\"%2\"}"_s.arg(in(300), in(315))
                .toUtf8());
        QVERIFY(held.eventKey);
        // The payload carries no text for this; it follows from the purpose "buffer".
        QTRY_COMPARE(shownText(*held.eventKey, &CalendarEvent::descriptionText), u"Buffer held by Plenwick."_s);
        undo(held.inverse);
        QVERIFY(afterReading([&] { return !shown(*held.eventKey); }));

        // Answers to an invitation: the first one has nothing to go back to, the second one does.
        const QString planning = titled(u"Quarterly planning"_s)->id;
        const QByteArray accept = u"{\"eventKey\":\"%1\",\"response\":\"accepted\"}"_s.arg(planning).toUtf8();
        // An Outcome equal to Outcome{} has no recipe. The invitation was still unanswered, and
        // there is no answer that an undo could give back.
        QCOMPARE(perform(PlenwickAction::Kind::rsvp, accept), Outcome{});
        QTRY_COMPARE(shownText(planning, &CalendarEvent::myResponse), u"accepted"_s);
        const Outcome maybe = perform(PlenwickAction::Kind::rsvp,
                                      u"{\"eventKey\":\"%1\",\"response\":\"tentative\"}"_s.arg(planning).toUtf8());
        QCOMPARE(maybe.inverse, Inv(Inv::Respond{planning, u"accepted"_s}));
        undo(maybe.inverse);
        QTRY_COMPARE(shownText(planning, &CalendarEvent::myResponse), u"accepted"_s);
        // Deleting someone else's meeting declines it.
        const Outcome declined =
            perform(PlenwickAction::Kind::deleteEvent, u"{\"eventKey\":\"%1\"}"_s.arg(planning).toUtf8());
        // The undo just before put the answer back to "accepted", so that is what the recipe
        // keeps, not the "tentative" in between. The clock is not advanced here: a decline does
        // not wait out the window that a real deletion does.
        QCOMPARE(declined.inverse, Inv(Inv::Respond{planning, u"accepted"_s}));
        QTRY_COMPARE(shownText(planning, &CalendarEvent::myResponse), u"declined"_s);
    }

    // A refused move and a reply that did not go through end as failures, not as done.
    void refusalsAndFailedWritesAreFailures() {
        const QString planning = titled(u"Quarterly planning"_s)->id;
        QCOMPARE(
            failureOf(executor().perform(action(
                PlenwickAction::Kind::moveEvent,
                u"{\"eventKey\":\"%1\",\"start\":\"%2\",\"end\":\"%3\"}"_s.arg(planning, in(600), in(660)).toUtf8()))),
            u"Plenwick can't do that here yet: moving an event someone else organises."_s);

        // No token for the write: the answer cannot go through.
        m_server.postJson(u"/_dev/knobs"_s, {{"providerUnavailable", QJsonArray{u"google"_s}}});
        // The error is caught and kept instead of compared at once, so that the provider can be
        // made available again before a check can end the test.
        const QString answer = failureOf(executor().perform(action(
            PlenwickAction::Kind::rsvp, u"{\"eventKey\":\"%1\",\"response\":\"accepted\"}"_s.arg(planning).toUtf8())));
        m_server.postJson(u"/_dev/knobs"_s, {{"providerUnavailable", QJsonArray{}}});
        // The wording is left open; what counts is that an error came at all.
        QVERIFY2(!answer.isEmpty(), "a failed reply was reported as done");
        // Checked once, without waiting: by the time the failure is reported, the store must
        // already show the old answer again and not the one that did not go through.
        QCOMPARE(shown(planning)->myResponse.value_or(QString()), u"needsAction"_s);
    }

    // ---- the task kinds --------------------------------------------------------------------------------

    void taskKindsAndTheirUndo_data() {
        using K = PlenwickAction::Kind;
        QTest::addColumn<PlenwickAction::Kind>("kind");
        QTest::addColumn<QByteArray>("payload");  // "@TASK": the task "Report", unscheduled, 30 min, github:42
        QTest::addColumn<QString>("after");       // the task the action made or changed
        QTest::addColumn<QString>("undone");

        // Formatted the same way as in describe(), in UTC and to the minute, so the expected texts
        // match whatever time zone the test runs in.
        const QString t10 = kNow.addSecs(600).toUTC().toString(u"HH:mm"_s);
        const auto at = [](const char* format, qint64 a, qint64 b = 0) {
            return QString::fromLatin1(format).replace(u"%1"_s, in(a)).replace(u"%2"_s, in(b)).toUtf8();
        };
        // From minute 10 to minute 13 is 3 minutes, and the task gets 5, the least a hold gives.
        // No task has linear:L-9, so one is created, and undoing that puts it in the trash instead
        // of erasing it.
        QTest::newRow("hold for a work item's new task")
            << K::holdTime
            << at(R"({"start":"%1","end":"%2","block":true,"accountEmail":"a","calendarId":"c","work":{"source":"linear","id":"L-9","title":"Fix login","url":"x.example/issue/9"}})",
                  10, 13)
            << u"Fix login, at %1, 5 min, block, on a|c, linear:L-9"_s.arg(t10)
            << u"Fix login, at %1, 5 min, trashed, block, on a|c, linear:L-9"_s.arg(t10);
        // Nothing matches linear:L-1, so the linked references are tried: "nocolon" is passed over
        // and "github:42" finds Report, whose own title and work stay. 59.9 minutes are cut to 59,
        // not rounded. An account without a calendar leaves no calendar choice. The undo clears
        // the time and the block but leaves the 59 minutes.
        QTest::newRow("hold for a work item found through a link")
            << K::holdTime
            << at(R"({"start":"%1","durationMinutes":59.9,"block":true,"accountEmail":"a","work":{"source":"linear","id":"L-1","linked":["nocolon","github:42"]}})",
                  10)
            << u"Report, at %1, 59 min, block, github:42"_s.arg(t10) << u"Report, unscheduled, 59 min, github:42"_s;
        QTest::newRow("hold for a task") << K::holdTime << at(R"({"taskId":"@TASK","start":"%1","end":"%2"})", 10, 13)
                                         << u"Report, at %1, 5 min, github:42"_s.arg(t10)
                                         << u"Report, unscheduled, 5 min, github:42"_s;
        // Creating keeps the 2 minutes as given. The least of 5 applies to the holds above and to
        // the update below, where the same 2 becomes 5.
        QTest::newRow("create a task")
            << K::createTask
            << QByteArray(R"({"title":"Call Sam","notes":"re: budget","dueDate":"2025-03-04","durationMinutes":2})")
            << u"Call Sam, unscheduled, 2 min"_s << u"Call Sam, unscheduled, 2 min, trashed"_s;
        QTest::newRow("schedule a task") << K::scheduleTask
                                         << at(R"({"taskId":"@TASK","start":"%1","durationMinutes":50})", 10)
                                         << u"Report, at %1, 50 min, github:42"_s.arg(t10)
                                         << u"Report, unscheduled, 50 min, github:42"_s;
        QTest::newRow("complete a task") << K::completeTask << QByteArray(R"({"taskId":"@TASK"})")
                                         << u"Report, unscheduled, 30 min, done, github:42"_s
                                         << u"Report, unscheduled, 30 min, github:42"_s;
        QTest::newRow("delete a task") << K::deleteTask << QByteArray(R"({"taskId":"@TASK"})")
                                       << u"Report, unscheduled, 30 min, trashed, github:42"_s
                                       << u"Report, unscheduled, 30 min, github:42"_s;
        // The title is stored with its outer spaces, since blankness is tested but nothing is
        // trimmed. Undoing an edit also restores the 30 minutes, unlike undoing a schedule, which
        // leaves the new length.
        QTest::newRow("update a task")
            << K::updateTask
            << QByteArray(R"({"taskId":"@TASK","title":" Report v2 ","durationMinutes":2,"someday":true})")
            << u" Report v2 , unscheduled, 5 min, someday, github:42"_s << u"Report, unscheduled, 30 min, github:42"_s;
        // In the raw string "\t" reaches the JSON parser as an escape and becomes a tab, so the
        // title is white space only. Both unusable values are ignored instead of failing the
        // action or clearing the field.
        QTest::newRow("update a task: a blank title and an unreadable day keep theirs")
            << K::updateTask << QByteArray(R"({"taskId":"@TASK","title":" \t ","dueDate":"next week"})")
            << u"Report, unscheduled, 30 min, github:42"_s << u"Report, unscheduled, 30 min, github:42"_s;
    }
    void taskKindsAndTheirUndo() {
        QFETCH(PlenwickAction::Kind, kind);
        QFETCH(QByteArray, payload);
        QFETCH(QString, after);
        QFETCH(QString, undone);
        // The work reference is what lets the link row find this task, and it shows in the
        // expected texts of the rows that act on it.
        const TaskItem report = addTask(u"Report"_s, [](TaskItem& t) { t.work = u"github:42"_s; });
        payload.replace("@TASK", report.id.toString(QUuid::WithoutBraces).toUtf8());

        const Outcome outcome = perform(kind, payload);
        QVERIFY(!outcome.eventKey);
        QVERIFY(!outcome.result);
        // For a task the action created, its id is known only from the recipe, so it is dug out of
        // whichever alternative is held: a taskID that converts to QUuid, then the id of a kept
        // task, else Report's. A member that does not convert, such as an optional id, falls
        // through. The explicit return type makes the branches agree.
        const QUuid id = std::visit(
            [&](const auto& r) -> QUuid {
                if constexpr (requires {
                                  { r.taskID } -> std::convertible_to<QUuid>;
                              })
                    return r.taskID;
                else if constexpr (requires { r.task.id; }) return r.task.id;
                else return report.id;
            },
            outcome.inverse.value);
        QCOMPARE(describe(tasks().task(id)), after);
        undo(outcome.inverse);
        QCOMPARE(describe(tasks().task(id)), undone);
    }

    void taskKindsThatFindNothingToDo() {
        const TaskItem done = addTask(u"Done"_s, [](TaskItem& t) {
            t.isCompleted = true;
            t.completedAt = kNow;
        });
        const QByteArray payload = u"{\"taskId\":\"%1\"}"_s.arg(done.id.toString(QUuid::WithoutBraces)).toUtf8();
        // No recipe must come back for a task that was already done. One would let an undo reopen
        // a task the user had completed without the assistant.
        QCOMPARE(perform(PlenwickAction::Kind::completeTask, payload), Outcome{});
        // This puts the task in the trash, so the delete that follows finds it trashed already and
        // again returns no recipe, which keeps an undo from restoring what the user threw away.
        tasks().deleteTask(done, false, u"Deleted"_s);
        QCOMPARE(perform(PlenwickAction::Kind::deleteTask, payload), Outcome{});
        // Undoing what touches a task that is gone for good changes nothing.
        tasks().deleteForever(*tasks().task(done.id));
        const QList<TaskItem> before = store().tasks();
        // The recipes that name the erased task, and the empty one, have to return quietly. A
        // ServiceError from one of them would escape undo() and fail the test.
        for (const Inv& recipe : {Inv(Inv::DeleteTask{done.id}), Inv(Inv::ToggleComplete{done.id}),
                                  Inv(Inv::RestoreTask{done.id}), Inv(Inv::RestoreSchedule{done.id, kNow, 5}),
                                  Inv(Inv::RestoreWork{done.id, kNow, 5, true, std::nullopt}), Inv()})
            undo(recipe);
        QCOMPARE(store().tasks(), before);
        // Moving or restoring an event that is not there can't be achieved, so it is reported.
        // Deleting one that is gone, at the end, succeeds because the wanted state already holds.
        QCOMPARE(failureOf(executor().undo(Inv::MoveEvent{u"gone"_s, kNow, kNow})), u"Couldn't find the event."_s);
        QCOMPARE(failureOf(executor().undo(Inv::RestoreEvent{u"gone"_s, {}, {}, {}, kNow, kNow})),
                 u"Couldn't find the event."_s);
        undo(Inv::DeleteEvent{u"gone"_s});
    }

    // Undoing an edit puts back what an edit can change and leaves what the user did since: here the
    // task was planned and went to the trash.
    void undoingAnEditKeepsLaterScheduleAndTrash() {
        const TaskItem report = addTask(u"Report"_s);
        const Outcome edited = perform(
            PlenwickAction::Kind::updateTask,
            u"{\"taskId\":\"%1\",\"title\":\"Board report\"}"_s.arg(report.id.toString(QUuid::WithoutBraces)).toUtf8());
        // The edit's recipe already exists at this point, so it knows nothing of the planning or
        // the deletion.
        tasks().schedule(*tasks().task(report.id), kNow.addSecs(600), 45, true);
        tasks().deleteTask(*tasks().task(report.id), false, u"Deleted"_s);
        undo(edited.inverse);
        // The title and the length go back, the latter from 45 to 30 because an edit can change
        // it. The start at ten minutes from now and the trash stay, as an edit does not touch
        // them.
        QCOMPARE(describe(tasks().task(report.id)),
                 u"Report, at %1, 30 min, trashed"_s.arg(kNow.addSecs(600).toUTC().toString(u"HH:mm"_s)));
    }

    // ---- Slack -----------------------------------------------------------------------------------------

    void slackReplies() {
        // A Slack external id has the form "team|user"; the part before the bar is the team, and
        // the whole of it serves as the connection's id.
        const provideraccounts::Connected slack = connect(u"slack"_s);
        SlackConnection mine;
        mine.id = slack.externalId;
        mine.teamId = slack.externalId.section(u'|', 0, 0);
        mine.usesOAuth = true;
        // A teammate on the same team who comes first: their token cannot take back Ann's message.
        SlackConnection teammate = mine;
        teammate.id = mine.teamId + u"|UOTHER"_s;
        teammate.usesOAuth = false;
        store().setSlackConnections({mine});
        const auto scheduled = [&] { return simList(u"/_dev/sim/slack/messages"_s, slack.externalId, u"scheduled"_s); };

        const Outcome later =
            perform(PlenwickAction::Kind::replySlack,
                    u"{\"text\":\"Later\",\"channel\":\"C0ENG\",\"sendAt\":\"%1\"}"_s.arg(in(60)).toUtf8());
        const auto* recipe = later.inverse.as<Inv::DeleteScheduledSlack>();
        QVERIFY(recipe);
        QCOMPARE(recipe->connectionID, mine.id);
        QCOMPARE(recipe->teamId, mine.teamId);
        // The time comes back as text in the result, so it is parsed before comparing; in(60) is
        // 3600 seconds from now.
        QCOMPARE(QDateTime::fromString(later.result->value(u"scheduledFor"_s), Qt::ISODate), kNow.addSecs(3600));
        QCOMPARE(scheduled().size(), 1);
        // The teammate is placed first to show that the undo goes by the recipe's connection and
        // not by the first one that has the right team.
        store().setSlackConnections({teammate, mine});
        undo(later.inverse);
        QCOMPARE(scheduled().size(), 0);
        store().setSlackConnections({mine});

        // Ten seconds ahead goes out at once; without a time it goes out with nothing to report.
        const Outcome soon = perform(
            PlenwickAction::Kind::replySlack,
            u"{\"text\":\"Soon\",\"channel\":\"C0ENG\",\"sendAt\":\"%1\"}"_s.arg(wire(kNow.addSecs(10))).toUtf8());
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the QCOMPARE macro. The Outcome has no recipe, as a message already sent is
        // not taken back.
        QCOMPARE(soon, (Outcome{Inv(), std::nullopt, QMap<QString, QString>{{u"sentNow"_s, u"true"_s}}}));
        QCOMPARE(perform(PlenwickAction::Kind::replySlack, R"({"text":"Now","channel":"C0ENG"})"), Outcome{});

        // Once its time has come the message cannot be taken back.
        const Outcome gone =
            perform(PlenwickAction::Kind::replySlack,
                    u"{\"text\":\"Gone\",\"channel\":\"C0ENG\",\"sendAt\":\"%1\"}"_s.arg(in(60)).toUtf8());
        // Moves the server's clock by two hours, past the message's one hour, so the fake has sent
        // it by the time the undo asks.
        QCOMPARE(m_server.postJson(u"/_dev/clock"_s, {{"advanceSeconds", 7200}}).status, 200);
        QCOMPARE(failureOf(executor().undo(gone.inverse)), u"That message has already gone out."_s);
        // No connection belongs to this team, so the undo fails on the workspace before it could
        // come to the message.
        QCOMPARE(failureOf(executor().undo(Inv::DeleteScheduledSlack{u"TNONE"_s, u"C"_s, u"Q"_s, std::nullopt})),
                 u"Couldn't find that Slack workspace."_s);
    }

    // ---- Linear ----------------------------------------------------------------------------------------

    void linearIssues() {
        const provideraccounts::Connected linear = connect(u"linear"_s);
        LinearConnection connection;
        connection.id = linear.externalId;
        connection.usesOAuth = true;
        connection.viewerId = u"viewer"_s;
        store().setLinearConnections({connection});
        const auto issues = [&] { return simList(u"/_dev/sim/linear/issues"_s, linear.externalId, u"issues"_s); };
        // Reads the fake again on each call, so it shows the present state and not a kept one. An
        // issue that isn't listed gives an empty object, which is how the test sees that one has
        // been trashed.
        const auto named = [&](const QString& identifier) {
            for (const QJsonValue v : issues())
                if (v.toObject().value("identifier").toString() == identifier) return v.toObject();
            return QJsonObject();
        };
        const QJsonObject eng = named(u"ENG-101"_s);
        const QString teamId = eng.value("teamId").toString();
        QVERIFY(!teamId.isEmpty());

        // "assignToMe" is the text "no" and not the boolean false, so it does not switch the
        // assignment off: the issue still goes to the connection's viewer, as checked below.
        const Outcome created =
            perform(PlenwickAction::Kind::createLinearIssue,
                    u"{\"teamId\":\"%1\",\"title\":\"Retry the sync\",\"assignToMe\":\"no\"}"_s.arg(teamId).toUtf8());
        const QString issueId = created.result->value(u"issueId"_s);
        QCOMPARE(created.inverse, Inv(Inv::TrashLinear{issueId, connection.id}));
        const QJsonObject made = named(created.result->value(u"identifier"_s));
        QCOMPARE(made.value("title").toString(), u"Retry the sync"_s);
        QCOMPARE(made.value("assigneeId").toString(), u"viewer"_s);
        QCOMPARE(syncs(), QStringList{u"linear "_s + connection.id + u" poll"_s});
        undo(created.inverse);
        QVERIFY(named(created.result->value(u"identifier"_s)).isEmpty());
        // One sync was asked for by the create and a second by its undo, so the task list also
        // follows the removal.
        QCOMPARE(syncs().size(), 2);

        LinearRef ref;
        ref.issueId = eng.value("id").toString();
        ref.identifier = u"ENG-101"_s;
        ref.teamId = teamId;
        ref.connectionID = connection.id;
        const TaskItem task = addTask(u"ENG-101"_s, [&](TaskItem& t) { t.source = TaskSource::linear(ref); });
        const QByteArray done = u"{\"issueId\":\"%1\",\"state\":\"completed\"}"_s.arg(ref.issueId).toUtf8();
        const Outcome closed = perform(PlenwickAction::Kind::updateLinearIssue, done);
        QCOMPARE(closed.inverse, Inv(Inv::ReopenLinear{ref.issueId, task.id}));
        QCOMPARE(named(u"ENG-101"_s).value("stateName").toString(), u"Done"_s);
        undo(closed.inverse);
        QCOMPARE(named(u"ENG-101"_s).value("stateName").toString(), u"Todo"_s);

        // A team without an "unstarted" state reopens to "started".
        QCOMPARE(
            m_server
                .postJson(u"/_dev/sim/linear/states"_s, {{"externalId", linear.externalId},
                                                         {"states", QJsonArray{QJsonObject{{"id", teamId + u"_todo"_s},
                                                                                           {"teamId", teamId},
                                                                                           {"name", "Todo"},
                                                                                           {"type", "backlog"},
                                                                                           {"position", 1}}}}})
                .status,
            200);
        undo(perform(PlenwickAction::Kind::updateLinearIssue, done).inverse);
        QCOMPARE(named(u"ENG-101"_s).value("stateName").toString(), u"In Progress"_s);
        QCOMPARE(failureOf(executor().undo(Inv::TrashLinear{u"x"_s, u"nowhere"_s})),
                 u"Couldn't find that Linear workspace."_s);
    }

    // What the assistant set or completed goes back to the state the issue had
    // (In Progress, not Todo), also when undone from the kept recipe after a restart.
    void linearUndoGoesBackToTheStateItHad() {
        const provideraccounts::Connected linear = connect(u"linear"_s);
        LinearConnection connection;
        connection.id = linear.externalId;
        connection.usesOAuth = true;
        connection.viewerId = u"viewer"_s;
        store().setLinearConnections({connection});
        const auto named = [&](const QString& identifier) {
            for (const QJsonValue v : simList(u"/_dev/sim/linear/issues"_s, linear.externalId, u"issues"_s))
                if (v.toObject().value("identifier").toString() == identifier) return v.toObject();
            return QJsonObject();
        };
        const QJsonObject eng = named(u"ENG-101"_s);
        LinearRef ref;
        ref.issueId = eng.value("id").toString();
        ref.identifier = u"ENG-101"_s;
        ref.teamId = eng.value("teamId").toString();
        ref.connectionID = connection.id;
        TaskItem task = addTask(u"ENG-101"_s, [&](TaskItem& t) { t.source = TaskSource::linear(ref); });
        const QByteArray started = u"{\"issueId\":\"%1\",\"state\":\"started\"}"_s.arg(ref.issueId).toUtf8();
        perform(PlenwickAction::Kind::updateLinearIssue, started);
        QCOMPARE(named(u"ENG-101"_s).value("stateName").toString(), u"In Progress"_s);
        // As the next sync leaves the task.
        ref.stateName = u"In Progress"_s;
        task = *tasks().task(task.id);
        task.source = TaskSource::linear(ref);
        tasks().update(task);

        const QByteArray done = u"{\"issueId\":\"%1\",\"state\":\"completed\"}"_s.arg(ref.issueId).toUtf8();
        const Outcome closed = perform(PlenwickAction::Kind::updateLinearIssue, done);
        QCOMPARE(closed.inverse, Inv(Inv::ReopenLinear{ref.issueId, task.id, u"In Progress"_s}));
        QCOMPARE(named(u"ENG-101"_s).value("stateName").toString(), u"Done"_s);
        // Writing and reading must use the same date form, or times in a recipe would come back
        // changed or not at all.
        const QByteArray kept = json::toBytes(closed.inverse, json::DateForm::ReferenceSeconds);
        undo(json::fromBytes<PlenwickInverse>(kept, json::DateForm::ReferenceSeconds));
        QCOMPARE(named(u"ENG-101"_s).value("stateName").toString(), u"In Progress"_s);

        // Completing the task keeps the state in the recipe, for the task's own reopening.
        const QByteArray complete = u"{\"taskId\":\"%1\"}"_s.arg(task.id.toString(QUuid::WithoutBraces)).toUtf8();
        const Outcome completed = perform(PlenwickAction::Kind::completeTask, complete);
        QCOMPARE(completed.inverse, Inv(Inv::ToggleComplete{task.id, u"In Progress"_s}));
        undo(completed.inverse);
        QVERIFY(!tasks().task(task.id)->isCompleted);
    }

    // ---- GitHub ----------------------------------------------------------------------------------------

    void gitHubReviews() {
        const provideraccounts::Connected github = connect(u"github"_s);
        GitHubConnection connection;
        connection.id = github.externalId;
        connection.login = u"ann"_s;
        store().setGithubConnections({connection});

        QCOMPARE(failureOf(executor().perform(action(PlenwickAction::Kind::reviewGitHubPR,
                                                     R"({"repo":"acme/web-app","number":57,"event":"approve"})"))),
                 u"GitHub doesn't let you approve or request changes on your own pull request."_s);
        // A review that GitHub refused changed nothing there, so no sync is asked for.
        QCOMPARE(syncs(), QStringList());

        // The number is given as text here and as a number above; both forms are accepted.
        const Outcome commented = perform(PlenwickAction::Kind::reviewGitHubPR,
                                          R"({"repo":"acme/web-app","number":"42","event":"comment","body":"Nice"})");
        // A posted review comment has no recipe, so the action can't be undone. What it does
        // return is the link to the pull request.
        QCOMPARE(commented.inverse, Inv());
        QVERIFY(commented.result->value(u"url"_s).contains(u"/pull/42"_s));
        QCOMPARE(syncs(), QStringList{u"github "_s + connection.id + u" poll"_s});
    }

    // ---- recipes kept as JSON between doing and undoing -------------------------------------------------------------

    void recipesUndoAfterARestart() {
        const TaskItem report = addTask(u"Report"_s);
        QMap<QString, PlenwickInverse> recipes;
        // The payload gives a start without an end or a duration, which is enough for scheduling a
        // task.
        recipes.insert(u"a1"_s, perform(PlenwickAction::Kind::scheduleTask,
                                        u"{\"taskId\":\"%1\",\"start\":\"%2\"}"_s
                                            .arg(report.id.toString(QUuid::WithoutBraces), in(30))
                                            .toUtf8())
                                    .inverse);
        const Outcome made =
            perform(PlenwickAction::Kind::createEvent,
                    u"{\"title\":\"Kept\",\"start\":\"%1\",\"end\":\"%2\"}"_s.arg(in(60), in(90)).toUtf8());
        recipes.insert(u"a2"_s, made.inverse);
        const QByteArray kept = json::toBytes(recipes, json::DateForm::ReferenceSeconds);

        // What the program reads back after a restart, undone by an executor of its own.
        QVERIFY(tasks().task(report.id)->scheduledStart);
        // Waits until the event is shown, so that its absence after the undo is the undo's work
        // and not a late arrival.
        QTRY_VERIFY(shown(*made.eventKey));
        const auto read = json::fromBytes<QMap<QString, PlenwickInverse>>(kept, json::DateForm::ReferenceSeconds);
        QCOMPARE(read, recipes);
        // QMap goes through its keys in order, so the schedule under "a1" is undone before the
        // event under "a2".
        for (const PlenwickInverse& recipe : read) undo(recipe);
        QVERIFY(!tasks().task(report.id)->scheduledStart);
        QVERIFY(afterReading([&] { return !shown(*made.eventKey); }));
    }

    // ---- fixtures mode ---------------------------------------------------------------------------------

    void fixturesModeDoesNothing() {
        const TaskItem report = addTask(u"Report"_s);
        const QList<TaskItem> tasksBefore = store().tasks();
        const QList<CalendarEvent> eventsBefore = store().events();
        const qint64 mark = f().lastRequest();
        // Kept in a variable and used for both directions, since the perform() and undo() helpers
        // of this class build executors with fixtures off.
        const ActionExecutor fixtures = executor(true);
        // Carries the fields of several kinds at once and names a real task and a valid time, so
        // that kinds such as completing or deleting would change something if fixtures mode did
        // not stop them.
        const QByteArray payload =
            u"{\"taskId\":\"%1\",\"title\":\"x\",\"start\":\"%2\",\"end\":\"%3\",\"text\":\"x\",\"channel\":\"C\"}"_s
                .arg(report.id.toString(QUuid::WithoutBraces), in(10), in(40))
                .toUtf8();
        // Counts through the enum's values and relies on `unknown` being the last of them; a kind
        // added after it would not be covered.
        for (int k = 0; k <= int(PlenwickAction::Kind::unknown); ++k)
            QCOMPARE(asynctest::run(fixtures.perform(action(PlenwickAction::Kind(k), payload))), Outcome{});
        // With fixtures off this recipe would put Report in the trash, and the move after it would
        // fail with "Couldn't find the event.". Here the first must change nothing and the second
        // must not throw.
        asynctest::run(fixtures.undo(Inv::DeleteTask{report.id}));
        asynctest::run(fixtures.undo(Inv::MoveEvent{u"gone"_s, kNow, kNow}));
        QCOMPARE(store().tasks(), tasksBefore);
        QCOMPARE(store().events(), eventsBefore);
        QCOMPARE(f().requestsSince(mark), QStringList());
    }
};

// Runs the tests with a QCoreApplication, which gives the coroutines and QTRY_ checks their event
// loop without needing a display. The class lives in a source file, so its moc output has to be
// included after it.
QTEST_GUILESS_MAIN(TestActionExecutor)
}  // namespace tst_ActionExecutor
#include "tst_ActionExecutor.moc"
