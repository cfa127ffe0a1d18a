#include "Services/Desktop/CrashReporter.h"

#include "Support/AppPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <vector>

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

// The signal handler works from fixed buffers prepared at start: no
// allocation, no locks of ours, and only open/read/write/fsync/close/rename on
// the file side. The one outside call is backtrace(), whose unwinder is loaded
// at start so that it does not allocate later; a watchdog alarm ends the
// process should it ever wait on a loader lock. The terminate handler runs
// outside any signal and may allocate to demangle the exception's type.

namespace CrashReporter {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxFrames = 64;
constexpr size_t kAltStackSize = 128 * 1024;
constexpr size_t kReportCapacity = 128 * 1024;
constexpr size_t kModuleEntryReserve = 512;
constexpr qint64 kMaxSessionLogBytes = 256 * 1024;
constexpr qsizetype kSessionLinesKept = 1000;
constexpr unsigned kWatchdogSeconds = 10;

// Text built in a caller-owned buffer without allocating. One byte stays free
// for a terminating NUL; what does not fit is dropped and remembered.
class Out {
public:
    Out(char* data, size_t capacity) : m_data(data), m_capacity(capacity) {}

    void put(char c) {
        if (m_size + 1 < m_capacity) m_data[m_size++] = c;
        else m_overflowed = true;
    }
    void raw(const char* s) {
        while (*s) put(*s++);
    }
    void raw(const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) put(s[i]);
    }
    void dec(long long v) {
        char digits[24];
        int n = 0;
        unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0) put('-');
        while (n) put(digits[--n]);
    }
    void pad2(unsigned v) {
        put(static_cast<char>('0' + v / 10 % 10));
        put(static_cast<char>('0' + v % 10));
    }
    void hex(uintptr_t v) {
        char digits[2 * sizeof(uintptr_t)];
        int n = 0;
        do {
            digits[n++] = hexDigit(v & 0xf);
            v >>= 4;
        } while (v);
        raw("0x");
        while (n) put(digits[--n]);
    }
    void quotedHex(uintptr_t v) {
        put('"');
        hex(v);
        put('"');
    }
    // A JSON string. UTF-8 passes through; with `asciiOnly` other bytes become '?'.
    void str(const char* s, size_t n, bool asciiOnly = false) {
        put('"');
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '"' || c == '\\') {
                put('\\');
                put(static_cast<char>(c));
            } else if (c < 0x20 || c == 0x7f) {
                raw("\\u00");
                put(hexDigit(c >> 4));
                put(hexDigit(c & 0xf));
            } else if (c >= 0x80 && asciiOnly) {
                put('?');
            } else {
                put(static_cast<char>(c));
            }
        }
        put('"');
    }
    void str(const char* s) { str(s, std::strlen(s)); }
    void str(const QByteArray& bytes) { str(bytes.constData(), static_cast<size_t>(bytes.size())); }
    // Keys are this file's own literals and need no escaping.
    void key(const char* k) {
        put('"');
        raw(k);
        raw("\":");
    }

    const char* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t remaining() const { return m_capacity - m_size; }
    bool overflowed() const { return m_overflowed; }
    const char* cString() {
        m_data[m_size] = '\0';
        return m_data;
    }

private:
    static char hexDigit(unsigned v) { return "0123456789abcdef"[v & 0xf]; }

    char* m_data;
    size_t m_capacity;
    size_t m_size = 0;
    bool m_overflowed = false;
};

struct State {
    std::atomic<bool> running{false};
    QMutex startLock;
    QMutex messageLock;  // one message report at a time; never taken by the handlers
    QString directory;
    bool attachStacktrace = false;
    int sequence = 0;  // under messageLock

    // Prepared at start for the handlers.
    char dir[PATH_MAX] = {};
    char header[8192] = {};
    size_t headerSize = 0;
    char sessionPrefix[1024] = {};
    size_t sessionPrefixSize = 0;
    int sessionsFd = -1;
    std::atomic<bool> sessionEnded{false};
    std::atomic<pid_t> crashingThread{0};
};

