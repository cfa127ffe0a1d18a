// Launch speed and memory of the program against a bare Qt Quick window, both
// started the same way in the same run: the time from starting the process to
// its main window exposed, to its first frame, to its first frame drawn with
// the week's cards on it, and to its settled frame (the last frame of the
// launch that changed what the window shows: for a second after it the window
// shows no change, and that frame shows the week's cards), and the resident
// memory once settled. The program
// starts signed in on a private data folder holding 10,000 cached events and
// 2,000 tasks (busy), 50,000 events and the same tasks (busy50k), or a year of one event a day and 30 tasks (sparse: the
// program's fixed cost, with a few cards to draw), with a private home and a
// stand-in server of its own on a free loopback port that knows the user and
// answers: its feed's cursor is the cache's, so the launch is that of a user
// whose cache is up to date, and it ends after the answers have been drawn
// (the side column's "Checked just now"). A third case starts it in a fresh
// home with nobody signed in (fresh): there the settled frame is the first
// run's welcome screen, readable and still, and where the system allows it
// both programs run in a network namespace of their own, where the server's
// address on loopback takes connections and never answers. Each launch also reports
// the CPU time it took until it printed its settled frame. The drawn week is
// the settled frame: what a user sees as the launch's end, after the cards
// that arrive or move once the first of them are drawn.
//
// The pointer is parked in the screen's bottom-right corner, away from both
// windows: a virtual display starts it at the screen's middle, over the
// program's week, where the card under it would show its hover and, later, its
// tooltip, and the launch would count as ending only after them.
//
// PLENWICK_LAUNCH_PROGRAM, when set, is the program to launch instead of this
// build's (another build's, to compare them side by side).
//
// PLENWICK_LAUNCH_PROFILER, when set, is a command the program (not the bare
// window) is started under, split at spaces, for example
// "perf record -g -o /tmp/launch.data": its own start then counts in the
// times, so read its figures for where the time goes, not for how long.
//
// Needs an X display and a keyring: run it under scripts/test-session.sh (as
// with the tests). It refuses to run where a session is already stored, so it
// never touches a real user's keyring items.
#include "App/LaunchTimes.h"
#include "DevServerProcess.h"
#include "Models/AppSettings.h"
#include "Models/AuthTokens.h"
#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"
#include "Models/GoogleAccount.h"
#include "Models/JsonCodec.h"
#include "Models/Orderings.h"
#include "Models/TaskItem.h"
#include "Models/UserSession.h"
#include "SeedRecords.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Server/AuthClient.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"
#include "Support/ServerAddress.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString kEmail = u"ana@example.com"_s;

// What the data folder holds: events over the year around today, from 08:00
// on each day with `perDay` of them, and tasks with some scheduled in the
// month around today.
struct Seed {
    int events;
    int perDay;
    int tasks;
    // False: a fresh home, nothing stored and nobody signed in; the launch
    // ends on the first run's welcome screen, readable.
    bool signedIn = true;
};
// A busy user: about 27 events a day, so the week on show has its share.
constexpr Seed kBusy{10000, 27, 2000};
// Five times the events, as many a day, over five years: the same week on show
// with five times the stored feed behind it.
constexpr Seed kBusier{50000, 27, 2000};
// A few cards in the week: what the program costs with next to nothing to show.
constexpr Seed kSparse{365, 1, 30};
// The first launch in a fresh home.
constexpr Seed kFresh{0, 1, 0, false};

// The user's account on the stand-in, as its control API made it.
struct ServerUser {
    QString id;
    AuthTokens tokens;
    // The user's feed cursor there.
    QString cursor;
};

void seedDataFolder(const Seed& stored, const ServerUser& user) {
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
    // In key order, as the program writes its cache file.
    QList<CalendarEvent> events = seed::events(stored.events, spread);
    std::sort(events.begin(), events.end(), Orderings::eventKeyLess);
    Persistence::save(events, Key::events);
    Persistence::save(user.cursor, Key::syncCursor);
    Persistence::save(
        QStringList{u"events"_s, u"calendarSources"_s, u"linearIssues"_s, u"githubItems"_s, u"firefliesItems"_s},
        Key::feedCollections);
    Persistence::setSyncOwner(user.id);
    Persistence::flushAll();
}

