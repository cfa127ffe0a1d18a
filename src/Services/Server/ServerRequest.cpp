/*
 * Builds a request and sends nothing; the timeout and the content type of a body are left to the
 * caller.
 */
#include "Services/Server/ServerRequest.h"

#include "Services/Sync/Persistence.h"

QNetworkRequest serverJsonRequest(const QUrl& url, const QString& bearer,
                                  const QList<QPair<QByteArray, QByteArray>>& headers) {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Device-Id", Persistence::cachedDeviceId().toUtf8());
    // Set last, since setRawHeader replaces the value an earlier call gave the same name.
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    if (!headers.isEmpty())
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return request;
}
