/*
 * Option building and text scrubbing are called directly in the test process, while crashes,
 * warnings and session records are provoked in a child process and judged by the files it leaves.
 * main() picks the role from the first argument, so one binary is both test runner and child. A
 * case makes a temporary data folder, hands it to runChildProcess() with an action and information
 * entries, checks how the child ended and then reads the CrashReports folder. The child sets its
 * data folder and overrides before it starts the reporter, and the parent reads nothing until the
 * child has ended.
 */
#include "Services/Desktop/CrashReporting.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>

// The crash cases run this binary again as a child ("--child DIR ACTION
// [KEY=VALUE | KEY]...") with its data folder in DIR; the parent then reads
// the reports the child left behind.

namespace {

// The child puts the e-mail and the secret text into what it reports, and verifyNothingPersonal()
// searches the finished report for all three values.
const QString kKey = QStringLiteral("test-reporting-key-7f3a");
const QString kEmail = QStringLiteral("alice.liddell@example.com");
const QString kSecretWhat = QStringLiteral("secret-what-text");

// Being volatile, it must be read on each call, so the compiler cannot treat the recursion as
// endless and reshape it.
volatile bool keepRecursing = true;

// Each call holds at least 4 KiB, so a stack of 8 MiB is used up after about 2000 calls. Reading
// the volatile frame after the inner call returns keeps every frame alive; without that the call
// could become a loop that uses no stack.
int recurse(int depth) {
    volatile char frame[4096];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    if (keepRecursing) return recurse(depth + 1) + frame[(depth + 1) % sizeof frame];
    return 0;
}

void segfault() {
    // The pointer itself is volatile too, so the compiler cannot work out that it is null, and the
    // volatile store cannot be dropped.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Sets up the reporter from the arguments and performs one action. The result becomes the exit
// code: 0 for an action that finished, 2 for too few arguments, 3 for an unknown action or a crash
// that did not happen. Neither 2 nor 3 satisfies a case that expects a crash or a clean end.
int runChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Program, "--child", folder and action are required; the information entries from index 4 on
    // may be absent.
    if (args.size() < 4) return 2;
    // With a core size limit of zero the deliberate crashes do not litter the disk with core
    // files.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    AppPaths::setDataDirectoryForTesting(args.at(2));
    for (const QString& entry : args.mid(4)) {
        // Splits at the first equals sign, so a value may contain more of them: "K=a=b" gives the
        // name K and the value a=b. A bare "K" overrides the entry as missing, whereas "K="
        // overrides it with an empty string.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QByteArray name = (eq < 0 ? entry : entry.left(eq)).toLatin1();
        AppInfo::overrideForTesting(name.constData(),
                                    eq < 0 ? std::optional<QString>() : std::optional<QString>(entry.mid(eq + 1)));
    }
    CrashReporting::start();

    const QString action = args.at(3);
    if (action == QLatin1String("exit")) return 0;
    // Skips static destructors and atexit handlers, so the session's end cannot be recorded by
    // those; runThatEndsIsExited() still expects an "exited" line.
    if (action == QLatin1String("quick-exit")) std::quick_exit(0);
    if (action == QLatin1String("warn")) {
        // Personal data sits in the message and in a tag value, so both have to be scrubbed.
        // warningReport_data() holds the expected results.
        CrashReporting::warn(QStringLiteral("Keychain read failed for ") + kEmail + QStringLiteral(" in ") +
                                 QDir::homePath() + QStringLiteral("/secrets"),
                             {{QStringLiteral("account"), QStringLiteral("google:") + kEmail},
                              {QStringLiteral("status"), QStringLiteral("-25300")}});
        return 0;
    }
    if (action == QLatin1String("warn-no-tags")) {
        CrashReporting::warn(QStringLiteral("Session ended by refresh"), {});
        return 0;
    }
    if (action == QLatin1String("segv")) segfault();
    if (action == QLatin1String("abort")) std::abort();
    // Nothing catches this, so the run ends through std::terminate. The report should name the
    // exception's type but not carry its text.
    if (action == QLatin1String("throw")) throw std::runtime_error((kSecretWhat + kEmail).toStdString());
    if (action == QLatin1String("overflow")) return recurse(0);
    if (action == QLatin1String("thread")) {
        // The fault takes down the whole process while the main thread waits in join(), so the
        // report has to be written for a thread other than the one that called start().
        std::thread worker([] { segfault(); });
        worker.join();
    }
    return 3;
}

// The exit code means something only when the status is NormalExit, so the cases compare the
// status first.
struct ChildResult {
    QProcess::ExitStatus status;
    int exitCode;
};

// Builds the entries that runChild() parses. A null optional becomes the bare name, which the
// child reads as a missing entry. The defaults give the "1.2.3+45" at the end of the expected
// release.
QStringList infoArgs(const std::optional<QString>& key, const std::optional<QString>& version = QStringLiteral("1.2.3"),
                     const std::optional<QString>& build = QStringLiteral("45")) {
    auto arg = [](const char* name, const std::optional<QString>& value) {
        return value ? QString::fromLatin1(name) + QLatin1Char('=') + *value : QString::fromLatin1(name);
    };
    return {arg(AppInfo::kCrashReporterKey, key), arg(AppInfo::kShortVersion, version),
            arg(AppInfo::kBuildVersion, build)};
}

ChildResult runChildProcess(const QString& dataDir, const QString& action, const QStringList& info) {
    QProcess child;
    // Lets the child's error output appear in the test log, where it helps to explain a failing
    // case.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--child", dataDir, action} + info);
    // A child still running after 60 seconds is killed, and the second wait lets QProcess collect
    // its end before the status is read.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
    }
    return {child.exitStatus(), child.exitCode()};
}

