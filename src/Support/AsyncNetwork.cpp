/*
 * Sends HTTP requests and turns their replies into an Answer, a refusal or a transport error.
 * exchange() is the whole path: it checks the address, calls send(), awaits finished(), then reads
 * the outcome from the reply. send() attaches the redirect and size checks, and a failed check
 * leaves its reason as a property on the reply, where refusalOf() finds it. head() waits on that
 * same property and on the status, for callers that need only the start of an answer.
 * ReplyAwaiter, at the end, suspends and resumes the coroutine behind finished().
 */
#include "Support/AsyncNetwork.h"

#include "Support/AsyncSignalWait.h"
#include "Support/ServerAddress.h"

#include <QNetworkAccessManager>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace async {

std::optional<int> httpStatus(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Qt gives HTTP refusals codes above 99: a 404 carries error 203 and still returns 404, while
    // a 200 whose connection then closed carries error 2 and returns nothing.
    const int error = int(reply.error());
    // 1 to 99: the network layer failed, even after the status line arrived.
    if (!status.isValid() || (error >= 1 && error <= 99)) return std::nullopt;
    return status.toInt();
}

namespace {

constexpr auto kRefusal = "plenwick.refusal";

// Where an address leads, as the user reads it: scheme, host and port.
QString originText(const QUrl& url) {
    // User info goes too, so a password in the address doesn't end up in a message.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// Records why the answer is not taken and ends the transfer. The abort waits
// for the event loop: it emits `finished` at once, and the reply's own signal
// may be what called here.
void refuse(QNetworkReply* reply, const QString& why) {
    // The first reason stands: more data can arrive before the queued abort runs and would call
    // this again.
    if (!reply->property(kRefusal).toString().isEmpty()) return;
    reply->setProperty(kRefusal, why);
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (!reply->isFinished()) reply->abort();
        },
        Qt::QueuedConnection);
}

QString tooLarge(const QUrl& url, qint64 maxBodyBytes) {
    return u"The server at "_s + originText(url) + u" sent an answer larger than "_s + sizeText(maxBodyBytes) +
           u"; Plenwick doesn't read that much."_s;
}

}  // namespace

QString sizeText(qint64 bytes) {
    constexpr qint64 mega = 1024 * 1024;
    // Only exact multiples take the larger unit, so the text never rounds: 1572864 reads "1536
    // KB", 1536 reads "1536 bytes".
    if (bytes >= mega && bytes % mega == 0) return QString::number(bytes / mega) + u" MB"_s;
    if (bytes >= 1024 && bytes % 1024 == 0) return QString::number(bytes / 1024) + u" KB"_s;
    return QString::number(bytes) + u" bytes"_s;
}

QNetworkReply* send(QNetworkAccessManager& network, const QByteArray& method, QNetworkRequest request,
                    const std::optional<QByteArray>& body, qint64 maxBodyBytes) {
    // Each redirect is put to the rule before anything goes there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    const QUrl first = request.url();
    // get() takes no body here, so a GET with one goes out as a custom request.
    QNetworkReply* reply = method == "GET" && !body ? network.get(request)
                           : body                   ? network.sendCustomRequest(request, method, *body)
                                                    : network.sendCustomRequest(request, method);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, first](const QUrl& target) {
        // Later hops are also measured against the first address, so a chain can't drift away step
        // by step. A relative target is resolved before the check.
        const QUrl to = first.resolved(target);
        if (ServerAddress::mayFollowRedirect(first, to)) {
            // Under the user-verified policy Qt follows the redirect only after this signal.
            emit reply->redirectAllowed();
            return;
        }
        refuse(reply, u"The server at "_s + originText(first) + u" sent the request on to "_s + originText(to) +
                          u"; Plenwick follows a redirect only within the same server."_s);
    });
    if (maxBodyBytes > 0) {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, first, maxBodyBytes] {
            // Catches an oversized answer before its body arrives. A chunked answer announces no
            // length, which leaves it to the readyRead check below.
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > maxBodyBytes) refuse(reply, tooLarge(first, maxBodyBytes));
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, first, maxBodyBytes] {
            // Counts bytes received but not yet read. exchange() reads nothing until the end, so
            // there it is the whole body so far; exactly the limit still passes.
            if (reply->bytesAvailable() > maxBodyBytes) refuse(reply, tooLarge(first, maxBodyBytes));
        });
    }
    return reply;
}

QString refusalOf(const QNetworkReply& reply) { return reply.property(kRefusal).toString(); }

