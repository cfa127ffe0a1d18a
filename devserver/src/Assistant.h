#pragma once

#include "Accounts.h"
#include "DevControl.h"
#include "DevServer.h"
#include "Feed.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTimeZone>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

class Calendars;

// The assistant, scripted and deterministic: no model. It builds each day's
// payload from the user's mirrored events and work items (feed collections
// "events", "linearIssues" and "githubItems") by the server's clock, records
// claims and status reports, finds another time and meeting times, reads
// triage threads, and plays chat turns from a table of rules
// (data/assistant-rules.json) as an event stream. A turn's words are read
// against the user's own data (calendars and the people on them, the
// directory, tasks, Slack, Linear, GitHub): the rules answer from what it
// finds, and say plainly what they cannot do. Free time is free of meetings,
// planned tasks and the assistant's own proposals still waiting.
//
//   GET    /v1/assistant/today?date&tz           200 payload (sorted keys) + ETag; 304 on If-None-Match
//   GET    /v1/assistant/handled?date&tz         {"items": [...]}
//   PATCH  /v1/assistant/actions/<id>            {"status","error"?,"result"?} → the action
//   POST   /v1/assistant/actions/<id>/claim      {"deviceId"} → the action; 409 claimed_elsewhere,
//                                                not_claimable, unknown_action
//   POST   /v1/assistant/actions/<id>/another-time?tz   {"action","suggestion"}; 409 no_other_time
//   POST   /v1/assistant/ignore                  {"ref"} → 204
//   POST   /v1/assistant/triage/<id>/dismiss     204
//   GET    /v1/assistant/triage/<id>/full        the thread
//   POST   /v1/assistant/triage/<id>/summarize   {"summary"}
//   DELETE /v1/assistant/thread?date&tz          204
//   POST   /v1/assistant/find-time               a plan; 422 needs_input
//   POST   /v1/assistant/turn                    event stream; 413 message_too_long,
//                                                409 turn_in_progress, 429 daily_limit
// Every route answers 503 while the knob "assistant" is "off".
// A change of the user's assistant state (a status report, a dismiss, an ignore, a
// seed) is announced on the sync stream as "changes" naming "assistant"; what a
// turn records reaches the client through the turn's own events. Accepting the
// proposal a needs-you item offers takes the item off later reads of the day.
//
// Derived content for a day (replaced by what the control API seeds):
// - brief: counts, segments over working hours (09:00-18:00 in "tz"), a note per meeting;
// - needs-you items: invitations awaiting a reply (an "Accept" choice tied to a
//   proposed "rsvp" action), overlapping meetings, open Linear issues and GitHub
//   items assigned to the user or awaiting the user's review;
// - one proposed focus hold for the top work item on the next free hour.
//
// Control API (each announces "assistant" to the user's streams):
//   POST /_dev/assistant/day      {"user","date","brief"?: object|null,"enabled"?,"derived"?: bool}
//   POST /_dev/assistant/triage   {"user","date","items":[item…],"state"?: "needs_you"|"handled",
//                                  "handledCount"?,"scannedCount"?,"threads"?: {id: thread},
//                                  "summaries"?: {id: text}}
//   POST /_dev/assistant/actions  {"user","date","actions":[action…]}
//   POST /_dev/assistant/scripts  {"rules":[rule…]}   put ahead of the shipped rules
//   POST /_dev/assistant/pending-undo {"user","actionId","pendingUndo"?: true}
//   POST /_dev/assistant/read-failure {"itemId"?,"read"?: "full"|"summarize","status","error"}
//   GET  /_dev/assistant/actions?user=   {"actions":[{"action","claimedBy","day"}…]}
// Knobs: "assistant" ("on"/"off"), "dailyLimit" (flag), "assistantEventDelayMs" (pause
// between a turn's events).
class Assistant {
public:
    Assistant(DevServer& server, DevControl& dev, Accounts& accounts, Feed& feed, Calendars& calendars);

