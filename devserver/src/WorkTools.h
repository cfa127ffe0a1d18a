#pragma once

#include "Broker.h"
#include "DevControl.h"
#include "DevServer.h"
#include "Feed.h"

#include <QJsonArray>
#include <QJsonObject>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The work tools the client calls directly: Linear GraphQL, the Slack Web API
// and GitHub REST, over one store of simulated objects. Each fake checks the
// bearer against the broker's provider tokens (or a registered pasted Slack
// token or personal Linear key) and refuses as its service does: Linear and
// GitHub 401, Slack 200 with "ok" false and "invalid_auth".
//
//   POST /_sim/linear/graphql          the exact documents the client sends; any other gets "errors"
//   GET  /_sim/slack/api/<method>      reactions.list, conversations.info, users.info, chat.getPermalink
//   POST /_sim/slack/api/<method>      conversations.open, chat.postMessage, chat.scheduleMessage,
//                                      chat.deleteScheduledMessage
//   GET  /_sim/github/user/repos       paged by "per_page" and "page"
//   POST /_sim/github/repos/<owner>/<name>/pulls/<n>/reviews
//   GET  /_sim/github-web/…            a plain page (pull-request links lead here)
//
// A workspace, team or account connected for the first time starts from a
// small believable fixture (knob "workToolFixture", on by default). Knob
// "workToolFailures" {"linear"|"slack"|"github": {"status": 401|429|403, "times": n}}
// answers the next n calls of that fake with the status (a 403 from GitHub
// says its rate limit is spent); knob "linearStatesPageSize" pages the
// workflow states more finely than 250.
//
// Control API (each takes the connection's external id, as the broker gave it):
//   GET  /_dev/sim/linear/issues?externalId=          {"issues": [issue with "stateName", "stateType"]}
//   POST /_dev/sim/linear/issues {"externalId","issues":[…]}      adds or replaces issues (by "id")
//   POST /_dev/sim/linear/states {"externalId","states":[…]}      adds states ("teamId","name","type","position")
//   POST /_dev/sim/linear/keys   {"externalId","key"}             a personal key of that viewer
//   GET  /_dev/sim/slack/messages?externalId=         {"messages": […], "scheduled": […]}
//   POST /_dev/sim/slack/messages {"externalId","messages":[…]}   adds messages ("channel","ts",…)
//   POST /_dev/sim/slack/tokens  {"externalId","token"}           a pasted token of that user
//   POST /_dev/slack/react {"team","channel","ts","user","name","remove"?}  adds (or takes back) the
//        user's reaction and sends "changes" naming "slack" to the streams of everyone watching that user
//   POST /_dev/sim/github/repos  {"externalId","repos":[…], "replace"?}
//   POST /_dev/sim/github/pulls  {"externalId","pulls":[{"repo","number","author","draft"?}]}
//   GET  /_dev/sim/github/reviews?externalId=        {"reviews": […]}
class WorkTools {
public:
    WorkTools(DevServer& server, DevControl& dev, Broker& broker, Feed& feed);

private:
    struct Object {
        std::string id;
        QJsonObject data;
    };

    // ---- store ----
    std::vector<Object> objects(const std::string& provider, const std::string& scope, const std::string& type);
    std::optional<Object> object(const std::string& provider, const std::string& scope, const std::string& type,
                                 const std::string& id);
    void put(const std::string& provider, const std::string& scope, const std::string& type, const std::string& id,
             const QJsonObject& data);
    void remove(const std::string& provider, const std::string& scope, const std::string& type, const std::string& id);

    // ---- who is calling ----
    struct LinearCaller {
        std::string org;
        std::string viewer;
    };
    struct SlackCaller {
        std::string team;
        std::string user;
    };
    std::optional<LinearCaller> linearCaller(const httplib::Request& req);
    std::optional<SlackCaller> slackCaller(const httplib::Request& req);
    // The connection's external id and GitHub login.
    std::optional<std::pair<std::string, std::string>> githubCaller(const httplib::Request& req);
    // The status the failure knob holds for the next call of `provider`, counted down.
    std::optional<int> injectedFailure(const std::string& provider);

    // ---- fixtures ----
    void seedLinear(const std::string& org, const std::string& viewer, const std::string& base);
    void seedSlack(const std::string& team, const std::string& user, const std::string& base);
    void seedGitHub(const std::string& externalId, const std::string& login);

    // ---- faces ----
    void linearRoutes();
    void slackRoutes();
    void githubRoutes();
    void controlRoutes();
    void slackReactRoutes();
    QJsonObject linearAnswer(const LinearCaller& caller, const QString& document, const QJsonObject& variables);
    QJsonObject slackGet(const SlackCaller& caller, const std::string& method, const httplib::Request& req);
    QJsonObject slackPost(const SlackCaller& caller, const std::string& method, const QJsonObject& in);
    // Posts the scheduled messages of the team whose time has come.
    void deliverScheduled(const std::string& team);
    QJsonObject renderedIssue(const std::string& org, const QJsonObject& issue);

    DevServer& m_server;
    DevControl& m_dev;
    Broker& m_broker;
    Feed& m_feed;
    std::mutex m_failureMutex;
};

}  // namespace devserver
