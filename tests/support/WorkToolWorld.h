#pragma once

// One stand-in user with a connected work tool, and the sign-in objects and
// roots the work-tool clients need to reach the stand-in's fakes.

#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Models/JsonCodec.h"
#include "ProviderAccounts.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/SignIn/SignInSetup.h"
#include "Support/ServiceError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

namespace worktools {

// What a client call ended with: "" when it succeeded, else the error's
// message, or "decode: " and the decoder's description.
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (const ServiceError& e) {
        return e.message();
    } catch (const json::DecodeError& e) {
        return QStringLiteral("decode: ") + e.description();
    }
    return {};
}

struct World {
    DevServerProcess& server;
    QString access;
    provideraccounts::Connected connection;
    qint64 mark = 0;
    QString keychainPrefix =
        QStringLiteral("tst_WorkTools.%1.").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));

    // Empties the stand-in and connects `kind` as `email` for a new user.
    World(DevServerProcess& s, const QString& kind, const QString& email) : server(s) {
        server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}});
        access = QString::fromLatin1(provideraccounts::signUp(server, QStringLiteral("owner@example.com")));
        connection = provideraccounts::connect(server, access.toUtf8(), kind, email);
        markRequests();
    }

    ProviderClient broker() const {
        const QString bearer = access;
        return ProviderClient(
            server.baseUrl(), [bearer]() -> QCoro::Task<QString> { co_return bearer; },
            [bearer](QString) -> QCoro::Task<QString> { co_return bearer; });
    }
    SignInSetup setup() const {
        SignInSetup s;
        s.providers = broker();
        s.keychainPrefix = keychainPrefix;
        return s;
    }
    QUrl root(const QString& path) const { return QUrl(server.baseUrl().toString() + path); }
    // A list the control API reads from the connection's simulated tool
    // ("/_dev/sim/linear/issues", "issues").
    QJsonArray simList(const QString& path, const QString& key) const {
        return server
            .request("GET", path + QStringLiteral("?externalId=") + QUrl::toPercentEncoding(connection.externalId))
            .json.toObject()
            .value(key)
            .toArray();
    }

    void setKnobs(const QJsonObject& knobs) const { server.postJson(QStringLiteral("/_dev/knobs"), knobs); }
    void markRequests() {
        mark =
            server.request("GET", QStringLiteral("/_dev/requests?since=0")).json.toObject().value("last").toInteger();
    }
    // The requests since the last mark whose path starts with `prefix`.
    QList<QJsonObject> requests(const QString& prefix) const {
        QList<QJsonObject> out;
        const auto reply = server.request("GET", QStringLiteral("/_dev/requests?since=%1").arg(mark));
        for (const QJsonValue v : reply.json.toObject().value("requests").toArray())
            if (v.toObject().value("path").toString().startsWith(prefix)) out << v.toObject();
        return out;
    }
    static QJsonObject bodyOf(const QJsonObject& request) {
        return QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
    }
};

}  // namespace worktools
