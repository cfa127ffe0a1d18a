#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running program per user. The first launch takes a lock file and listens
// on a local socket, both in the user's private runtime folder; a later launch
// finds the lock taken, hands its links (or none, meaning "show yourself") to
// the running program over the socket, waits for the acknowledgement and exits.
//
// Only a peer running as the same user is heard, and a message is cut off at
// kMaxMessageBytes or after kReadTimeout. What the links ask for is checked by
// whoever receives them. The listening side is main thread only.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr auto kName = "app.plenwick.Plenwick";
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds kReadTimeout{5000};

    // The lock and the socket live in `directory`; empty means the user's runtime folder.
    explicit SingleInstance(const QString& directory = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    QString directory() const { return m_directory; }
    QString socketPath() const;
    QString lockPath() const;

    // Takes the lock. True when this process is now the running program; it then
    // listens for later launches (a failure to listen is logged, and later
    // launches then cannot reach it). False while another process holds the lock.
    bool claim();
    bool isListening() const;

    // For a later launch: hands `links` to the program listening in `directory`
    // and waits, at most `timeout` in all, until it has taken them. Blocking; it
    // retries while the running program is still starting up. Links holding a
    // line break are left out.
    static bool handOver(const QString& directory, const QStringList& links, std::chrono::milliseconds timeout);

signals:
    // A later launch's links, once per launch; empty when it named none.
    void received(const QStringList& links);

private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_directory;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
