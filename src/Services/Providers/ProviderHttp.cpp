/*
 * Turns one Request into one HTTP exchange and returns the status, body and headers as they came,
 * whatever the status says. send() checks the address first, then fills in the headers, and maps a
 * refused or unanswered exchange to TransportError. segment() and query() encode the parts of a
 * URL, and utf8OrEmpty() turns bytes into text.
 */
#include "Services/Providers/ProviderHttp.h"

#include "Support/AsyncNetwork.h"
#include "Support/DebugLog.h"
#include "Support/ServerAddress.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>

#include <memory>

using namespace Qt::StringLiterals;

TransportError::TransportError(QNetworkReply::NetworkError code, QString description)
    : m_code(code), m_description(std::move(description)) {
    // message() returns m_description, so this runs in the body, after the members are set.
    setWhatFromMessage();
}

RequestAddressError::RequestAddressError(QString detail) : m_detail(std::move(detail)) { setWhatFromMessage(); }

QString RequestAddressError::message() const { return u"Couldn't reach the right calendar item: "_s + m_detail; }

namespace providerhttp {

namespace {

QNetworkAccessManager& network() {
    static QPointer<QNetworkAccessManager> manager;
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // The application object owns the manager. Once it deletes it, the QPointer reads null instead
    // of dangling.
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

}  // namespace

QCoro::Task<Answer> send(Request request) {
    if (!request.url.isValid() || request.url.host().isEmpty())
        throw RequestAddressError(u"the service's address is not a valid web address."_s);
    const QString scheme = request.url.scheme().toLower();
    if ((scheme != u"https"_s && scheme != u"http"_s) || !ServerAddress::carriesSecretsSafely(request.url))
        throw RequestAddressError(u"the service's address ("_s + request.url.host() +
                                  u") would carry the sign-in unencrypted."_s);

    QNetworkRequest r(request.url);
    // setRawHeader() replaces an earlier value, so an entry of the same name in `headers` wins
    // over this one.
    r.setRawHeader("Authorization", request.authorization.value_or("Bearer " + request.bearer.toUtf8()));
    for (const auto& [name, value] : request.headers) r.setRawHeader(name, value);
    r.setTransferTimeout(int(request.timeout.count()));
    // Asked after the loop, so that a content type given by the caller is seen and kept.
    if (request.json && !r.hasRawHeader("Content-Type"))
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    const async::Answer got =
        co_await async::exchange(network(), request.method, std::move(r), request.json, maxAnswerBytes);
    // Tested before the status, so a refused exchange is reported with its refusal text.
    if (!got.refusal.isEmpty()) throw TransportError(QNetworkReply::ProtocolFailure, got.refusal);
    if (!got.status) {
        DebugLog::logNoAnswer(u"Provider"_s, request.url, got.errorText);
        throw TransportError(got.error, got.errorText);
    }
    co_return Answer{*got.status, got.body, got.headers};
}

QByteArray Answer::header(const QByteArray& name) const {
    // With repeated headers the first match wins.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QString utf8OrEmpty(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end an error instead of input to be continued. The
    // decoding happens in the conversion to QString, so hasError() means something only after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) return {};
    return text;
}

QByteArray segment(const QString& id, const char* what, const QByteArray& keep) {
    // Dots are not percent-encoded, so "." and ".." would come through unchanged, while "a/b"
    // becomes "a%2Fb".
    if (id.isEmpty() || id == u"."_s || id == u".."_s)
        throw RequestAddressError(QString::fromLatin1(what) + u" \""_s + id + u"\" cannot name a resource."_s);
    return QUrl::toPercentEncoding(id, keep);
}

QByteArray query(const QList<QPair<QString, QString>>& items) {
    QByteArray out;
    for (const auto& [key, value] : items) {
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

}  // namespace providerhttp