State g;
// Apart from the state (whose descriptor starts at -1, which puts it among
// the program's initialised data): all zeros, it takes no room in the file
// and no memory until a crash writes it.
char reportBuffer[kReportCapacity];

pid_t currentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

time_t nowSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

struct Civil {
    long long year;
    unsigned month, day, hour, minute, second;
};

// UTC calendar fields of `t`, by arithmetic alone (gmtime_r may lock).
Civil civilTime(time_t t) {
    long long days = t / 86400;
    long long secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        days -= 1;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = static_cast<long long>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            static_cast<unsigned>(secs / 3600),
            static_cast<unsigned>(secs / 60 % 60),
            static_cast<unsigned>(secs % 60)};
}

void isoTime(Out& o, time_t t) {
    const Civil c = civilTime(t);
    o.put('"');
    o.dec(c.year);
    o.put('-');
    o.pad2(c.month);
    o.put('-');
    o.pad2(c.day);
    o.put('T');
    o.pad2(c.hour);
    o.put(':');
    o.pad2(c.minute);
    o.put(':');
    o.pad2(c.second);
    o.raw("Z\"");
}

void fileStamp(Out& o, time_t t) {
    const Civil c = civilTime(t);
    o.dec(c.year);
    o.pad2(c.month);
    o.pad2(c.day);
    o.put('-');
    o.pad2(c.hour);
    o.pad2(c.minute);
    o.pad2(c.second);
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "unknown";
    }
}

const char* levelName(Level level) {
    switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    case Level::Fatal: return "fatal";
    }
    return "info";
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool parseHex(const char*& p, uintptr_t& value) {
    value = 0;
    const char* begin = p;
    for (;; ++p) {
        const char c = *p;
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else break;
        value = value << 4 | digit;
    }
    return p != begin;
}

// One executable mapping of /proc/self/maps as a module entry: the file's name
// without its folder, and where it is loaded, enough to symbolise the frames.
void appendModule(Out& o, const char* line, bool& first) {
    const char* p = line;
    uintptr_t start = 0, end = 0, offset = 0;
    if (!parseHex(p, start) || *p++ != '-' || !parseHex(p, end) || *p++ != ' ') return;
    if (strnlen(p, 4) < 4 || p[2] != 'x') return;
    p += 4;
    if (*p++ != ' ' || !parseHex(p, offset)) return;
    for (int field = 0; field < 2; ++field) {  // device and inode
        while (*p == ' ') ++p;
        while (*p && *p != ' ') ++p;
    }
    while (*p == ' ') ++p;
    if (*p != '/') return;  // anonymous memory, [vdso] and the like
    const char* name = p;
    for (const char* q = p; *q; ++q)
        if (*q == '/') name = q + 1;
    if (o.remaining() < kModuleEntryReserve) return;

    if (!first) o.put(',');
    first = false;
    o.put('{');
    o.key("name");
    o.str(name, std::strlen(name), true);
    o.put(',');
    o.key("start");
    o.quotedHex(start);
    o.put(',');
    o.key("end");
    o.quotedHex(end);
    o.put(',');
    o.key("offset");
    o.quotedHex(offset);
    o.put('}');
}

void appendModules(Out& o) {
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char chunk[4096];
    char line[1024];
    size_t lineSize = 0;
    bool first = true;
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                line[lineSize] = '\0';
                appendModule(o, line, first);
                lineSize = 0;
            } else if (lineSize + 1 < sizeof line) {
                line[lineSize++] = chunk[i];
            }
        }
    }
    close(fd);
}

void appendStack(Out& o, void* const* frames, int count) {
    o.put(',');
    o.key("frames");
    o.put('[');
    for (int i = 0; i < count; ++i) {
        if (i) o.put(',');
        o.quotedHex(reinterpret_cast<uintptr_t>(frames[i]));
    }
    o.put(']');
    o.put(',');
    o.key("modules");
    o.put('[');
    appendModules(o);
    o.put(']');
}

