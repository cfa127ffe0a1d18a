#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>

class QThread;
class DebugLogWriter;

// The process-wide debug log. `log` may be called from any thread; the line is
// stamped and kept on the main thread, and a writer thread appends it to
// "debug.log" in batches so that no caller ever waits on the disk.
//
// `lines` holds the recent lines for the diagnostics page; it starts with the
// previous run's last lines followed by a launch marker.
class DebugLog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList lines READ lines NOTIFY linesChanged)

public:
    using Clock = std::function<QDateTime()>;

    static constexpr qsizetype kMaxLines = 400;
    static constexpr qint64 kMaxFileBytes = 524288;
    static constexpr std::chrono::milliseconds kBatchDelay{500};

    // The single instance, created on first use with "debug.log" in the data folder.
    static DebugLog& shared();
    // Hands `message` to the shared log on the main thread and returns at once.
    static void log(const QString& message);
    // Logs why a request of `service` to `url` got no answer (the transport's
    // words), naming only the address's scheme and host.
    static void logNoAnswer(const QString& service, const QUrl& url, const QString& reason);

    // The entry that separates the previous run's lines from this run's.
    static QString launchMarker();
    // "MM-dd HH:mm:ss.SSS" in the user's locale and time zone, two spaces, the message.
    static QString formatLine(const QDateTime& time, const QString& message);

    // A log over `filePath`. `clock` gives the stamp time (the current time when
    // empty); `batchDelay` is how long the writer gathers lines before a write.
    explicit DebugLog(const QString& filePath, Clock clock = {}, std::chrono::milliseconds batchDelay = kBatchDelay,
                      QObject* parent = nullptr);
    ~DebugLog() override;

    QStringList lines() const { return m_lines; }
    QString filePath() const { return m_filePath; }

    // Main thread only: stamps the message, keeps it and hands it to the writer.
    void add(const QString& message);
    // Main thread only: forgets the lines and deletes the file. Lines already
    // handed to the writer still reach a new file.
    Q_INVOKABLE void clear();

    // Writes whatever the writer holds now and waits for it (quit and tests).
    void flushPending();

signals:
    void linesChanged();

private:
    void stopWriter();

    QString m_filePath;
    Clock m_clock;
    QStringList m_lines;
    QThread* m_thread = nullptr;
    DebugLogWriter* m_writer = nullptr;
};
