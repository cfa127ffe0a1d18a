#pragma once

// Rules the calendar connections and the work tools' syncs both apply: which
// failures mean the grant is gone, the title of a new task's notice, and the
// Slack connection a sign-in makes.

#include "Models/NotifierSource.h"
#include "Models/SlackConnection.h"
#include "Models/TaskItem.h"
#include "Services/Slack/SlackAPI.h"

#include <QDateTime>
#include <QString>

#include <exception>

namespace connectionRules {

// The failure says the provider grant is gone and the user must connect again.
bool isReauthError(const std::exception_ptr& failure);
// The title of a new-task notice.
QString noticeTitle(const TaskItem& task, NotifierSource source);
// A new connection of the identity Slack gave: "<team>|<user>", enabled, "bookmark".
SlackConnection slackConnection(const SlackAPI::Identity& identity, const QDateTime& now, bool usesOAuth);

}  // namespace connectionRules