void beginReport(Out& o, const char* kind, const char* level, time_t now) {
    o.put('{');
    o.key("kind");
    o.str(kind);
    o.put(',');
    o.key("level");
    o.str(level);
    o.put(',');
    o.key("time");
    isoTime(o, now);
    o.put(',');
    o.raw(g.header, g.headerSize);
    o.put(',');
    o.key("thread");
    o.put('{');
    o.key("id");
    o.dec(currentThreadId());
    char name[17] = {};
    if (prctl(PR_GET_NAME, name) == 0) {
        o.put(',');
        o.key("name");
        o.str(name, strnlen(name, 16), true);
    }
    o.put('}');
}

// Writes `body` as "<stamp>-<kind>-<pid>[-<sequence>].json" through a temporary
// file, so that a reader never sees half a report.
bool writeReportFile(const char* kind, time_t now, int sequence, const Out& body) {
    if (body.overflowed()) return false;
    char path[PATH_MAX + 96];
    Out p(path, sizeof path);
    p.raw(g.dir);
    p.put('/');
    fileStamp(p, now);
    p.put('-');
    p.raw(kind);
    p.put('-');
    p.dec(getpid());
    if (sequence >= 0) {
        p.put('-');
        p.dec(sequence);
    }
    p.raw(".json");
    char temporary[PATH_MAX + 128];
    Out t(temporary, sizeof temporary);
    t.raw(p.data(), p.size());
    t.raw(".tmp");
    if (p.overflowed() || t.overflowed()) return false;

    const int fd = open(t.cString(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, body.data(), body.size());
    ok = fsync(fd) == 0 && ok;
    close(fd);
    if (!ok || rename(t.cString(), p.cString()) != 0) {
        unlink(t.cString());
        return false;
    }
    return true;
}

void writeSessionLine(const char* status) {
    if (g.sessionsFd < 0) return;
    char line[sizeof g.sessionPrefix + 96];
    Out o(line, sizeof line);
    o.raw(g.sessionPrefix, g.sessionPrefixSize);
    o.raw(status);
    o.raw("\",\"time\":");
    isoTime(o, nowSeconds());
    o.raw("}\n");
    if (!o.overflowed()) writeAll(g.sessionsFd, o.data(), o.size());
}

// A run ends once: the first of "exited" and "crashed" is recorded.
void endSession(const char* status) {
    bool expected = false;
    if (g.sessionEnded.compare_exchange_strong(expected, true)) writeSessionLine(status);
}

[[noreturn]] void reraise(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, sig);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(sig);
    _exit(128 + sig);  // the default action of these signals ends the process; this is a backstop
}

// True when this thread is the one to report. A second thread waits for the
// first to end the process; a second fault on the reporting thread itself
// returns false so that the caller ends the process at once.
bool claimReport() {
    const pid_t self = currentThreadId();
    pid_t expected = 0;
    if (g.crashingThread.compare_exchange_strong(expected, self)) return true;
    if (expected == self) return false;
    for (;;) pause();
}

// The unwinder may wait on a loader lock; should reporting ever hang, the
// process still ends rather than freezing.
void armWatchdog() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    alarm(kWatchdogSeconds);
}

void writeCrashReport(int sig, const siginfo_t* info) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    const time_t now = nowSeconds();
    Out o(reportBuffer, sizeof reportBuffer);
    beginReport(o, "crash", "fatal", now);
    o.put(',');
    o.key("signal");
    o.put('{');
    o.key("number");
    o.dec(sig);
    o.put(',');
    o.key("name");
    o.str(signalName(sig));
    if (info) {
        o.put(',');
        o.key("code");
        o.dec(info->si_code);
        const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE;
        if (fault && info->si_code > 0) {  // raised by the processor, not sent
            o.put(',');
            o.key("address");
            o.quotedHex(reinterpret_cast<uintptr_t>(info->si_addr));
        }
    }
    o.put('}');
    appendStack(o, frames, count);
    o.raw("}\n");
    writeReportFile("crash", now, -1, o);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (claimReport()) {
        armWatchdog();
        writeCrashReport(sig, info);
        endSession("crashed");
    }
    reraise(sig);
}

