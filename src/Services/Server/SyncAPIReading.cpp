// What the sync endpoints' answers read as, apart from their requests: the
// server's dates and a page of the change feed (the fuzz target builds these alone).
#include "Services/Server/SyncAPI.h"

#include "Models/JsonCodec.h"
#include "Models/JsonDocument.h"
#include "Support/WireKeys.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// JSON text of a payload, keys sorted, fragments allowed.
QByteArray changePayload(const QJsonValue& value) { return json::serialize(value, /*sortKeys=*/true); }

// A string member of a read-only document's object.
std::optional<QString> text(const json::Value& o, QLatin1StringView key) {
    const json::Value v = o.find(key);
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

// One item of a feed page; absent without a collection and an item id. Throws
// DecodeError when it does not read.
std::optional<SyncChange> feedChange(const QByteArray& bytes) {
    const std::shared_ptr<const json::Document> document = json::Document::parse(bytes);
    const json::Value o = document->root();
    if (!o.isObject()) throw json::DecodeError(json::DecodeError::Kind::TypeMismatch, QString(), u"not an object"_s);
    std::optional<QString> collection = text(o, wirekeys::collection);
    std::optional<QString> itemId = text(o, wirekeys::itemId);
    if (!collection || !itemId) return std::nullopt;
    SyncChange change;
    change.collection = std::move(*collection);
    change.itemId = std::move(*itemId);
    change.seq = text(o, wirekeys::seq).value_or(u"0"_s);
    change.updatedAt = SyncAPI::date(text(o, wirekeys::updatedAt).value_or(QString())).value_or(SyncAPI::distantPast());
    change.deviceId = text(o, wirekeys::deviceId);
    const json::Value deleted = o.find(wirekeys::deleted);
    change.deleted = deleted.isBool() && deleted.toBool();
    const json::Value data = o.find(wirekeys::data);
    if (!data.isUndefined() && !data.isNull()) change.data = changePayload(data.toQJsonValue());
    return change;
}

}  // namespace

std::optional<QDateTime> SyncAPI::date(const QString& text) {
    const QDateTime parsed = json::parseIsoDate(text, /*allowFraction=*/true);
    return parsed.isValid() ? std::optional(parsed) : std::nullopt;
}

QDateTime SyncAPI::distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

SyncChangesPage SyncAPI::readChangesPage(const QByteArray& body, const QString& since, int limit) {
    // Each item is read on its own: one that does not read is skipped, not the page.
    json::SplitArray split;
    const std::size_t most = std::size_t(std::max(limit, 0));
    try {
        split = json::splitArrayMember(body, wirekeys::items, most);
    } catch (const json::DecodeError&) {
        throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    }
    // The cursor moves past a whole page only: its items are taken all or none.
    if (split.count > most)
        throw SyncAPIError::refused(
            u"The sync server sent %1 changes in one page, more than the %2 asked for."_s.arg(split.count).arg(most));

    SyncChangesPage page;
    for (size_t i = 0; i < split.elements.size(); ++i) {
        try {
            if (std::optional<SyncChange> change = feedChange(split.elements[i])) page.items.append(std::move(*change));
        } catch (const json::DecodeError& e) {
            page.skipped.append(u"item %1: %2"_s.arg(i + 1).arg(e.description()));
        }
    }
    const json::Value object = split.rest->root();
    page.cursor = text(object, wirekeys::cursor).value_or(since);
    const json::Value hasMore = object.find(wirekeys::hasMore);
    page.hasMore = hasMore.isBool() && hasMore.toBool();
    if (auto serverTime = text(object, wirekeys::serverTime)) page.serverTime = date(*serverTime);
    return page;
}
