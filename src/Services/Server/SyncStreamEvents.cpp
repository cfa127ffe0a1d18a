// The stream's framing and payloads, apart from its connection (the fuzz
// target builds these alone).
#include "Services/Server/SyncStream.h"

#include "Models/JsonCodec.h"
#include "Models/JsonDocument.h"
#include "Services/Server/SyncAPIError.h"
#include "Support/WireKeys.h"

#include <QLocale>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The text of a payload member: strings as they are, numbers in decimal,
// booleans as "1" or "0"; absent for anything else.
std::optional<QString> memberText(const json::Value& payload, QLatin1StringView key) {
    if (!payload.isObject()) return std::nullopt;
    const json::Value v = payload.find(key);
    switch (v.type()) {
    case json::Value::Type::String: return v.toString();
    case json::Value::Type::Number:
        if (v.isInteger()) return QString::number(v.toInteger());
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case json::Value::Type::Bool: return v.toBool() ? u"1"_s : u"0"_s;
    default: return std::nullopt;
    }
}

// Spaces and tabs trimmed from both ends (and nothing else).
QString trimmedBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.sliced(begin, end - begin).toString();
}

// The data's root when it is a JSON object, with the document that holds it.
struct Payload {
    std::shared_ptr<const json::Document> document;
    json::Value root;
};

Payload payloadOf(const QString& data) {
    Payload payload;
    try {
        payload.document = json::Document::parse(data.toUtf8());
        if (payload.document->root().isObject()) payload.root = payload.document->root();
    } catch (const json::DecodeError&) {
        // Not JSON: no payload.
    }
    return payload;
}

}  // namespace

// ---- line splitting ----------------------------------------------------------------

void SyncStream::LineSplitter::feed(QByteArrayView bytes, std::deque<QString>& out) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end && !m_overflowed) {
        if (m_afterCarriageReturn && *p == '\n') {
            // The LF of a CR LF: the CR ended the line already.
            m_afterCarriageReturn = false;
            ++p;
            continue;
        }
        const char* stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
        if (m_buffer.size() + (stop - p) > m_maxLine) {
            // A peer that never ends its line must not fill the memory.
            m_overflowed = true;
            m_buffer.clear();
            m_buffer.squeeze();
            return;
        }
        m_buffer.append(p, stop - p);
        m_afterCarriageReturn = false;
        if (stop == end) break;
        out.push_back(QString::fromUtf8(m_buffer));
        m_buffer.clear();
        m_afterCarriageReturn = *stop == '\r';
        p = stop + 1;
    }
}

std::optional<QString> SyncStream::LineSplitter::finish() {
    m_afterCarriageReturn = false;
    if (m_buffer.isEmpty()) return std::nullopt;
    QString last = QString::fromUtf8(m_buffer);
    m_buffer.clear();
    return last;
}

// ---- events ----------------------------------------------------------------------------

std::optional<SyncStream::Event> SyncStream::EventReader::line(const QString& text) {
    if (text.isEmpty()) {
        // An event with neither name nor data means nothing: blank lines cost no parse.
        if (m_name.isEmpty() && m_data.isEmpty()) return std::nullopt;
        Event event{std::exchange(m_name, QString()), std::exchange(m_data, QString())};
        m_deliveredAny = true;
        return event;
    }
    if (text.startsWith("event:"_L1)) {
        m_name = trimmedBlanks(QStringView(text).sliced(6));
    } else if (text.startsWith("data:"_L1)) {
        // Pieces are joined with nothing between them: a JSON payload split over
        // several data lines reads as one text.
        const QString piece = trimmedBlanks(QStringView(text).sliced(5));
        // The events here are small; one that keeps growing breaks the connection.
        if (m_data.size() + piece.size() > maxEventBytes)
            throw SyncAPIError::network(QNetworkReply::ProtocolFailure,
                                        u"The server sent an event larger than 256 KB."_s);
        m_data += piece;
    }
    // Anything else (comments, "id:", "retry:") is ignored.
    return std::nullopt;
}

std::optional<QString> SyncStream::helloCursor(const QString& data) {
    return memberText(payloadOf(data).root, wirekeys::cursor);
}

std::optional<SyncStream::Change> SyncStream::readChange(const QString& data) {
    const Payload p = payloadOf(data);
    const json::Value& payload = p.root;
    if (payload.isUndefined()) return std::nullopt;
    std::optional<QString> cursor = memberText(payload, wirekeys::cursor);
    if (!cursor) return std::nullopt;
    Change change;
    change.cursor = std::move(*cursor);
    if (const json::Value origin = payload.find(wirekeys::origin); origin.isString())
        change.deviceId = origin.toString();
    else if (const json::Value device = payload.find(wirekeys::deviceId); device.isString())
        change.deviceId = device.toString();
    if (const json::Value list = payload.find(wirekeys::collections); list.isArray()) {
        for (const json::Value element : list.elements()) {
            if (!element.isString()) {
                change.collections.clear();
                break;
            }
            change.collections.append(element.toString());
        }
    }
    return change;
}
