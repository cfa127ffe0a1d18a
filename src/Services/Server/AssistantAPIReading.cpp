// What the assistant's answers read as, apart from their requests: the daily
// payload, and a turn's event-stream framing and events (the fuzz targets
// build these alone).
#include "Services/Server/AssistantAPI.h"

#include "Models/JsonCodec.h"
#include "Models/JsonDocument.h"
#include "Models/PlenwickWire.h"
#include "Support/WireKeys.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

#include <utility>

using namespace Qt::StringLiterals;

PlenwickToday AssistantAPI::decodeToday(const QByteArray& bytes) {
    std::shared_ptr<const json::Document> doc;
    try {
        doc = json::Document::parse(bytes);
    } catch (const std::exception&) {
        throw AssistantAPIError::of(AssistantAPIError::Kind::decoding);
    }
    const json::Value root = doc->root();
    if (!root.isObject()) throw AssistantAPIError::of(AssistantAPIError::Kind::decoding);

    json::Decoder d = PlenwickWire::decoder();
    d.setNow(QDateTime::currentDateTimeUtc());
    PlenwickToday today;
    // Each section is read by itself: a broken one never spoils the others.
    if (const json::Value brief = root.find(wirekeys::brief); brief.isObject()) {
        try {
            today.brief = json::Codec<PlenwickBrief>::decode(brief, d);
        } catch (const json::DecodeError&) {
        }
    }
    if (const json::Value triage = root.find(wirekeys::triage); triage.isObject()) {
        try {
            today.triage = json::Codec<PlenwickTriage>::decode(triage, d);
        } catch (const json::DecodeError&) {
        }
    }
    if (const json::Value actions = root.find(wirekeys::actions); actions.isArray()) {
        today.actions.reserve(actions.size());
        for (const json::Value e : actions.elements()) {
            if (!e.isObject()) continue;
            try {
                today.actions.push_back(json::Codec<PlenwickAction>::decode(e, d));
            } catch (const json::DecodeError&) {
            }
        }
    }
    if (const json::Value thread = root.find(wirekeys::thread); thread.isObject()) {
        if (const json::Value id = thread.find(wirekeys::id); id.isString()) {
            PlenwickThread t{id.toString(), {}};
            const json::Value messages = thread.find(wirekeys::messages);
            bool allObjects = messages.isArray();
            if (allObjects)
                for (const json::Value e : messages.elements()) allObjects = allObjects && e.isObject();
            if (allObjects) {
                t.messages.reserve(messages.size());
                for (const json::Value e : messages.elements())
                    if (auto m = PlenwickMessage::fromPayload(e, d)) t.messages.push_back(std::move(*m));
            }
            today.thread = std::move(t);
        }
    }
    if (const json::Value enabled = root.find(wirekeys::enabled); enabled.isBool()) today.enabled = enabled.toBool();
    return today;
}

std::optional<PlenwickTurnEvent> AssistantAPI::parse(const QString& event, const QString& data) {
    using E = PlenwickTurnEvent;
    // The typed records read the data again with the record reader; the small
    // events take their fields from a plain parse (far cheaper for a few bytes).
    const auto typed = [&data]<class T>(QLatin1StringView key) -> std::optional<T> {
        try {
            const auto doc = json::Document::parse(data.toUtf8());
            if (!doc->root().isObject()) return std::nullopt;
            json::Decoder d = PlenwickWire::decoder();
            if (key.isEmpty()) return json::Codec<T>::decode(doc->root(), d);
            json::ObjectReader r(doc->root(), d);
            return r.required<T>(key);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    if (event == wirekeys::turn::action) {
        if (auto a = typed.operator()<PlenwickAction>(QLatin1StringView())) return E{E::Action{std::move(*a)}};
        return std::nullopt;
    }
    if (event == wirekeys::turn::choices) {
        if (auto c = typed.operator()<QList<PlenwickChoice>>(wirekeys::choices)) return E{E::Choices{std::move(*c)}};
        return std::nullopt;
    }
    if (event == wirekeys::turn::connect) {
        if (auto c = typed.operator()<PlenwickConnectCard>(wirekeys::connect)) return E{E::Connect{std::move(*c)}};
        return std::nullopt;
    }
    const QJsonObject object = QJsonDocument::fromJson(data.toUtf8()).object();
    const auto text = [&object](QLatin1StringView key) -> std::optional<QString> {
        const QJsonValue v = object.value(key);
        if (!v.isString()) return std::nullopt;
        return v.toString();
    };
    if (event == wirekeys::turn::thread) {
        if (auto id = text(wirekeys::threadId)) return E{E::Thread{*id}};
    } else if (event == wirekeys::turn::status) {
        if (auto t = text(wirekeys::text)) return E{E::Status{*t}};
    } else if (event == wirekeys::turn::text) {
        if (auto delta = text(wirekeys::delta)) return E{E::Text{*delta}};
    } else if (event == wirekeys::turn::done) {
        return E{E::Done{text(wirekeys::messageId), text(wirekeys::userMessageId)}};
    } else if (event == wirekeys::turn::error) {
        // An empty code or message says nothing: the defaults stand in for it.
        const auto given = [&](QLatin1StringView key) {
            std::optional<QString> t = text(key);
            return t && !t->isEmpty() ? t : std::nullopt;
        };
        return E{E::Failure{given(wirekeys::error).value_or(u"failed"_s),
                            given(wirekeys::message).value_or(u"Plenwick couldn't finish that."_s)}};
    }
    return std::nullopt;
}

std::optional<PlenwickTurnEvent> AssistantTurn::Reader::line(const QString& text) {
    if (text.isEmpty()) {
        // The block ends whether or not an event comes out of it.
        const QString name = std::exchange(m_name, QString());
        const QString data = std::exchange(m_data, QString());
        const bool hadData = std::exchange(m_hasData, false);
        if (name.isEmpty() && !hadData) return std::nullopt;
        return AssistantAPI::parse(name, data);
    }
    if (text.startsWith("event:"_L1)) {
        QStringView name = QStringView(text).sliced(6);
        while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'\t')) name = name.sliced(1);
        while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t')) name.chop(1);
        m_name = name.toString();
    } else if (text.startsWith("data:"_L1)) {
        QStringView rest = QStringView(text).sliced(5);
        if (rest.startsWith(u' ')) rest = rest.sliced(1);
        if (m_data.size() + (m_hasData ? 1 : 0) + rest.size() > AssistantTurn::maxEventChars) {
            // A block that keeps growing would fill the memory: the turn ends instead.
            m_name.clear();
            m_data = QString();
            m_hasData = false;
            throw AssistantAPIError::network(QNetworkReply::ProtocolFailure,
                                             u"The server sent a reply event larger than 1 MB."_s);
        }
        if (m_hasData) m_data += u'\n';
        m_data += rest;
        m_hasData = true;
    }
    return std::nullopt;
}
