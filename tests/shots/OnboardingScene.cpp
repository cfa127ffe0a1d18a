/*
 * Moves the scene's store through the states of a first run by writing accounts, calendars,
 * connections and triage results straight into it. The functions that overwrite fixture data call
 * keep() first, which takes a single snapshot. landGoogle() builds on that snapshot and does
 * nothing until another call has taken it. reset() writes the snapshot back and clears what it
 * does not cover, such as the tool connections and the connect state.
 */
#include "OnboardingScene.h"
#include "SceneStore.h"

#include "Services/Server/AssistantAPI.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AsyncClock.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Onboarding/Flow/OnboardingFlowModel.h"
#include "Views/Onboarding/Steps/OnboardingStepModels.h"

using namespace Qt::StringLiterals;

namespace {

// What the fixture held before a scene changed it.
struct Kept {
    // Tells a taken snapshot from a blank one, since empty lists and a missing sync time are valid
    // contents too.
    bool held = false;
    QList<GoogleAccount> accounts;
    QList<GCalendar> calendars;
    AppSettings settings;
    std::optional<QDateTime> lastSyncAt;
};

// One snapshot for the whole process, built at first use; the scene object itself holds no state.
Kept& kept() {
    static Kept k;
    return k;
}

// Must run before the first write of a scene. A later call leaves the snapshot alone:
// connectTools() after withoutCalendars() would otherwise save the emptied lists, and reset()
// would bring those back as the fixture.
void keep() {
    AppStore* s = sceneStore();
    if (!s || kept().held) return;
    kept() = {true, s->accounts(), s->calendars(), s->settings(), s->lastSyncAt()};
}

PlenwickTriageItem item(const QString& id, PlenwickTriageSource source, const QString& title, const QString& meta) {
    PlenwickTriageItem i;
    i.id = id;
    i.source = source;
    i.title = title;
    i.meta = meta;
    return i;
}

}  // namespace

void OnboardingScene::withoutCalendars(bool started) {
    AppStore* s = sceneStore();
    if (!s) return;
    keep();
    setStarted(started);
    s->setAccounts({});
    s->setCalendars({});
}

void OnboardingScene::landGoogle() {
    AppStore* s = sceneStore();
    if (!s || !kept().held) return;
    // A copy, so the shared calendar added below never enters the snapshot and reset() removes it.
    QList<GCalendar> calendars = kept().calendars;
    GCalendar shared;
    shared.id = u"maya.chen@example.com"_s;
    // value(0) yields a default account when the kept list is empty, where indexing would be out
    // of range.
    shared.accountEmail = kept().accounts.value(0).email;
    shared.summary = u"Maya Chen"_s;
    shared.colorHex = u"#8E24AA"_s;
    shared.accessRole = u"reader"_s;
    calendars << shared;
    s->setLastSyncAt(s->clock().now());
    s->setConnecting(ConnectFlow::google);
    // The account is in the store before success is reported, so whatever reacts to the outcome
    // already finds it. The calendars follow once the flow no longer counts as connecting.
    s->setAccounts(kept().accounts);
    s->reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(kept().accounts.value(0).email));
    s->setConnecting(std::nullopt);
    s->setCalendars(calendars);
}

void OnboardingScene::connectTools() {
    AppStore* s = sceneStore();
    if (!s) return;
    keep();
    SlackConnection slack;
    slack.id = u"T024|U042"_s;
    slack.teamId = u"T024"_s;
    slack.teamName = u"Acme"_s;
    slack.userId = u"U042"_s;
    slack.userName = u"ana"_s;
    slack.addedAt = s->clock().now();
    slack.usesOAuth = true;
    s->setSlackConnections({slack});

    LinearConnection linear;
    linear.id = u"lin-acme"_s;
    linear.organizationName = u"Acme Engineering"_s;
    linear.viewerEmail = u"ana@example.com"_s;
    linear.addedAt = s->clock().now();
    linear.teamFilter = LinearSelection::only({u"t-core"_s});
    linear.stateFilter = LinearSelection::only({u"Todo"_s, u"In Progress"_s});
    linear.onComplete = LinearCompleteAction::done;
    s->setLinearConnections({linear});

    // The cache is filled under linear.id, the same id the stored connection carries, so the lists
    // can be found for this workspace.
    SettingsFetchCache& cache = s->integrationsPart()->fetchCache();
    QList<LinearAPI::TeamInfo> teams{{u"t-core"_s, u"CORE"_s, u"Core"_s},
                                     {u"t-design"_s, u"DES"_s, u"Design"_s},
                                     {u"t-growth"_s, u"GRO"_s, u"Growth"_s},
                                     {u"t-mobile"_s, u"MOB"_s, u"Mobile"_s},
                                     {u"t-platform"_s, u"PLT"_s, u"Platform"_s}};
    SettingsFetchCache::sortTeams(teams);
    cache.putTeams(linear.id, teams);
    const auto state = [](const char* name, const char* type, double position) {
        return LinearAPI::StateInfo{QString::fromLatin1(name) + u"-core"_s, QString::fromLatin1(name),
                                    QString::fromLatin1(type), position, u"t-core"_s};
    };
    cache.putStates(
        linear.id, {state("Backlog", "backlog", 0), state("Todo", "unstarted", 1), state("In Progress", "started", 2),
                    state("In Review", "started", 3), state("Done", "completed", 4), state("Canceled", "canceled", 5)});
}

