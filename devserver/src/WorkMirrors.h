#pragma once

#include "Broker.h"
#include "DevControl.h"
#include "DevServer.h"
#include "Feed.h"

#include <QJsonObject>

#include <string>

namespace devserver {

// The server's mirror of the work tools into the change feed: the Linear
// issues a connection's settings select ("linearIssues"), the GitHub items its
// switches and subscribed repositories want ("githubItems"; a closed item stays
// mirrored, closed) and the action items of key-connected Fireflies accounts
// ("firefliesItems"). Each runs on connect, on every poll and on every settings
// change; items that leave the selection become tombstones, and every change
// sends "changes". Feed keys are "<external id>|<item id>".
//
// A Fireflies account connected for the first time has one meeting with three
// action items: one owned by the account's name, one by someone else, one unowned.
//
// Control API (the connection's external id, as the broker gave it):
//   POST /_dev/sim/github/items     {"externalId","items":[{"id","repo","number","title","state"?,"kind"?,
//                                     "reasons"?,"body"?}]}   adds or replaces items, then mirrors
//   POST /_dev/sim/fireflies/items  {"externalId","items":[{"itemId","transcriptId","transcriptTitle","text",
//                                     "owner"?,"meetingAt"?,"index"?}]}   adds or replaces items, then mirrors
//   POST /_dev/sim/mirror           {"provider","externalId"}   mirrors now (after /_dev/sim/linear/issues)
class WorkMirrors {
public:
    WorkMirrors(DevServer& server, DevControl& dev, Broker& broker, Feed& feed);

private:
    Broker::MirrorCounts mirrorLinear(const Broker::ConnectionRef& c);
    Broker::MirrorCounts mirrorGitHub(const Broker::ConnectionRef& c);
    Broker::MirrorCounts mirrorFireflies(const Broker::ConnectionRef& c);
    // Upserts `items` (id → data) under the connection's keys, tombstones the rest, announces.
    int publish(const Broker::ConnectionRef& c, const std::string& collection,
                const std::vector<std::pair<std::string, QJsonObject>>& items);
    QJsonObject settingsOf(const Broker::ConnectionRef& c);
    void seedFireflies(const Broker::ConnectionRef& c);
    void controlRoutes();

    DevServer& m_server;
    DevControl& m_dev;
    Broker& m_broker;
    Feed& m_feed;
};

}  // namespace devserver
