// Launch speed and memory of the program against a bare Qt Quick window, both
// started the same way in the same run: the time from starting the process to
// its main window exposed, to its first frame, to its first frame drawn with
// the week's cards on it, and to its settled frame (the last frame of the
// launch: the window then draws nothing for a second, and that frame shows the
// week's cards), and the resident memory once settled. The program
// starts signed in on a private data folder holding 10,000 cached events and
// 2,000 tasks (busy), or a year of one event a day and 30 tasks (sparse: the
// program's fixed cost, with a few cards to draw), with a private home and no server to reach: where the system
// allows it, both run in a network namespace of their own, so a server left
// listening on the program's address cannot end the stored session. The drawn
// week is the settled frame: what a user sees as the launch's end, after the
// cards that arrive or move once the first of them are drawn.
//
// The pointer is parked in the screen's corner, away from both windows: a
// virtual display starts it at the screen's middle, over the program's week,
// where the card under it would show its hover and, later, its tooltip, and the
// launch would count as ending only after them.
//
// Needs an X display and a keyring: run it under scripts/test-session.sh (as
// with the tests). It refuses to run where a session is already stored, so it
// never touches a real user's keyring items.
#include "App/LaunchTimes.h"
#include "Models/AppSettings.h"
#include "Models/AuthTokens.h"
#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/JsonCodec.h"
#include "Models/TaskItem.h"
#include "Models/UserSession.h"
#include "Services/AuthClient.h"
#include "Services/Keychain.h"
#include "Services/Persistence.h"
#include "Support/AppPaths.h"
#include "SeedRecords.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kEmail = u"ana@example.com"_s;
const QString kOwner = u"user-1"_s;

// What the data folder holds: events over the year around today, from 08:00
// on each day with `perDay` of them, and tasks with some scheduled in the
// month around today.
struct Seed {
    int events;
    int perDay;
    int tasks;
};
// A busy user: about 27 events a day, so the week on show has its share.
constexpr Seed kBusy{10000, 27, 2000};
// A few cards in the week: what the program costs with next to nothing to show.
constexpr Seed kSparse{365, 1, 30};

void seedDataFolder(const Seed& stored) {
    using Key = Persistence::Key;
    const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));
    Persistence::save(QList<GoogleAccount>{{kEmail, u"Ana"_s, std::nullopt, true, today.addDays(-400), false,
                                            CalendarProvider::google}},
                      Key::accounts);
    QList<GCalendar> calendars;
    for (const QString& id : {u"primary"_s, u"team@group.calendar.google.com"_s}) {
        GCalendar c;
        c.id = id;
        c.accountEmail = kEmail;
        c.summary = id == u"primary"_s ? kEmail : u"Team"_s;
        c.colorHex = u"#33AA77"_s;
        c.accessRole = u"owner"_s;
        c.isPrimary = id == u"primary"_s;
        calendars.append(c);
    }
    Persistence::save(calendars, Key::calendarSources);
    Persistence::save(seed::tasks(stored.tasks, today, -600, -15), Key::tasks);
    Persistence::save(AppSettings{}, Key::settings);
    seed::EventSpread spread;
    spread.first = today.addDays(-qMin(182, stored.events / stored.perDay / 2)).addSecs(8 * 3600);
    spread.perDay = stored.perDay;
    spread.step = 1200;
    Persistence::save(seed::events(stored.events, spread), Key::events);
    Persistence::save(u"48213"_s, Key::syncCursor);
    Persistence::save(QStringList{u"events"_s, u"calendarSources"_s, u"linearIssues"_s, u"githubItems"_s,
                                  u"firefliesItems"_s},
                      Key::feedCollections);
    Persistence::setSyncOwner(kOwner);
    Persistence::flushAll();
}

QString sessionItem() { return QString::fromLatin1(AuthClient::sessionAccount); }
QString tokensItem() { return QString::fromLatin1(AuthClient::tokensAccount); }

void storeSession() {
    UserSession session;
    session.sub = kOwner;
    session.email = kEmail;
    session.name = u"Ana"_s;
    session.signedInAt = QDateTime::currentDateTimeUtc();
    const AuthTokens tokens{u"access-token"_s, u"refresh-token"_s, QDateTime::currentDateTimeUtc().addDays(1)};
    Keychain::set(json::toBytes(tokens, json::DateForm::ReferenceSeconds), tokensItem());
    Keychain::set(json::toBytes(session, json::DateForm::ReferenceSeconds), sessionItem());
}

// The clock the programs stamp their launch times by.
qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Launch {
    double exposed = 0;      // seconds from the start
    double frame = 0;
    double loadedFrame = 0;
    double settledFrame = 0;
    double residentMiB = 0;
};

// The command that starts a program without a network: unshare(1), when it
// can make a network namespace here; otherwise none (the programs then reach
// whatever listens on loopback).
QStringList withoutNetwork() {
    for (const QStringList& command : {QStringList{u"unshare"_s, u"--net"_s},
                                       QStringList{u"unshare"_s, u"--net"_s, u"--map-root-user"_s}}) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(command.first(), command.mid(1) + QStringList{u"true"_s});
        if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return command;
    }
    std::fprintf(stderr, "no network namespace: the programs may reach a server on loopback\n");
    return {};
}