// Makes the user on `server` with a session for this data folder's device, and
// moves the user's feed past nothing but a removed item, so the cached events
// are all the feed has to say; absent when the server refused.
std::optional<ServerUser> makeServerUser(const DevServerProcess& server) {
    const auto created =
        server.postJson(u"/_dev/users"_s,
                        {{u"email"_s, kEmail}, {u"name"_s, u"Ana"_s}, {u"deviceId"_s, Persistence::cachedDeviceId()}});
    if (created.status != 201) return std::nullopt;
    ServerUser user;
    user.id = created.json[u"user"_s][u"id"_s].toString();
    user.tokens = AuthTokens{created.json[u"accessToken"_s].toString(), created.json[u"refreshToken"_s].toString(),
                             QDateTime::currentDateTimeUtc().addSecs(qint64(created.json[u"expiresIn"_s].toDouble()))};
    for (const QJsonObject& change :
         {QJsonObject{{u"data"_s, QJsonObject{{u"id"_s, u"gone"_s}}}}, QJsonObject{{u"deleted"_s, true}}}) {
        QJsonObject body = change;
        body.insert(u"user"_s, user.id);
        body.insert(u"collection"_s, u"events"_s);
        body.insert(u"itemId"_s, u"gone"_s);
        const auto moved = server.postJson(u"/_dev/feed"_s, body);
        if (moved.status != 200) return std::nullopt;
        user.cursor = moved.json[u"cursor"_s].toString();
    }
    return user;
}

QString sessionItem() { return QString::fromLatin1(AuthClient::sessionAccount); }
QString tokensItem() { return QString::fromLatin1(AuthClient::tokensAccount); }

void storeSession(const ServerUser& user) {
    UserSession session;
    session.sub = user.id;
    session.email = kEmail;
    session.name = u"Ana"_s;
    session.signedInAt = QDateTime::currentDateTimeUtc();
    Keychain::set(json::toBytes(user.tokens, json::DateForm::ReferenceSeconds), tokensItem());
    Keychain::set(json::toBytes(session, json::DateForm::ReferenceSeconds), sessionItem());
}

