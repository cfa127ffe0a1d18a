#include "Services/SlackAPI.h"

#include "Services/SyncAPI.h"
#include "Support/AsyncNetwork.h"
#include "Support/ProviderRoots.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSlackTimeoutMs = 60'000;

struct Envelope {
    bool ok = false;
    std::optional<QString> error;
    static Envelope decode(json::ObjectReader& r) {
        return {r.required<bool>("ok"_L1), r.optional<QString>("error"_L1)};
    }
};

}  // namespace

SlackError::SlackError(Kind kind, QString code) : m_kind(kind), m_code(std::move(code)) { setWhatFromMessage(); }

SlackError SlackError::api(const QString& code) { return SlackError(Kind::api, code); }
SlackError SlackError::transport(const QString& description) { return SlackError(Kind::transport, description); }
SlackError SlackError::of(Kind kind) { return SlackError(kind, {}); }

QString SlackError::message() const {
    switch (m_kind) {
    case Kind::noToken: return u"Add a Slack user token in Settings → Integrations → Slack."_s;
    case Kind::transport: return m_code;
    case Kind::api: break;
    }
    const QString& c = m_code;
    if (c == "invalid_auth"_L1 || c == "token_revoked"_L1 || c == "account_inactive"_L1 || c == "token_expired"_L1)
        return u"Slack rejected the sign-in. Reconnect Slack in Settings."_s;
    if (c == "missing_scope"_L1 || c == "not_allowed_token_type"_L1 || c == "no_permission"_L1)
        return u"Slack needs a fresh permission for that. Reconnect Slack in Settings."_s;
    if (c == "not_in_channel"_L1) return u"You're not in that Slack channel, so the message can't go there."_s;
    if (c == "channel_not_found"_L1)
        return u"Slack couldn't find that channel or conversation. It may be private or gone."_s;
    if (c == "is_archived"_L1) return u"That Slack channel is archived, so nothing can be posted there."_s;
    if (c == "ratelimited"_L1) return u"Slack is busy right now. Try again in a minute."_s;
    if (c == "msg_too_long"_L1) return u"That message is too long for Slack."_s;
    if (c == "time_in_past"_L1) return u"That send time has already passed."_s;
    return u"Slack said no ("_s + c + u")."_s;
}

SlackAPI::Identity SlackAPI::Identity::decode(json::ObjectReader& r) {
    Identity i;
    i.user_id = r.required<QString>("user_id"_L1);
    i.user = r.required<QString>("user"_L1);
    i.team_id = r.required<QString>("team_id"_L1);
    i.team = r.required<QString>("team"_L1);
    return i;
}

QUrl SlackAPI::defaultBaseURL() {
    return ProviderRoots::root(ProviderRoots::Service::slack, SyncAPI::configuredBaseURL());
}

QNetworkAccessManager& SlackAPI::network() {
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QCoro::Task<QByteArray> SlackAPI::get(SlackAPI api, QString method, QHash<QString, QString> params) {
    QString base = api.baseURL.toString(QUrl::FullyEncoded);
    if (!base.endsWith(u'/')) base += u'/';
    QUrl url(base + method, QUrl::StrictMode);
    if (!params.isEmpty()) {
        QUrlQuery query;
        for (auto it = params.cbegin(); it != params.cend(); ++it) query.addQueryItem(it.key(), it.value());
        url.setQuery(query);
    }
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + api.token.toUtf8());
    request.setTransferTimeout(kSlackTimeoutMs);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network().get(request),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    QPointer<QNetworkReply> guard(reply.get());
    co_await async::finished(reply.get());
    if (!guard) {
        (void)reply.release();
        throw SlackError::transport(u"Operation canceled"_s);
    }
    const std::optional<int> status = async::httpStatus(*reply);
    if (!status) throw SlackError::transport(reply->errorString());
    if (*status == 429) throw SlackError::api(u"ratelimited"_s);
    const QByteArray body = reply->readAll();
    const Envelope envelope = json::fromBytes<Envelope>(body);
    if (!envelope.ok) throw SlackError::api(envelope.error.value_or(u"unknown_error"_s));
    co_return body;
}