// Starts `program` and reads its launch times; absent when it did not settle
// on a loaded frame within 60 s.
std::optional<Launch> launch(const QString& program, const QProcessEnvironment& environment,
                             const QStringList& wrapper) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    const qint64 start = monotonicNanoseconds();
    if (wrapper.isEmpty()) process.start(program, {});
    else process.start(wrapper.first(), wrapper.mid(1) + QStringList{program});
    Launch result;
    bool settled = false;
    QByteArray pending;
    while (!settled && process.waitForReadyRead(60000)) {
        pending += process.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() < 3 || words[0] != "launch-time") continue;
            const double seconds = double(words[2].toLongLong() - start) / 1e9;
            if (words[1] == "exposed") result.exposed = seconds;
            else if (words[1] == "frame") result.frame = seconds;
            else if (words[1] == "loaded-frame") result.loadedFrame = seconds;
            else if (words[1] == "settled-frame" && words.size() >= 4) {
                result.settledFrame = seconds;
                result.residentMiB = words[3].toDouble() / 1024;
                settled = true;
            }
        }
    }
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
    if (!settled) return std::nullopt;
    return result;
}

// Moves the pointer to the screen's top-left corner, which neither window covers
// (both open centred, smaller than the screen).
void parkPointer() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) QCursor::setPos(screen, screen->geometry().topLeft());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

// One iteration starts the bare window, then the program; the counters are
// medians over the iterations, the iteration time the program's settled frame.
static void BM_LaunchAgainstBareWindow(benchmark::State& state, const Seed& stored) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(LaunchTimes::kVariable), u"1"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    for (const auto& [variable, folder] : {std::pair{"HOME", "home"}, {"XDG_DATA_HOME", "data"},
                                           {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
                                           {"XDG_RUNTIME_DIR", "run"}}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(variable), path);
    }
    QFile::setPermissions(home.filePath(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program's own data folder under the private home.
    AppPaths::setDataDirectoryForTesting(home.filePath(u"data/Plenwick/Plenwick"_s));
    Persistence::Testing::reset();
    seedDataFolder(stored);
    storeSession();

    const QStringList wrapper = withoutNetwork();
    std::vector<double> bareExposed, bareFrame, bareResident, exposed, frame, firstCards, week, resident;
    parkPointer();
    for (auto _ : state) {
        const std::optional<Launch> bare = launch(QStringLiteral(PLENWICK_BARE_WINDOW_PATH), environment, wrapper);
        const std::optional<Launch> app = launch(QStringLiteral(PLENWICK_PROGRAM_PATH), environment, wrapper);
        if (!bare || !app) {
            state.SkipWithError("a launch did not settle on a loaded frame");
            break;
        }
        bareExposed.push_back(bare->exposed);
        bareFrame.push_back(bare->settledFrame);
        bareResident.push_back(bare->residentMiB);
        exposed.push_back(app->exposed);
        frame.push_back(app->frame);
        firstCards.push_back(app->loadedFrame);
        week.push_back(app->settledFrame);
        resident.push_back(app->residentMiB);
        state.SetIterationTime(app->settledFrame);
    }
    Keychain::deleteItem(sessionItem());
    Keychain::deleteItem(tokensItem());
    if (week.empty()) return;

    const auto ms = [](double seconds) { return benchmark::Counter(seconds * 1000); };
    state.counters["bare_exposed_ms"] = ms(median(bareExposed));
    state.counters["bare_frame_ms"] = ms(median(bareFrame));
    state.counters["bare_rss_MiB"] = median(bareResident);
    state.counters["exposed_ms"] = ms(median(exposed));
    state.counters["frame_ms"] = ms(median(frame));
    state.counters["first_cards_ms"] = ms(median(firstCards));
    state.counters["week_ms"] = ms(median(week));
    state.counters["rss_MiB"] = median(resident);
    state.counters["rss_over_bare_MiB"] = median(resident) - median(bareResident);
    state.counters["exposed_x"] = median(exposed) / median(bareExposed);
    state.counters["week_x"] = median(week) / median(bareFrame);
    state.counters["rss_x"] = median(resident) / median(bareResident);
}
BENCHMARK_CAPTURE(BM_LaunchAgainstBareWindow, busy, kBusy)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The program's fixed cost: the same launch with a few cards to draw.
BENCHMARK_CAPTURE(BM_LaunchAgainstBareWindow, sparse, kSparse)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X display: run under scripts/test-session.sh\n");
        return 1;
    }
    // On the display itself, to move its pointer.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    try {
        if (Keychain::get(QString::fromLatin1(AuthClient::sessionAccount)) ||
            Keychain::get(QString::fromLatin1(AuthClient::tokensAccount))) {
            std::fprintf(stderr, "a session is stored in this keyring: run under scripts/test-session.sh\n");
            return 1;
        }
    } catch (...) {
        std::fprintf(stderr, "no keyring to store the session in: run under scripts/test-session.sh\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