    // Longest chat message accepted, in characters.
    static constexpr int kMaxTurnText = 8000;
    // Turns streaming at once, all users together.
    static constexpr size_t kTurnPool = 100;

    // One day as the request names it: the local date in a time zone.
    struct Day {
        QDate date;
        QTimeZone zone;
        std::string key() const { return date.toString(Qt::ISODate).toStdString(); }
        QDateTime at(int hour, int minute = 0) const { return QDateTime(date, QTime(hour, minute), zone); }
    };

    // A timed meeting of the user's feed.
    struct Meeting {
        QString key;
        QString title;
        QDateTime start;
        QDateTime end;
        bool organisedByMe = false;
        QString myResponse;
        int attendeeCount = 0;
        QJsonObject data;
        bool allDay = false;
    };

    // An open work item of the user's feed.
    struct WorkItem {
        QString source;  // "linear" or "github"
        QString id;
        QString title;
        QString url;
        QString meta;
    };

    // Someone the user's tools know: the directory and contacts of the
    // connected calendar accounts, the people on the user's meetings, the
    // members of the connected Slack workspaces (merged by address, then by name).
    struct Person {
        QString name;
        QString email;  // lower case; empty when only Slack knows them
        QString slackId;
        QString slackTeam;
        QString slackHandle;
        QStringList sources;  // "directory", "contacts", "calendar", "slack"
    };

    // A task of the user's synchronised "tasks" document.
    struct Task {
        QString id;
        QString title;
        std::optional<QDateTime> due;
        std::optional<QDateTime> scheduled;
        std::optional<QDateTime> completedAt;
        int minutes = 30;
        bool completed = false;
        bool someday = false;
    };

    // A message of a connected Slack workspace.
    struct SlackMessage {
        QString team;
        QString channel;
        QString place;  // "#eng-team", or "a direct message"
        bool direct = false;
        QString ts;
        QDateTime at;
        QString author;  // user id; empty for a bot
        QString authorName;
        QString text;
        QString permalink;
        bool mine = false;
        bool mentionsMe = false;
    };
    struct SlackView {
        bool connected = false;
        std::vector<SlackMessage> messages;  // oldest first
    };

    // Time already spoken for, beside the meetings: tasks planned on the
    // calendar and the assistant's own holds and drafts still waiting.
    using Spans = std::vector<std::pair<QDateTime, QDateTime>>;

private:
    // ---- storage and ids ----
    std::string nextId(const std::string& prefix);
    // data/assistant-sample-day.json with its times for `date` in `zone` at `now`.
    static QJsonObject sampleDay(const QDateTime& now, const QDate& date, const QTimeZone& zone);
    void notify(const std::string& userId);
    void refuseWhenOff() const;
    std::optional<QJsonObject> action(const std::string& userId, const std::string& id,
                                      std::string* claimedBy = nullptr);
    void storeAction(const std::string& userId, const std::string& day, const std::string& origin,
                     const QJsonObject& action, bool replace);
    void storeItem(const std::string& userId, const std::string& day, const std::string& origin,
                   const std::string& state, const QJsonObject& item);
    std::string threadOf(const std::string& userId, const std::string& day, bool create);
    void addMessage(const std::string& userId, const std::string& threadId, const QJsonObject& message);

    // ---- the day (AssistantDay.cpp) ----
    static Day dayOf(const httplib::Request& req);
    static QTimeZone zoneOf(const std::string& tz);
    // The user's meetings between the two times, by start; all-day events only when asked for.
    std::vector<Meeting> meetings(const std::string& userId, const QDateTime& from, const QDateTime& to,
                                  bool withAllDay = false);
    std::vector<WorkItem> workItems(const std::string& userId);
    // Planned tasks and the spans of the user's actions still proposed or
    // pending, but for the action `except`.
    Spans heldSpans(const std::string& userId, const std::string& except = {});
    // A free span of `minutes` inside working hours of `day`, after `notBefore`,
    // clear of every meeting, of what heldSpans() holds and of `others`.
    std::optional<std::pair<QDateTime, QDateTime>> freeSpan(const std::string& userId, const Day& day,
                                                            const QDateTime& notBefore, int minutes,
                                                            const Spans& others = {}, const std::string& except = {});
    QJsonObject brief(const std::string& userId, const Day& day);
    void derive(const std::string& userId, const Day& day);
    QByteArray todayBody(const std::string& userId, const Day& day);
    QJsonObject findTimePlan(const std::string& userId, const QJsonObject& body);
    QJsonObject anotherTime(const std::string& userId, const std::string& actionId, const QTimeZone& zone);

