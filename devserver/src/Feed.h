#pragma once

#include "Accounts.h"
#include "DevControl.h"
#include "DevServer.h"
#include "StreamHub.h"

#include <QJsonObject>

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

// The change feed: per user, the latest state of every mirrored item (calendar
// events, calendars, tool items) with the sequence number of its last change.
// The user's cursor is the last sequence number handed out ("0" before any).
//
//   GET /v1/sync/changes?since=<cursor>&limit=<n>&collections=<a,b,…>
//       → 200 {"items": [SyncChange…], "cursor", "hasMore", "serverTime"}
//       SyncChange = {"collection", "itemId", "seq" (decimal string), "updatedAt",
//                     "deviceId" (string or null), "deleted", "data" (object or null)}
//       Items with seq > since in seq order, at most `limit` (default and cap 500).
//       "cursor" is the last item's seq while "hasMore", else the user's cursor.
//       "since" = "0" leaves deletions out (there is nothing to delete yet).
//       410 {"error":"cursor_expired"} when "since" is not a decimal number, is above
//       the user's cursor (the database was reset) or below the "feedFloor" knob.
//
// Control API:
//   POST /_dev/feed {"user" (id or e-mail), "collection", "itemId", "data": {…} | "deleted": true, "deviceId"?}
//                or {"user", "items": [{"collection", "itemId", "data" | "deleted", "deviceId"?}, …]}
//       → 200 {"changed": <items that changed>, "cursor"}; "changes" names the collections that moved.
//   Knob "feedFloor" {"<user id or e-mail>": seq}: that user's cursors below seq have expired.
//   Only "0" restarts then, and a full reload that takes several pages meets the floor
//   again on its second page: keep such fixtures within one page.
class Feed {
public:
    Feed(DevServer& server, DevControl& dev, Accounts& accounts, StreamHub& hub);

    // Stores the item's new state. The user's sequence moves, and true comes back,
    // only when the item was absent, deleted or held other JSON. Joins the caller's
    // transaction when there is one. Announce the change with announce().
    bool upsertItem(const std::string& userId, const std::string& collection, const std::string& itemId,
                    const QJsonObject& data, const std::string& deviceId = {});
    // Marks the item deleted; true only when it was present and not deleted yet.
    bool tombstone(const std::string& userId, const std::string& collection, const std::string& itemId,
                   const std::string& deviceId = {});

    // The live items of one collection, in item-id order: (item id, data).
    std::vector<std::pair<std::string, QJsonObject>> items(const std::string& userId, const std::string& collection);

    // The user's cursor: the feed's last sequence number, in decimal.
    std::string cursor(const std::string& userId);
    // "changes" {"cursor", "collections", "origin"?} to the user's open streams.
    void announce(const std::string& userId, const std::vector<std::string>& collections,
                  const std::string& origin = {});

    static constexpr int kPageLimit = 500;
    // A page ends early once its items' data pass this size (it always holds
    // one item), so a page of large events never grows past what an answer may hold.
    static constexpr std::size_t kPageBytes = 16u * 1024 * 1024;

private:
    void changes(const httplib::Request& req, httplib::Response& res);
    void devFeed(const httplib::Request& req, httplib::Response& res);
    std::int64_t floorFor(const std::string& userId, const std::string& email);
    // Moves the user's sequence on and returns the new number.
    std::int64_t nextSeq(const std::string& userId);

    DevServer& m_server;
    DevControl& m_dev;
    Accounts& m_accounts;
    StreamHub& m_hub;
};

}  // namespace devserver