QString reportsDir(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("CrashReports")); }

// Sorted by name, which is also by age because the names begin with a date; oldReportsArePruned()
// relies on this. A missing folder gives an empty list, the same as a folder without reports.
QStringList reportNames(const QString& dataDir) {
    return QDir(reportsDir(dataDir)).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
}

// A file that cannot be opened or parsed gives an empty object, so the failure shows up in the
// caller's field checks; a parse error is also logged with its path.
QJsonObject readReport(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError) qWarning() << path << error.errorString();
    return doc.object();
}

// Reads one JSON object per line. The newline at the end of the file yields an empty last piece,
// which is skipped, and a missing file yields no lines.
QList<QJsonObject> sessionLines(const QString& dataDir) {
    QFile f(QDir(reportsDir(dataDir)).filePath(QStringLiteral("sessions.log")));
    QList<QJsonObject> lines;
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty()) lines << QJsonDocument::fromJson(line).object();
    return lines;
}

// Gathers object keys as well as string values at every depth, so personal data used as a key is
// found too. Numbers and booleans are left out.
void collectStrings(const QJsonValue& value, QStringList& out) {
    if (value.isString()) out << value.toString();
    if (value.isArray())
        for (const QJsonValue& v : value.toArray()) collectStrings(v, out);
    if (value.isObject()) {
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            out << it.key();
            collectStrings(it.value(), out);
        }
    }
}

// Nothing that names the user, the machine, the reporting key or a place on disk.
void verifyNothingPersonal(const QJsonObject& report, const QString& dataDir) {
    // The data folder's own name is listed beside its full path, so a path that was only shortened
    // is still caught.
    QStringList forbidden{kKey, kEmail, kSecretWhat, dataDir, QFileInfo(dataDir).fileName()};
    // A home folder of "/" would match every string with a slash in it.
    if (QDir::homePath().size() > 1) forbidden << QDir::homePath();
    // An unset variable gives an empty name, which every string contains, and a name of one or two
    // letters would turn up inside ordinary words.
    for (const QByteArray& name : {qgetenv("USER"), qgetenv("LOGNAME")})
        if (name.size() >= 3) forbidden << QString::fromLocal8Bit(name);
    const QString host = QSysInfo::machineHostName();
    if (host.size() >= 3) forbidden << host;

    QStringList strings;
    collectStrings(report, strings);
    for (const QString& s : strings) {
        // Hex digits can spell a short user name by chance, such as abc in 0x7fabc0, so these
        // strings skip both checks.
        if (s.startsWith(QLatin1String("0x"))) continue;  // addresses
        // A failed check returns from this function only; the test is marked as failed, but the
        // calling case runs on.
        QVERIFY2(!s.startsWith(QLatin1Char('/')), qPrintable("a path in the report: " + s));
        for (const QString& f : forbidden) QVERIFY2(!s.contains(f), qPrintable("'" + f + "' in the report: " + s));
    }
}

}  // namespace