    // ---- turns (AssistantTurns.cpp) ----
    struct TurnEvent {
        std::string name;
        QJsonObject data;
    };
    QJsonArray rules();
    // What a request's own words name, resolved against the user's calendar and
    // Slack: a day and part of it, a length, a meeting, a person. Fills the
    // placeholders and facts the rules use.
    void readRequest(const std::string& userId, const QString& text, const QDateTime& now, const QTimeZone& zone,
                     std::map<QString, QJsonValue>& values, std::set<QString>& facts);
    // What a request asks of the user's own data, answered from it: who someone
    // is, a day or a week summed up, the day wrapped up, what came in, a meeting
    // to prepare, someone to invite, tasks to plan. Fills placeholders and facts
    // as readRequest() does (AssistantAnswers.cpp).
    using Placeholders = std::map<QString, QJsonValue>;
    using Facts = std::set<QString>;
    void readAnswers(const std::string& userId, const QString& text, const QDateTime& now, const QTimeZone& zone,
                     Placeholders& values, Facts& facts);
    // What one request's answers share: its words and moment, and what the user's tools hold.
    struct Reading {
        std::string userId;
        QString text;
        QDateTime now;
        QTimeZone zone;
        QDate today;
        std::optional<QDate> namedDate;
        SlackView chat;
        std::vector<SlackMessage> waiting;
        std::set<QString> ignored;  // refs the user asked not to hear of again
        std::vector<Person> people;
    };
    void answerWho(const Reading& r, Placeholders& values, Facts& facts);
    void answerWeek(const Reading& r, Placeholders& values, Facts& facts);
    void answerPrep(const Reading& r, Placeholders& values, Facts& facts);
    void answerCatchUp(const Reading& r, Placeholders& values, Facts& facts);
    void answerWrapUp(const Reading& r, Placeholders& values, Facts& facts);
    void answerInvite(const Reading& r, Placeholders& values, Facts& facts);
    void answerTasks(const Reading& r, Placeholders& values, Facts& facts);
    bool connectedTo(const std::string& userId, const char* provider);
    std::vector<Person> people(const std::string& userId);
    std::vector<Task> tasks(const std::string& userId);
    SlackView slack(const std::string& userId);
    // Slack messages that wait on the user: the last word of a direct message
    // when it is someone else's, and a mention not answered since. Newest first.
    static std::vector<SlackMessage> waitingOnMe(const SlackView& view);
    QString aboutPerson(const std::string& userId, const Person& person, const SlackView& slack, const QDateTime& now,
                        const QTimeZone& zone);
    QString daySummary(const std::string& userId, const Day& day, const QDateTime& now);
    std::vector<TurnEvent> playTurn(const std::string& userId, const QJsonObject& body);
    void turn(const httplib::Request& req, httplib::Response& res);

    // ---- routes ----
    void publicRoutes();
    void controlRoutes();

    DevServer& m_server;
    DevControl& m_dev;
    Accounts& m_accounts;
    Feed& m_feed;
    Calendars& m_calendars;

    // A turn streaming to a user, and the connection its reader holds.
    struct Streaming {
        std::uint64_t turn = 0;
        int connection = -1;
    };
    std::mutex m_turnMutex;
    std::map<std::string, Streaming> m_turning;
    std::uint64_t m_turns = 0;
};

}  // namespace devserver