void OnboardingScene::found(int count, int handled) {
    AppStore* s = sceneStore();
    if (!s || !s->assistantPart()) return;
    keep();
    const QList<PlenwickTriageItem> items{
        item(u"t1"_s, PlenwickTriageSource::slack, u"Maya asked for the Q3 numbers before Thursday"_s,
             u"#product \u00B7 2 h ago"_s),
        item(u"t2"_s, PlenwickTriageSource::conflict, u"Design critique overlaps your 1:1 with Omar"_s,
             u"Tuesday 14:30"_s),
        item(u"t3"_s, PlenwickTriageSource::github, u"Review: calendar sync retries"_s, u"acme/plenwick #482"_s),
        item(u"t4"_s, PlenwickTriageSource::linear, u"ENG-212 is due tomorrow"_s, QString())};
    AssistantAPI::TodayResult result;
    result.today.enabled = true;
    // mid() stops at the end of the list: a count of 2 gives t1 and t2, 0 gives none, and 9 gives
    // all four.
    result.today.triage.needsYou = items.mid(0, count);
    result.today.triage.handledCount = handled;
    result.today.triage.scannedCount = 40;
    // Carries both numbers, so found(3, 12) yields "scene-3-12" and results with other arguments
    // have other raw bytes.
    result.raw = "scene-" + QByteArray::number(count) + '-' + QByteArray::number(handled);
    s->assistantPart()->takeToday(result, s->today().date().toString(Qt::ISODate));
}

void OnboardingScene::setStarted(bool started) {
    UserDefaults::instance().setValue(QString::fromLatin1(OnboardingFlags::kStarted), started);
}

void OnboardingScene::googleWaits() {
    if (AppStore* s = sceneStore()) {
        s->setIsSigningIn(true);
        s->setConnecting(ConnectFlow::google);
    }
}

void OnboardingScene::googleFails(const QString& failure) {
    AppStore* s = sceneStore();
    if (!s) return;
    // The failure is reported while the flow still counts as connecting; after that, both marks
    // set by googleWaits() are taken off.
    s->reportConnect(ConnectFlow::google, ConnectOutcome::Result::failed(failure));
    s->setConnecting(std::nullopt);
    s->setIsSigningIn(false);
}

void OnboardingScene::recordStart(QObject* step) {
    if (auto* model = qobject_cast<ConnectStepModel*>(step)) model->recordStartForTesting();
}

void OnboardingScene::reset() {
    AppStore* s = sceneStore();
    // The flags live outside the store, so they are cleared even when there is none.
    OnboardingFlags::clear();
    if (!s) return;
    // The calendar pick's once-only defaults start again with the next scene.
    CalendarPickModel::handled().clear();
    if (kept().held) {
        s->setAccounts(kept().accounts);
        s->setCalendars(kept().calendars);
        s->setSettings(kept().settings);
        s->setLastSyncAt(kept().lastSyncAt);
        // Drops held as well, so the next scene's keep() takes a fresh snapshot.
        kept() = {};
    }
    // Connections are not part of the snapshot: they are emptied, not restored.
    s->setSlackConnections({});
    s->setLinearConnections({});
    s->setConnecting(std::nullopt);
    s->setIsSigningIn(false);
    if (s->assistantPart()) s->assistantPart()->reset();
}

// Has an effect only when the store's clock is a ManualClock; with another clock or no store the
// pointer is null and the call does nothing.
void OnboardingScene::advanceClock(int milliseconds) {
    AppStore* s = sceneStore();
    if (auto* manual = s ? dynamic_cast<async::ManualClock*>(&s->clock()) : nullptr)
        manual->advance(std::chrono::milliseconds(milliseconds));
}