class TestCrashReporting : public QObject {
    Q_OBJECT

private slots:
    void optionsFromTheInformationFile_data() {
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<std::optional<QString>>("version");
        QTest::addColumn<std::optional<QString>>("build");
        QTest::addColumn<QString>("release");  // empty: not started

        using S = std::optional<QString>;
        // Values are wrapped in S because Qt Test compares each value's type with the type its
        // column was declared with.
        QTest::newRow("configured") << S(kKey) << S("1.2.3") << S("45") << "app.plenwick.mac@1.2.3+45";
        QTest::newRow("key trimmed") << S(" \n" + kKey + "\t") << S("1.2.3") << S("45") << "app.plenwick.mac@1.2.3+45";
        // A missing build number becomes 0 in the release, and so does a missing version in the
        // next row.
        QTest::newRow("no build number") << S(kKey) << S("1.2.3") << S() << "app.plenwick.mac@1.2.3+0";
        QTest::newRow("no version") << S(kKey) << S() << S() << "app.plenwick.mac@0+0";
        QTest::newRow("missing key") << S() << S("1.2.3") << S("45") << "";
        QTest::newRow("only spaces") << S("   \n ") << S("1.2.3") << S("45") << "";
        // A value that still begins with "$(" was never filled in by the build and counts as no
        // key. The row after it shows that spaces are trimmed before this test.
        QTest::newRow("unexpanded build variable") << S("$(CRASH_REPORTER_KEY)") << S("1.2.3") << S("45") << "";
        QTest::newRow("unexpanded after spaces") << S("  $(KEY)") << S("1.2.3") << S("45") << "";
    }

    void optionsFromTheInformationFile() {
        QFETCH(std::optional<QString>, key);
        QFETCH(std::optional<QString>, version);
        QFETCH(std::optional<QString>, build);
        QFETCH(QString, release);
        // Every row sets all three entries, so nothing carries over from the row before.
        AppInfo::overrideForTesting(AppInfo::kCrashReporterKey, key);
        AppInfo::overrideForTesting(AppInfo::kShortVersion, version);
        AppInfo::overrideForTesting(AppInfo::kBuildVersion, build);

        const auto options = CrashReporting::configuredOptions();
        QCOMPARE(options.has_value(), !release.isEmpty());
        if (!options) return;
        QCOMPARE(options->release, release);
        QCOMPARE(options->environment, QStringLiteral("production"));
        QVERIFY(options->autoSessionTracking);
        QVERIFY(options->attachStacktrace);
    }