// An uncaught exception: reported as an error with the exception's type only
// (its message may carry anything), then the process aborts without a second report.
[[noreturn]] void onTerminate() {
    if (claimReport()) {
        armWatchdog();
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        const time_t now = nowSeconds();
        Out o(reportBuffer, sizeof reportBuffer);
        beginReport(o, "error", "fatal", now);
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            int status = 0;
            char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
            const char* name = demangled ? demangled : type->name();
            o.put(',');
            o.key("exception");
            o.put('{');
            o.key("type");
            o.str(name, std::strlen(name), true);
            o.put('}');
            std::free(demangled);
        }
        appendStack(o, frames, count);
        o.raw("}\n");
        writeReportFile("error", now, -1, o);
        endSession("crashed");
    }
    std::abort();  // SIGABRT finds this thread already reporting and ends the process
}

void installHandlers() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t alternate{};
        alternate.ss_sp = new char[kAltStackSize];  // lives as long as the process
        alternate.ss_size = kAltStackSize;
        sigaltstack(&alternate, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
    std::set_terminate(onTerminate);
}

void pruneReports(const QString& directory) {
    // Names begin with the UTC time, so name order is age order.
    const QFileInfoList reports =
        QDir(directory).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::Reversed);
    for (qsizetype i = kMaxReports; i < reports.size(); ++i) QFile::remove(reports[i].filePath());
}

// Temporary files of a run that died while writing its report.
void removeStaleTemporaries(const QString& directory) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo& info : QDir(directory).entryInfoList({QStringLiteral("*.tmp")}, QDir::Files)) {
        if (info.lastModified().secsTo(now) > 60) QFile::remove(info.filePath());
    }
}

void trimSessionLog(const QString& path) {
    QFile file(path);
    if (file.size() <= kMaxSessionLogBytes || !file.open(QIODevice::ReadOnly)) return;
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    lines.removeAll(QByteArray());
    if (lines.size() > kSessionLinesKept) lines.remove(0, lines.size() - kSessionLinesKept);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return;
    out.write(lines.join('\n') + '\n');
    out.commit();
}

void prepareHeader(const Options& options, const QByteArray& session) {
    Out o(g.header, sizeof g.header);
    o.key("release");
    o.str(options.release.toUtf8());
    o.put(',');
    o.key("environment");
    o.str(options.environment.toUtf8());
    if (!session.isEmpty()) {
        o.put(',');
        o.key("session");
        o.str(session);
    }
    utsname system{};
    if (uname(&system) == 0) {  // the machine's name (nodename) stays out
        o.put(',');
        o.key("os");
        o.put('{');
        o.key("name");
        o.str(system.sysname, strnlen(system.sysname, sizeof system.sysname), true);
        o.put(',');
        o.key("release");
        o.str(system.release, strnlen(system.release, sizeof system.release), true);
        o.put(',');
        o.key("machine");
        o.str(system.machine, strnlen(system.machine, sizeof system.machine), true);
        o.put('}');
    }
    o.put(',');
    o.key("process");
    o.put('{');
    o.key("pid");
    o.dec(getpid());
    o.put(',');
    o.key("started");
    isoTime(o, nowSeconds());
    o.put('}');
    g.headerSize = o.overflowed() ? 0 : o.size();
}

