#pragma once

#include "Accounts.h"
#include "Crypto.h"
#include "DevControl.h"
#include "DevServer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The user's synchronised documents: one opaque JSON value per collection,
// with a version counter the writer must name.
//
//   GET /v1/sync               → 200 {"documents": [SyncDocument…]} with ETag; 304 on a matching If-None-Match
//   GET /v1/sync/<collection>  → 200 SyncDocument; 404 when none is stored
//   PUT /v1/sync/<collection>  {"data", "deviceId"?, "baseVersion"?} → 200 {"version", "updatedAt"};
//                              409 {"error":"version_conflict", "current"?}; 413 over 2 MB
// SyncDocument = {"collection", "version", "updatedAt", "deviceId" (string or null), "data"}.
// "data" may nest at most kMaxDocumentDepth levels (Validation.h; deeper: 400 "document_too_deep"), well
// within what clients read. A stored document that cannot be read back (sealed under
// another key, or stored deeper before that limit) is left out of GET /v1/sync, whose
// answer then names it in "unreadable" and carries no ETag; GET /v1/sync/<c> answers 500.
// Full reads being made at once are limited by the size of what they hold
// (kMaxReadingBytes; small ones always go ahead): beyond, 503 "busy" with Retry-After,
// so that a crowd of large reads can neither fill the memory nor take every worker.
// The "secrets" document is stored sealed (secretbox) under the key in <data dir>/secrets.key
// (a per-process key for the in-memory database); its request bodies stay out of the log.
// The server refuses to start on a database holding sealed documents without that key file.
class Documents {
public:
    struct Write {
        std::string userId;
        std::string collection;
        std::int64_t version;
        std::int64_t updatedAt;
        std::string originDeviceId;  // the writer's device ("" when it named none)
    };

    Documents(DevServer& server, DevControl& dev, Accounts& accounts);

    // Told after every accepted write, outside the database lock (the event
    // stream announces it to the user's other devices).
    void onWrite(std::function<void(const Write&)> f) { m_writeListeners.push_back(std::move(f)); }

    // The collections a client may store.
    static const std::vector<std::string>& collections();
    static constexpr std::int64_t kMaxReadingBytes = 48 * 1024 * 1024;
    static constexpr std::int64_t kSmallRead = 1024 * 1024;

private:
    void readAll(const httplib::Request& req, httplib::Response& res);
    void readOne(const httplib::Request& req, httplib::Response& res, const std::string& collection);
    void write(const httplib::Request& req, httplib::Response& res, const std::string& collection);
    // collection, version, updated_at, device_id, data → SyncDocument; nothing
    // (and a line on stderr) when the stored document cannot be read back.
    std::optional<QJsonObject> documentJson(const Row& row) const;
    // The stored form of a document's JSON text.
    std::string storedForm(const std::string& collection, const std::string& json) const;
    void sealStoredSecrets();

    DevServer& m_server;
    Accounts& m_accounts;
    crypto::SecretBox m_box;
    std::vector<std::function<void(const Write&)>> m_writeListeners;
    // The size of the full reads being made (Documents.cpp: ReadingShare).
    std::atomic<std::int64_t> m_readingBytes{0};
};

}  // namespace devserver