    void scrubsPersonalData_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The match must start after the colon, so the "google:" prefix survives.
        QTest::newRow("e-mail") << "read of google:" + kEmail + " failed"
                                << "read of google:<email> failed";
        QTest::newRow("two e-mails") << "a@b.io, x.y+z@mail.example.org"
                                     << "<email>, <email>";
        QTest::newRow("home folder") << QDir::homePath() + "/x"
                                     << "~/x";
        QTest::newRow("nothing personal") << "Keychain write failed (-25299)"
                                          << "Keychain write failed (-25299)";
        QTest::newRow("an at sign alone") << "retry @ 5s"
                                          << "retry @ 5s";
    }

    void scrubsPersonalData() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        if (QDir::homePath().size() <= 1 && QString(QTest::currentDataTag()) == QLatin1String("home folder"))
            QSKIP("no home folder to scrub");
        QCOMPARE(CrashReporter::scrubPersonalData(text), expected);
    }

    void crashLeavesOneReport_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("signal");
        QTest::newRow("segmentation fault") << "segv"
                                            << "crash" << int(SIGSEGV);
        QTest::newRow("abort") << "abort"
                               << "crash" << int(SIGABRT);
        // The usual stack has no room left for a signal handler, so this row passes only if the
        // report is written from a different stack.
        QTest::newRow("stack overflow") << "overflow"
                                        << "crash" << int(SIGSEGV);
        QTest::newRow("fault on another thread") << "thread"
                                                 << "crash" << int(SIGSEGV);
        QTest::newRow("uncaught exception") << "throw"
                                            << "error" << int(SIGABRT);
    }

    void crashLeavesOneReport() {
        QFETCH(QString, action);
        QFETCH(QString, kind);
        QFETCH(int, signal);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        const ChildResult result = runChildProcess(dir.path(), action, infoArgs(kKey));
        QCOMPARE(result.status, QProcess::CrashExit);

        const QStringList names = reportNames(dir.path());
        // An uncaught exception ends in an abort as well, which must not add a crash report beside
        // the error report.
        QCOMPARE(names.size(), 1);
        QVERIFY2(names.first().contains("-" + kind + "-"), qPrintable(names.first()));
        // A leftover temporary file would mean that writing a report was not completed.
        QVERIFY(QDir(reportsDir(dir.path())).entryList({"*.tmp"}, QDir::Files).isEmpty());

        const QJsonObject report = readReport(QDir(reportsDir(dir.path())).filePath(names.first()));
        QCOMPARE(report.value("kind").toString(), kind);
        QCOMPARE(report.value("level").toString(), QStringLiteral("fatal"));
        QCOMPARE(report.value("release").toString(), QStringLiteral("app.plenwick.mac@1.2.3+45"));
        QCOMPARE(report.value("environment").toString(), QStringLiteral("production"));
        QVERIFY(QDateTime::fromString(report.value("time").toString(), Qt::ISODate).isValid());
        if (kind == QLatin1String("crash")) {
            QCOMPARE(report.value("signal").toObject().value("number").toInt(), signal);
        } else {
            QCOMPARE(report.value("exception").toObject().value("type").toString(),
                     QStringLiteral("std::runtime_error"));
        }
        QVERIFY(!report.value("frames").toArray().isEmpty());
        // Modules are compared by bare file name, since verifyNothingPersonal() rejects any string
        // that starts with a slash.
        bool ownModule = false;
        for (const QJsonValue& m : report.value("modules").toArray())
            ownModule |=
                m.toObject().value("name").toString() == QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(ownModule);
        verifyNothingPersonal(report, dir.path());

        const QList<QJsonObject> sessions = sessionLines(dir.path());
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions.at(0).value("status").toString(), QStringLiteral("started"));
        QCOMPARE(sessions.at(1).value("status").toString(), QStringLiteral("crashed"));
        // The shared session value ties the crashed line to the report of the same run.
        QCOMPARE(sessions.at(1).value("session"), report.value("session"));
    }

    // A key of spaces counts as no key, so the reporter stays off: the child still dies from the
    // fault, and not even the reports folder is created.
    void crashWithoutKeyLeavesNothing() {
        QTemporaryDir dir;
        const ChildResult result = runChildProcess(dir.path(), "segv", infoArgs(QStringLiteral("  ")));
        QCOMPARE(result.status, QProcess::CrashExit);
        QVERIFY(!QFileInfo::exists(reportsDir(dir.path())));
    }

    void warningReport_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<QString>("message");  // empty: no report
        QTest::addColumn<QJsonObject>("tags");

        using S = std::optional<QString>;
        // Follows the scrubber, which is expected to write "~" only for a home folder longer than
        // a single character.
        const QString home = QDir::homePath().size() > 1 ? QStringLiteral("~") : QDir::homePath();
        QTest::newRow("with tags") << "warn" << S(kKey) << "Keychain read failed for <email> in " + home + "/secrets"
                                   << QJsonObject{{"account", "google:<email>"}, {"status", "-25300"}};
        QTest::newRow("no tags") << "warn-no-tags" << S(kKey) << "Session ended by refresh" << QJsonObject();
        // warn() must also be harmless while the reporter is off: the child has to end normally
        // with code 0.
        QTest::newRow("reporter off") << "warn" << S() << "" << QJsonObject();
        QTest::newRow("key of spaces") << "warn" << S("  ") << "" << QJsonObject();
    }

    void warningReport() {
        QFETCH(QString, action);
        QFETCH(std::optional<QString>, key);
        QFETCH(QString, message);
        QFETCH(QJsonObject, tags);
        QTemporaryDir dir;

        const ChildResult result = runChildProcess(dir.path(), action, infoArgs(key));
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.exitCode, 0);

        const QStringList names = reportNames(dir.path());
        if (message.isEmpty()) {
            QVERIFY(names.isEmpty());
            return;
        }
        QCOMPARE(names.size(), 1);
        QVERIFY(names.first().contains(QLatin1String("-warning-")));
        const QJsonObject report = readReport(QDir(reportsDir(dir.path())).filePath(names.first()));
        QCOMPARE(report.value("kind").toString(), QStringLiteral("message"));
        QCOMPARE(report.value("level").toString(), QStringLiteral("warning"));
        QCOMPARE(report.value("message").toString(), message);
        // An absent "tags" field reads as an empty object, so the row without tags accepts a
        // report that leaves it out.
        QCOMPARE(report.value("tags").toObject(), tags);
        QCOMPARE(report.value("release").toString(), QStringLiteral("app.plenwick.mac@1.2.3+45"));
        QVERIFY(!report.value("frames").toArray().isEmpty());
        verifyNothingPersonal(report, dir.path());

        const QList<QJsonObject> sessions = sessionLines(dir.path());
        // A warning does not end the session, so its end is recorded as for any normal run.
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions.at(1).value("status").toString(), QStringLiteral("exited"));
    }

    void runThatEndsIsExited_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("returns from main") << "exit";
        // As a quit that ran over its time ends.
        QTest::newRow("quick exit") << "quick-exit";
    }

    void runThatEndsIsExited() {
        QFETCH(QString, action);
        QTemporaryDir dir;
        const ChildResult result = runChildProcess(dir.path(), action, infoArgs(kKey));
        QCOMPARE(result.status, QProcess::NormalExit);
        QCOMPARE(result.exitCode, 0);
        const QList<QJsonObject> sessions = sessionLines(dir.path());
        QCOMPARE(sessions.size(), 2);
        QCOMPARE(sessions.at(0).value("status").toString(), QStringLiteral("started"));
        QCOMPARE(sessions.at(1).value("status").toString(), QStringLiteral("exited"));
    }

    // Starts with five files more than the limit and lets the child add one, which makes six too
    // many. Numbers 000000 to 000005 must go, leaving 000006 as the first name.
    void oldReportsArePruned() {
        QTemporaryDir dir;
        QDir().mkpath(reportsDir(dir.path()));
        for (int i = 0; i < CrashReporter::kMaxReports + 5; ++i) {
            // Padding to six digits makes name order equal number order, and the date in 2000
            // sorts these files before the child's new report.
            QFile f(QDir(reportsDir(dir.path()))
                        .filePath(QStringLiteral("20000101-%1-warning-1-0.json").arg(i, 6, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const ChildResult result = runChildProcess(dir.path(), "warn-no-tags", infoArgs(kKey));
        QCOMPARE(result.status, QProcess::NormalExit);

        const QStringList names = reportNames(dir.path());
        QCOMPARE(names.size(), CrashReporter::kMaxReports);
        QCOMPARE(names.first(), QStringLiteral("20000101-000006-warning-1-0.json"));  // the oldest went
        QVERIFY(!names.last().startsWith(QLatin1String("2000")));                     // the new one is kept
    }
};

int main(int argc, char** argv) {
    // Decided before anything else because runChild() creates its own QCoreApplication, and a
    // process may have only one at a time.
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0) return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestCrashReporting test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CrashReporting.moc"