void startSession(const QString& directory, const Options& options, const QByteArray& session) {
    const QString path = QDir(directory).filePath(QStringLiteral("sessions.log"));
    trimSessionLog(path);
    g.sessionsFd = open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    Out o(g.sessionPrefix, sizeof g.sessionPrefix);
    o.put('{');
    o.key("session");
    o.str(session);
    o.put(',');
    o.key("release");
    o.str(options.release.toUtf8());
    o.put(',');
    o.key("status");
    o.put('"');
    g.sessionPrefixSize = o.overflowed() ? 0 : o.size();
    writeSessionLine("started");
    std::atexit([] { endSession("exited"); });
    // A quit that ran over its time ends without destructors, through quick_exit.
    std::at_quick_exit([] { endSession("exited"); });
}

}  // namespace

bool start(const Options& options) {
    QMutexLocker lock(&g.startLock);
    if (g.running.load()) return true;

    const QString directory =
        QDir(options.directory.isEmpty() ? QDir(AppPaths::dataDirectory()).filePath(QStringLiteral("CrashReports"))
                                         : options.directory)
            .absolutePath();
    if (!QDir().mkpath(directory)) return false;
    QFile::setPermissions(directory, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray encoded = QFile::encodeName(directory);
    if (static_cast<size_t>(encoded.size()) >= sizeof g.dir) return false;
    std::memcpy(g.dir, encoded.constData(), static_cast<size_t>(encoded.size()));
    g.dir[encoded.size()] = '\0';
    g.directory = directory;
    g.attachStacktrace = options.attachStacktrace;

    removeStaleTemporaries(directory);
    pruneReports(directory);

    const QByteArray session =
        options.autoSessionTracking ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() : QByteArray();
    prepareHeader(options, session);
    if (options.autoSessionTracking) startSession(directory, options, session);

    // The first backtrace loads the unwinder, which allocates; do it now rather than in a handler.
    void* frames[2];
    backtrace(frames, 2);

    installHandlers();
    g.running.store(true);
    return true;
}

bool isRunning() { return g.running.load(); }

QString reportsDirectory() {
    QMutexLocker lock(&g.startLock);
    return g.running.load() ? g.directory : QString();
}

void captureMessage(const QString& message, const std::function<void(Event&)>& configure) {
    if (!g.running.load()) return;
    Event event{message, Level::Info, {}};
    if (configure) configure(event);

    const QByteArray text = scrubPersonalData(event.message).toUtf8();
    QStringList keys = event.tags.keys();
    std::sort(keys.begin(), keys.end());
    QList<std::pair<QByteArray, QByteArray>> tags;
    size_t textBytes = static_cast<size_t>(text.size());
    for (const QString& key : keys) {
        tags.append({scrubPersonalData(key).toUtf8(), scrubPersonalData(event.tags.value(key)).toUtf8()});
        textBytes += static_cast<size_t>(tags.last().first.size() + tags.last().second.size()) + 8;
    }

    // Escaping grows a byte to at most six.
    std::vector<char> buffer(kReportCapacity + 6 * textBytes);
    Out o(buffer.data(), buffer.size());
    const time_t now = nowSeconds();
    const char* level = levelName(event.level);
    beginReport(o, "message", level, now);
    o.put(',');
    o.key("message");
    o.str(text);
    o.put(',');
    o.key("tags");
    o.put('{');
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (i) o.put(',');
        o.str(tags[i].first);
        o.put(':');
        o.str(tags[i].second);
    }
    o.put('}');
    if (g.attachStacktrace) {
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        appendStack(o, frames, count);
    }
    o.raw("}\n");

    QMutexLocker lock(&g.messageLock);
    writeReportFile(level, now, g.sequence++, o);
    pruneReports(g.directory);
}

QString scrubPersonalData(const QString& text) {
    static const QRegularExpression email(QStringLiteral(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)+)"));
    QString out = text;
    out.replace(email, QStringLiteral("<email>"));
    const QString home = QDir::homePath();
    if (home.size() > 1) out.replace(home, QStringLiteral("~"));
    return out;
}

}  // namespace CrashReporter
