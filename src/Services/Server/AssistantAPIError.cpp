#include "Services/Server/AssistantAPIError.h"

#include "Support/AppInfo.h"
#include "Support/WireKeys.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QJsonObject bodyObject(const QString& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString supportEmail() { return AppInfo::value(AppInfo::kSupportEmail).value_or(u"support@plenwick.app"_s).trimmed(); }

}  // namespace

QString AssistantAPIError::message() const {
    switch (m_kind) {
    case Kind::http: return u"The server answered %1."_s.arg(m_status);
    case Kind::network: return m_text;
    case Kind::unavailable: return u"Plenwick is off on the server."_s;
    case Kind::unauthorized: return u"Your session has expired."_s;
    case Kind::decoding: return u"The server's answer could not be read."_s;
    case Kind::insecureServer: return insecureServerText(m_text);
    case Kind::refused: return m_text;
    }
    return {};
}

std::optional<QString> AssistantAPIError::serverCode() const {
    if (m_kind != Kind::http) return std::nullopt;
    const QJsonObject body = bodyObject(m_text);
    if (const QJsonValue code = body.value("code"_L1); code.isString()) return code.toString();
    if (const QJsonValue error = body.value(wirekeys::error); error.isString()) return error.toString();
    return std::nullopt;
}

std::optional<QString> AssistantAPIError::serverMessage() const {
    if (m_kind != Kind::http) return std::nullopt;
    const QJsonValue message = bodyObject(m_text).value(wirekeys::message);
    if (!message.isString() || message.toString().trimmed().isEmpty()) return std::nullopt;
    return message.toString();
}

std::optional<QString> AssistantAPIError::turnRefusal() const {
    if (m_kind != Kind::http) return std::nullopt;
    const std::optional<QString> code = serverCode();
    if (code == u"daily_limit"_s) return u"You've hit today's Plenwick limit \u2014 it resets tomorrow."_s;
    if (code == u"plenwick_blocked"_s)
        return u"Plenwick is turned off for this account. Contact "_s + supportEmail() + u"."_s;
    if (code == u"turn_in_progress"_s) return u"Plenwick is still working on your last message."_s;
    if (m_status == 429) return u"Slow down a moment \u2014 try again in a few seconds."_s;
    if (m_status == 400 || m_status == 413) return u"That message is too long (8,000 characters max)."_s;
    if (m_status == 409) return u"Plenwick is still working on your last message."_s;
    return std::nullopt;
}