// The user and system CPU time of process `pid` so far, from /proc/<pid>/stat.
std::optional<double> cpuSecondsOf(qint64 pid) {
    QFile file(u"/proc/%1/stat"_s.arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray stat = file.readAll();
    // The command name, in parentheses, may hold spaces: fields count from after it.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // utime and stime are the 14th and 15th fields, the 12th and 13th after the name.
    if (fields.size() < 13) return std::nullopt;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

// The clock the programs stamp their launch times by.
qint64 monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Launch {
    double exposed = 0;  // seconds from the start
    double frame = 0;
    double loadedFrame = 0;
    double settledFrame = 0;
    double residentMiB = 0;
    // CPU time the process spent from its start until it printed its settled
    // frame (which it does after a second without change).
    double cpuSeconds = 0;
    // The program's other marked steps, by name, in the order they came.
    std::vector<std::pair<QByteArray, double>> steps;
};

// Where the first argument asks for it: brings up the loopback interface of
// the network namespace this runs in, listens on the server's loopback port
// without ever accepting, and runs the program given after the port with
// those sockets open, so connections to the server wait for answers that never
// come for as long as the program runs.
constexpr char kHoldLoopback[] = "--hold-loopback";

[[noreturn]] void holdLoopbackAndRun(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s %s <port> <program>\n", argv[0], kHoldLoopback);
        std::_Exit(2);
    }
    const int port = std::atoi(argv[2]);
    const int control = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    if (control < 0 || ioctl(control, SIOCGIFFLAGS, &loopback) < 0) {
        std::perror("loopback");
        std::_Exit(1);
    }
    loopback.ifr_flags |= IFF_UP;
    if (ioctl(control, SIOCSIFFLAGS, &loopback) < 0) {
        std::perror("loopback up");
        std::_Exit(1);
    }
    // Inherited by the program (no close-on-exec): the kernel completes the
    // program's connections into the queue, and nothing reads them.
    const int held4 = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at4{};
    at4.sin_family = AF_INET;
    at4.sin_port = htons(uint16_t(port));
    at4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (held4 < 0 || bind(held4, reinterpret_cast<sockaddr*>(&at4), sizeof at4) < 0 || listen(held4, 64) < 0) {
        std::perror("hold 127.0.0.1");
        std::_Exit(1);
    }
    // "localhost" may name ::1 first.
    const int held6 = socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 at6{};
    at6.sin6_family = AF_INET6;
    at6.sin6_port = htons(uint16_t(port));
    at6.sin6_addr = in6addr_loopback;
    const int only6 = 1;
    if (held6 >= 0 && setsockopt(held6, IPPROTO_IPV6, IPV6_V6ONLY, &only6, sizeof only6) == 0 &&
        bind(held6, reinterpret_cast<sockaddr*>(&at6), sizeof at6) == 0)
        listen(held6, 64);
    execvp(argv[3], argv + 3);
    std::perror("exec");
    std::_Exit(1);
}

// The command that starts a program without a network: unshare(1), when it
// can make a network namespace here, and within it, when the server is on
// this machine, this program holding the server's address on loopback
// (holdLoopbackAndRun); otherwise none (the programs then reach whatever
// listens on loopback).
QStringList withoutNetwork() {
    for (const QStringList& command :
         {QStringList{u"unshare"_s, u"--net"_s}, QStringList{u"unshare"_s, u"--net"_s, u"--map-root-user"_s}}) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(command.first(), command.mid(1) + QStringList{u"true"_s});
        if (!probe.waitForFinished(5000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            continue;
        const QUrl server = ServerAddress::configuredBaseURL();
        if (!ServerAddress::isLocal(server)) return command;
        return command + QStringList{QCoreApplication::applicationFilePath(), QString::fromLatin1(kHoldLoopback),
                                     QString::number(server.port(server.scheme() == u"https"_s ? 443 : 80))};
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
                // The wrappers exec the program: it keeps their process id.
                result.cpuSeconds = cpuSecondsOf(process.processId()).value_or(0);
                settled = true;
            } else {
                result.steps.emplace_back(words[1], seconds);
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

// Moves the pointer to the screen's bottom-right corner, which neither window
// covers: smaller than the screen, they open centred or, on a display without a
// window manager, at its top-left corner, under which the program's window
// buttons would show their hover.
void parkPointer() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) QCursor::setPos(screen, screen->geometry().bottomRight());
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
    for (const auto& [variable, folder] : {std::pair{"HOME", "home"},
                                           {"XDG_DATA_HOME", "data"},
                                           {"XDG_CONFIG_HOME", "config"},
                                           {"XDG_CACHE_HOME", "cache"},
                                           {"XDG_RUNTIME_DIR", "run"}}) {
        const QString path = home.filePath(QString::fromLatin1(folder));
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(variable), path);
    }
    QFile::setPermissions(home.filePath(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The first run is behind this user: the program opens on the week, not on the flow's next step.
    if (stored.signedIn) {
        QSettings defaults(home.filePath(u"config/Plenwick/Plenwick.conf"_s), QSettings::IniFormat);
        defaults.setValue(u"onboarding.v4.started"_s, true);
        defaults.setValue(u"onboarding.v4.finished"_s, true);
    }
    // The program's own data folder under the private home.
    AppPaths::setDataDirectoryForTesting(home.filePath(u"data/Plenwick/Plenwick"_s));
    Persistence::Testing::reset();
    DevServerProcess server;
    QStringList wrapper;
    if (stored.signedIn) {
        std::optional<ServerUser> user;
        if (server.start() && server.reset({{u"passwordHashing"_s, u"fast"_s}, {u"accessTokenTtl"_s, 86400}}))
            user = makeServerUser(server);
        if (!user) {
            state.SkipWithError("the stand-in did not start or refused the user");
            for (auto _ : state) {
            }
            return;
        }
        seedDataFolder(stored, *user);
        storeSession(*user);
        environment.insert(u"PLENWICK_API_BASE_URL"_s, server.baseUrl().toString());
    } else {
        wrapper = withoutNetwork();
    }
    const QString program = qEnvironmentVariable("PLENWICK_LAUNCH_PROGRAM", QStringLiteral(PLENWICK_PROGRAM_PATH));
    // Before a probe too: a pointer left over the week has the grid warm up
    // its moving pieces within the launch, which the launches below never see.
    parkPointer();
    // PLENWICK_LAUNCH_PROBE: a shell command run once against the seeded data
    // instead of the launches, to look into the program with other tools; it
    // finds the program in PLENWICK_PROGRAM and the network wrapper in
    // PLENWICK_WRAPPER.
    if (const QString probe = qEnvironmentVariable("PLENWICK_LAUNCH_PROBE"); !probe.isEmpty()) {
        QProcessEnvironment probing = environment;
        probing.insert(u"PLENWICK_PROGRAM"_s, program);
        probing.insert(u"PLENWICK_BARE"_s, QStringLiteral(PLENWICK_BARE_WINDOW_PATH));
        probing.insert(u"PLENWICK_WRAPPER"_s, wrapper.join(u' '));
        QProcess process;
        process.setProcessEnvironment(probing);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(u"sh"_s, {u"-c"_s, probe});
        process.waitForFinished(-1);
        for (auto _ : state) state.SetIterationTime(0);
        Keychain::deleteItem(sessionItem());
        Keychain::deleteItem(tokensItem());
        return;
    }
    const QStringList profiler = qEnvironmentVariable("PLENWICK_LAUNCH_PROFILER").split(u' ', Qt::SkipEmptyParts);
    std::vector<double> bareExposed, bareFrame, bareResident, bareCpu, exposed, frame, firstCards, week, resident, cpu;
    // Each marked step's times, first seen first; a step marked twice in a launch counts its first.
    std::vector<std::pair<QByteArray, std::vector<double>>> steps;
    for (auto _ : state) {
        // Each first launch in a home of its own: the last one left its settings.
        if (!stored.signedIn)
            for (const char* folder : {"home", "data", "config", "cache"}) {
                QDir(home.filePath(QString::fromLatin1(folder))).removeRecursively();
                QDir().mkpath(home.filePath(QString::fromLatin1(folder)));
            }
        const std::optional<Launch> bare = launch(QStringLiteral(PLENWICK_BARE_WINDOW_PATH), environment, wrapper);
        const std::optional<Launch> app = launch(program, environment, wrapper + profiler);
        if (!bare || !app) {
            state.SkipWithError("a launch did not settle on a loaded frame");
            break;
        }
        bareExposed.push_back(bare->exposed);
        bareFrame.push_back(bare->settledFrame);
        bareResident.push_back(bare->residentMiB);
        bareCpu.push_back(bare->cpuSeconds);
        cpu.push_back(app->cpuSeconds);
        exposed.push_back(app->exposed);
        frame.push_back(app->frame);
        firstCards.push_back(app->loadedFrame);
        week.push_back(app->settledFrame);
        resident.push_back(app->residentMiB);
        QList<QByteArray> seen;
        for (const auto& [name, seconds] : app->steps) {
            if (seen.contains(name)) continue;
            seen.append(name);
            auto found = std::find_if(steps.begin(), steps.end(), [&](const auto& step) { return step.first == name; });
            if (found == steps.end()) found = steps.insert(steps.end(), {name, {}});
            found->second.push_back(seconds);
        }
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
    state.counters["cpu_s"] = median(cpu);
    state.counters["bare_cpu_s"] = median(bareCpu);
    state.counters["rss_over_bare_MiB"] = median(resident) - median(bareResident);
    state.counters["exposed_x"] = median(exposed) / median(bareExposed);
    state.counters["week_x"] = median(week) / median(bareFrame);
    state.counters["rss_x"] = median(resident) / median(bareResident);

    // Where the program's launch goes: its marked steps by their medians.
    std::vector<std::pair<double, QByteArray>> byTime;
    for (const auto& [name, times] : steps) byTime.emplace_back(median(times), name);
    for (const auto& [seconds, name] :
         std::initializer_list<std::pair<double, QByteArray>>{{median(exposed), "exposed"},
                                                              {median(frame), "frame"},
                                                              {median(firstCards), "first-cards"}})
        byTime.emplace_back(seconds, name);
    std::sort(byTime.begin(), byTime.end());
    std::fprintf(stderr,
                 "%d events, %d tasks: steps (median ms from the start; the bare window's frame %.0f):", stored.events,
                 stored.tasks, median(bareFrame) * 1000);
    for (const auto& [seconds, name] : byTime) std::fprintf(stderr, " %s %.0f", name.constData(), seconds * 1000);
    std::fprintf(stderr, "\n");
}
BENCHMARK_CAPTURE(BM_LaunchAgainstBareWindow, busy, kBusy)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// As busy, with 50,000 events: how the launch grows with the stored feed.
BENCHMARK_CAPTURE(BM_LaunchAgainstBareWindow, busy50k, kBusier)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The first launch in a fresh home, signed out: until its welcome screen is
// readable and still (first_cards_ms and week_ms then time the welcome).
BENCHMARK_CAPTURE(BM_LaunchAgainstBareWindow, fresh, kFresh)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The program's fixed cost: the same launch with a few cards to draw.
BENCHMARK_CAPTURE(BM_LaunchAgainstBareWindow, sparse, kSparse)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kHoldLoopback) == 0) holdLoopbackAndRun(argc, argv);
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
