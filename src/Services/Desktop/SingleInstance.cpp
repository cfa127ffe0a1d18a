/*
 * Lets one running program per directory receive links from later starts. The lock file decides
 * who runs, and the local socket beside it carries the links. The holder of the lock listens,
 * gathers each connection's bytes until the message is complete, acknowledges it and emits
 * received(). A later start uses handOver(), which sends one message and succeeds only on that
 * acknowledgement. Both sides build the socket path from the same directory, so they must be given
 * the same one.
 */
#include "Services/Desktop/SingleInstance.h"

#include "Support/Logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The first line of a hand-over; the links follow one per line, and an empty line ends it.
constexpr auto kGreeting = "plenwick-handover 1\n";
constexpr auto kAcknowledgement = "ok\n";

// True when the process at the other end runs as this user.
bool peerIsThisUser(const QLocalSocket& socket) {
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    // A failed lookup counts as a stranger, so the connection is refused.
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(const QString& directory, QObject* parent)
    : QObject(parent),
      m_directory(directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : directory) {
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const { return QDir(m_directory).filePath(QLatin1String(kName) + ".socket"_L1); }

QString SingleInstance::lockPath() const { return QDir(m_directory).filePath(QLatin1String(kName) + ".lock"_L1); }

bool SingleInstance::claim() {
    if (m_lock && m_lock->isLocked()) return true;
    QDir().mkpath(m_directory);
    m_lock = std::make_unique<QLockFile>(lockPath());
    // A lock stays ours however long we run; one left by a dead process is taken over.
    m_lock->setStaleLockTime(0);
    // Does not wait. Only a lock held by another program makes the claim fail; any other lock
    // error is logged and the start goes on.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError)
            qCWarning(lcInstance, "Could not take %s (error %d); starting anyway", qUtf8Printable(lockPath()),
                      int(m_lock->error()));
        else return false;
    }

    // Whatever socket is left there belongs to a program that is gone.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // A failure to listen does not undo the claim; isListening() tells the two apart.
    if (!m_server->listen(socketPath()))
        qCWarning(lcInstance, "Cannot listen on %s: %s", qUtf8Printable(socketPath()),
                  qUtf8Printable(m_server->errorString()));
    return true;
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

void SingleInstance::accept() {
    // One newConnection signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcInstance, "Refused a hand-over from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A peer that never finishes its message is dropped.
        QTimer::singleShot(kReadTimeout, socket, [socket] { socket->abort(); });
        // Bytes may have arrived before readyRead was connected, and no further signal is certain
        // to come for them.
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket) {
    // Bytes after a complete message are ignored, so one connection emits received() at most once.
    if (socket->property("plenwickDone").toBool()) return;
    QByteArray buffer = socket->property("plenwickBuffer").toByteArray() + socket->readAll();
    if (buffer.size() > kMaxMessageBytes) {
        qCWarning(lcInstance, "Dropped an oversized hand-over");
        socket->abort();
        return;
    }
    const QByteArray greeting(kGreeting);
    // Compares only as much as has arrived: "plen" passes and waits for more, while a wrong first
    // byte is dropped at once.
    if (!greeting.startsWith(buffer.left(greeting.size()))) {
        qCWarning(lcInstance, "Dropped a hand-over in an unknown form");
        socket->abort();
        return;
    }
    // The search starts at the greeting's own line feed, so a message without links ends too. The
    // greeting is 20 bytes long; with no links the pair is found at 19 and the body below has 19 +
    // 1 - 20 = 0 bytes.
    const qsizetype end = buffer.indexOf("\n\n", greeting.size() - 1);
    if (end < 0) {
        socket->setProperty("plenwickBuffer", buffer);
        return;
    }
    socket->setProperty("plenwickDone", true);
    socket->setProperty("plenwickBuffer", QVariant());

    QStringList links;
    const QByteArray body = buffer.mid(greeting.size(), end + 1 - greeting.size());
    for (const QByteArray& line : body.split('\n'))
        if (!line.isEmpty()) links.append(QString::fromUtf8(line));

    // Answered before received() is emitted, so the sender does not wait for the connected slots.
    socket->write(kAcknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    emit received(links);
}

bool SingleInstance::handOver(const QString& directory, const QStringList& links, std::chrono::milliseconds timeout) {
    // One deadline covers connecting, writing and waiting for the answer. Each wait gets at least
    // 1 ms, so even a zero timeout makes one attempt to connect.
    const QDeadlineTimer deadline(timeout);
    const QString path = SingleInstance(directory).socketPath();

    QByteArray message(kGreeting);
    // A line break inside a link would split it or end the message early, so such links are left
    // out. With none left, the greeting and the empty line are still sent.
    for (const QString& link : links)
        if (!link.isEmpty() && !link.contains(u'\n') && !link.contains(u'\r')) message += link.toUtf8() + '\n';
    message += '\n';
    if (message.size() > kMaxMessageBytes) {
        qCWarning(lcInstance, "The links are too long to hand over");
        return false;
    }

    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime())))) break;
        socket.abort();
        // The running program may not be listening yet.
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }

    socket.write(message);
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) return false;
    QByteArray answer;
    // The answer may come in pieces, so it is gathered up to its line feed. A false result means
    // no acknowledgement arrived; the other side may still have taken the links.
    while (!answer.contains('\n')) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        answer += socket.readAll();
    }
    return answer == kAcknowledgement;
}
