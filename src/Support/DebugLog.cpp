#include "Support/DebugLog.h"

#include "Support/AppPaths.h"
#include "Support/LogPrivacy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <optional>

namespace {

// The whole file as UTF-8 text; absent when it is missing, unreadable or not UTF-8.
std::optional<QString> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The last `count` non-empty lines of `text`, in order.
QStringList lastLines(const QString& text, qsizetype count) {
    QStringList pieces = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (pieces.size() > count) pieces.remove(0, pieces.size() - count);
    return pieces;
}

// The log may hold addresses and server answers: its owner's alone, like the
// rest of the data folder.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.setPermissions(kOwnerOnly);
    file.write(bytes);
    file.commit();  // a failed write loses this batch; the log goes on
}

}  // namespace

// Lives on its own thread; `unwritten` and `flushScheduled` are touched only there.
class DebugLogWriter : public QObject {
public:
    DebugLogWriter(QString path, std::chrono::milliseconds delay) : m_path(std::move(path)), m_delay(delay) {}

    void append(const QString& line) {
        m_unwritten.append(line);
        if (m_flushScheduled) return;  // rides with the flush already scheduled
        m_flushScheduled = true;
        QTimer::singleShot(m_delay, this, [this] { flush(); });
    }

    void flush() {
        m_flushScheduled = false;
        if (m_unwritten.isEmpty()) return;
        const QByteArray batch = m_unwritten.join(QLatin1Char('\n')).toUtf8() + '\n';
        m_unwritten.clear();

        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
            writeAtomically(m_path, batch);
            return;
        }
        if (file.size() > DebugLog::kMaxFileBytes) {
            file.close();
            const QStringList kept = lastLines(readText(m_path).value_or(QString()), DebugLog::kMaxLines);
            QByteArray bytes;
            if (!kept.isEmpty()) bytes = kept.join(QLatin1Char('\n')).toUtf8() + '\n';
            writeAtomically(m_path, bytes + batch);
            return;
        }
        file.write(batch);
    }

private:
    QString m_path;
    std::chrono::milliseconds m_delay;
    QStringList m_unwritten;
    bool m_flushScheduled = false;
};

DebugLog& DebugLog::shared() {
    static DebugLog* const instance = [] {
        auto* log = new DebugLog(QDir(AppPaths::dataDirectory()).filePath(QStringLiteral("debug.log")));
        if (auto* app = QCoreApplication::instance()) {
            // `add` runs on the main thread whichever thread asked first.
            if (log->thread() != app->thread()) log->moveToThread(app->thread());
            // Lines logged just before quitting still reach the file.
            QObject::connect(app, &QCoreApplication::aboutToQuit, log, [log] { log->stopWriter(); });
        }
        return log;  // kept for the process lifetime
    }();
    return *instance;
}

void DebugLog::log(const QString& message) {
    DebugLog* const log = &shared();
    QMetaObject::invokeMethod(
        log, [log, message] { log->add(message); }, Qt::QueuedConnection);
}

void DebugLog::logNoAnswer(const QString& service, const QUrl& url, const QString& reason) {
    log(service + QStringLiteral(": no answer from ") + logprivacy::link(url) + QStringLiteral(" \u2014 ") + reason);
}

QString DebugLog::launchMarker() { return QStringLiteral("\u2014\u2014 launched \u2014\u2014"); }

QString DebugLog::formatLine(const QDateTime& time, const QString& message) {
    return QLocale().toString(time.toLocalTime(), u"MM-dd HH:mm:ss.zzz") + QLatin1String("  ") + message;
}

DebugLog::DebugLog(const QString& filePath, Clock clock, std::chrono::milliseconds batchDelay, QObject* parent)
    : QObject(parent), m_filePath(filePath), m_clock(std::move(clock)) {
    if (!m_clock) m_clock = [] { return QDateTime::currentDateTime(); };

    // A file left by an earlier version may be readable by everyone; appends keep its mode.
    if (QFile::exists(m_filePath)) QFile::setPermissions(m_filePath, kOwnerOnly);
    if (const auto text = readText(m_filePath)) {
        m_lines = lastLines(*text, kMaxLines);
        m_lines.append(launchMarker());
    }

    m_thread = new QThread(this);  // follows the log if it moves to the main thread
    m_thread->setObjectName(QStringLiteral("app.plenwick.debuglog"));
    m_writer = new DebugLogWriter(m_filePath, batchDelay);
    m_writer->moveToThread(m_thread);
    m_thread->start(QThread::LowPriority);
}

DebugLog::~DebugLog() { stopWriter(); }

void DebugLog::add(const QString& message) {
    Q_ASSERT(QThread::currentThread() == thread());
    const QString line = formatLine(m_clock(), message);
    m_lines.append(line);
    if (m_lines.size() > kMaxLines) m_lines.remove(0, m_lines.size() - kMaxLines);
    emit linesChanged();

    if (!m_writer) return;  // after quit
    DebugLogWriter* const writer = m_writer;
    QMetaObject::invokeMethod(
        writer, [writer, line] { writer->append(line); }, Qt::QueuedConnection);
}

void DebugLog::clear() {
    Q_ASSERT(QThread::currentThread() == thread());
    m_lines.clear();
    emit linesChanged();
    QFile::remove(m_filePath);
}

void DebugLog::flushPending() {
    if (!m_writer) return;
    DebugLogWriter* const writer = m_writer;
    QMetaObject::invokeMethod(
        writer, [writer] { writer->flush(); }, Qt::BlockingQueuedConnection);
}

void DebugLog::stopWriter() {
    if (!m_writer) return;
    flushPending();
    m_thread->quit();
    m_thread->wait();
    delete m_writer;
    delete m_thread;
    m_writer = nullptr;
    m_thread = nullptr;
}
