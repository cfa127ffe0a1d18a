/*
 * Gets users, provider connections and provider tokens from the dev server over HTTP. The bearer
 * from signUp authorises the calls of connect and freshToken, and the externalId that connect
 * returns is what freshToken puts in its path. Nothing is kept here between calls. An answer
 * without the expected fields turns into empty strings rather than an error, so a test has to
 * check what it gets back.
 */
#include "ProviderAccounts.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace provideraccounts {

namespace {

QList<QPair<QByteArray, QByteArray>> headers(const QByteArray& bearer) {
    return {{"Authorization", "Bearer " + bearer}, {"Content-Type", "application/json"}};
}

QByteArray compact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

QByteArray signUp(const DevServerProcess& server, const QString& email) {
    return server.postJson(QStringLiteral("/_dev/users"), {{QStringLiteral("email"), email}})
        .json.toObject()
        .value(QStringLiteral("accessToken"))
        .toString()
        .toUtf8();
}

Connected connect(const DevServerProcess& server, const QByteArray& bearer, const QString& kind, const QString& email,
                  const QString& name) {
    QJsonObject identity{{QStringLiteral("email"), email}};
    // With no name the key is left out altogether, rather than sent as an empty string.
    if (!name.isEmpty()) identity.insert(QStringLiteral("name"), name);
    // Has to come before the consent page is fetched below, since it sets who consents there. The
    // identity is keyed by kind.
    server.postJson(
        QStringLiteral("/_dev/knobs"),
        {{QStringLiteral("autoConsent"), true}, {QStringLiteral("consentIdentity"), QJsonObject{{kind, identity}}}});
    const auto started =
        server.request("POST", QStringLiteral("/v1/providers/%1/start").arg(kind),
                       compact({{QStringLiteral("deviceId"), QStringLiteral("test-device")},
                                {QStringLiteral("redirectUri"), QStringLiteral("http://localhost:8413/oauth/x")}}),
                       headers(bearer));
    // Goes back unchanged with the code in the connect call, which also repeats the deviceId given
    // at the start.
    const QString state = started.json.toObject().value(QStringLiteral("state")).toString();

    // The consent page answers with a redirect that carries the code.
    QNetworkAccessManager nam;
    QNetworkRequest consent(QUrl(started.json.toObject().value(QStringLiteral("authorizeUrl")).toString()));
    // Qt 6 follows redirects by default; the reply would then be that of the redirect address,
    // without the Location header read below.
    consent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = nam.get(consent);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Bounds the wait to 30 seconds. After a timeout there is no Location header, so the code is
    // empty and connect is still posted with it.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Fully decoded because the code travels on as JSON, not in a URL: "a%2Fb" is sent as "a/b".
    const QString code = QUrlQuery(QUrl(QString::fromUtf8(reply->rawHeader("Location"))))
                             .queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    reply->deleteLater();

    const auto made = server.request("POST", QStringLiteral("/v1/providers/%1/connect").arg(kind),
                                     compact({{QStringLiteral("code"), code},
                                              {QStringLiteral("state"), state},
                                              {QStringLiteral("deviceId"), QStringLiteral("test-device")}}),
                                     headers(bearer));
    const QJsonObject answer = made.json.toObject();
    const QJsonObject connection = answer.value(QStringLiteral("connection")).toObject();
    const QJsonObject token = answer.value(QStringLiteral("token")).toObject();
    return {connection.value(QStringLiteral("id")).toString(),
            connection.value(QStringLiteral("externalId")).toString(),
            token.value(QStringLiteral("accessToken")).toString(), token.value(QStringLiteral("scope")).toString()};
}

QString freshToken(const DevServerProcess& server, const QByteArray& bearer, const QString& kind,
                   const QString& externalId) {
    return server
        .request("POST",
                 QStringLiteral("/v1/providers/%1/%2/token")
                     .arg(kind, QString::fromLatin1(QUrl::toPercentEncoding(externalId))),
                 compact({{QStringLiteral("force"), true}}), headers(bearer))
        .json.toObject()
        .value(QStringLiteral("accessToken"))
        .toString();
}

}  // namespace provideraccounts