QCoro::Task<> head(QPointer<QNetworkReply> reply, CancelToken cancel) {
    const auto waiting = [&reply] {
        // The refusal has to be tested here, because a refused reply is still unfinished until its
        // queued abort runs.
        if (!reply || reply->isFinished() || !refusalOf(*reply).isEmpty()) return false;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) return true;
        // A redirect's head can come before its redirected(): the rule decides
        // there, and the answer that counts comes after.
        const int code = status.toInt();
        return (code >= 301 && code <= 303) || code == 307 || code == 308;
    };
    // A signal only says that something changed, so the state is tested again after each one.
    // SignalWait fires once, hence a new one per round.
    while (waiting() && !cancel.isCancelled()) {
        SignalWait wait(cancel);
        wait.on(reply.data(), &QNetworkReply::metaDataChanged)
            .on(reply.data(), &QNetworkReply::readyRead)
            .on(reply.data(), &QNetworkReply::redirected)
            .on(reply.data(), &QNetworkReply::finished)
            .on(reply.data(), &QObject::destroyed);
        co_await wait.signalled();
    }
}

QCoro::Task<Answer> exchange(QNetworkAccessManager& network, QByteArray method, QNetworkRequest request,
                             std::optional<QByteArray> body, qint64 maxBodyBytes, CancelToken cancel) {
    Answer answer;
    const QUrl url = request.url();
    // Checked before send(), so the header never leaves on a refused address.
    if (request.hasRawHeader("Authorization") && !ServerAddress::carriesSecretsSafely(url)) {
        answer.refusal = u"Plenwick won't send a sign-in token to "_s + url.host() + u" over plain HTTP."_s;
        co_return answer;
    }
    if (cancel.isCancelled()) {
        answer.error = QNetworkReply::OperationCanceledError;
        answer.errorText = u"Operation canceled"_s;
        co_return answer;
    }
    ReplyPtr reply(send(network, method, std::move(request), body, maxBodyBytes));
    // The owning pointer can't notice that the manager deleted the reply during the wait; this one
    // turns null.
    const QPointer<QNetworkReply> alive(reply.get());
    co_await finished(reply.get(), cancel);
    if (!alive) {
        (void)reply.release();  // gone with its manager
        answer.error = QNetworkReply::OperationCanceledError;
        answer.errorText = u"Operation canceled"_s;
        co_return answer;
    }
    // Read before the error: a refusal aborts the transfer without cancelling the token, which
    // noAnswer() would report as a time-out.
    answer.refusal = refusalOf(*reply);
    if (!answer.refusal.isEmpty()) co_return answer;
    answer.status = httpStatus(*reply);
    const NoAnswer why = noAnswer(*reply, cancel.isCancelled());
    answer.error = why.error;
    answer.errorText = why.description;
    // An HTTP refusal such as 404 has both an error and a status, and its body is kept. A body cut
    // short has no status and is dropped.
    if (answer.status) {
        answer.body = reply->readAll();
        answer.headers = reply->rawHeaderPairs();
    }
    co_return answer;
}

NoAnswer noAnswer(const QNetworkReply& reply, bool cancelled) {
    if (reply.error() == QNetworkReply::OperationCanceledError && !cancelled)
        return {QNetworkReply::TimeoutError, QStringLiteral("The request timed out.")};
    return {reply.error(), reply.errorString()};
}

}  // namespace async

namespace async::detail {

// The connections capture this awaiter, so they must not outlast a coroutine frame destroyed while
// waiting.
ReplyAwaiter::~ReplyAwaiter() {
    QObject::disconnect(m_finished);
    QObject::disconnect(m_destroyed);
}

// Runs only after await_ready() saw a live, unfinished reply, so the pointer isn't null.
void ReplyAwaiter::await_suspend(std::coroutine_handle<> handle) {
    m_handle = handle;
    QNetworkReply* reply = m_reply.data();
    m_finished = QObject::connect(reply, &QNetworkReply::finished, reply, [this] { wake(); });
    m_destroyed = QObject::connect(reply, &QObject::destroyed, [this] { wake(); });
    m_registration = m_token.onCancel([reply = m_reply] {
        // Aborting emits finished synchronously; do it from the event loop so the
        // waiting coroutine never resumes inside cancel().
        if (reply)
            QMetaObject::invokeMethod(
                reply.data(),
                [reply] {
                    if (reply && !reply->isFinished()) reply->abort();
                },
                Qt::QueuedConnection);
    });
}

void ReplyAwaiter::wake() {
    if (!m_handle) return;
    QObject::disconnect(m_finished);
    QObject::disconnect(m_destroyed);
    m_registration.reset();
    // The handle is cleared first and no member is touched afterwards, since the resumed coroutine
    // may destroy this awaiter. It runs inside the signal's emission.
    std::exchange(m_handle, nullptr).resume();
}

void ReplyAwaiter::await_resume() noexcept {}

}  // namespace async::detail
