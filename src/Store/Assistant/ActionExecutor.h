#pragma once

// Carries out one assistant action on this machine, against the store's
// calendars and tasks and the user's Slack, Linear and GitHub accounts, and
// undoes it again from the recipe that the outcome gave. Keeps no state
// between calls; every call runs on the main thread.

#include "Models/PlenwickAction.h"
#include "Models/PlenwickInverse.h"
#include "Services/GitHub/GitHubAPI.h"
#include "Store/Errors/PlenwickExecutionError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class AppStore;
class LinearAuth;
class SlackAuth;

class ActionExecutor {
public:
    struct Outcome {
        // How to undo what was done; none when nothing can be undone from here.
        PlenwickInverse inverse;
        // The calendar event the action created, moved or edited.
        std::optional<QString> eventKey;
        // What the server is told the action produced.
        std::optional<QMap<QString, QString>> result;
        bool operator==(const Outcome&) const = default;
    };

    // Where the work-tool clients reach their services; every field defaults
    // to the program's own (tests give the stand-in's).
    struct Clients {
        // Null: the shared sign-ins.
        SlackAuth* slackAuth = nullptr;
        LinearAuth* linearAuth = nullptr;
        // Empty: the configured roots.
        QUrl slackBaseURL{};
        QUrl linearEndpoint{};
        GitHubAPI::Setup github{};
        // Empty: the configured GitHub web site, for a review's fallback page.
        QUrl githubWeb{};
        // Fixtures mode: every action is done without doing anything, every undo
        // too. Absent: whether the program was started with "-PlenwickFixtures".
        std::optional<bool> fixtures{};
    };

    // `app` is not owned and must outlive every call.
    explicit ActionExecutor(AppStore& app);
    ActionExecutor(AppStore& app, Clients clients);

    // Carries the action out. Throws PlenwickExecutionError for an action it
    // cannot carry out (before changing anything), and passes on the errors of
    // the store's calendar writes and the work-tool clients. `seenStart` is the
    // start the action's event had when the user last saw it (moves only).
    // `userOK`: the user gave the OK on a card showing this very action; without
    // it, a change to a meeting with guests is refused.
    QCoro::Task<Outcome> perform(PlenwickAction action, std::optional<QDateTime> seenStart = std::nullopt,
                                 bool userOK = false) const;
    // Puts back what a performed action did. Returns normally when there was
    // nothing left to put back; throws PlenwickExecutionError or the called
    // operation's error otherwise.
    QCoro::Task<> undo(PlenwickInverse inverse) const;

    // "yyyy-MM-dd" as the start of that day in the current time zone.
    static std::optional<QDateTime> dayDate(QStringView text);

    // The steps of each kind; only the executor's own sources see them (ActionExecutorSteps.h).
    struct Steps;

private:
    friend struct Steps;

    QPointer<AppStore> m_app;
    Clients m_clients;
};
