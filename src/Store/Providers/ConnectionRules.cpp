/*
 * Turns failures, tasks and Slack identities into the values that reconnect prompts, notices and
 * connection records need. The functions share no mutable state and do not call one another, so
 * they can be used in any order. One sorts an exception by its type and details, one picks a title
 * from whichever source reference a task carries, and one copies an identity into a connection
 * record.
 */
#include "Store/Providers/ConnectionRules.h"

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Providers/CalendarWriter.h"
#include "Services/Providers/ProviderClientError.h"
#include "Services/Slack/SlackAuth.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace connectionRules {

// Rethrows the stored exception to recover its concrete type, then tests the detail that type
// offers; a null pointer gives false. Handlers are tried from top to bottom, so a type derived
// from another one listed here must come before its base.
bool isReauthError(const std::exception_ptr& failure) {
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const LinearAuthError& e) {
        return e.kind() == LinearAuthError::Kind::notConnected || e.kind() == LinearAuthError::Kind::reauthRequired;
    } catch (const SlackAuthError& e) {
        return e.kind() == SlackAuthError::Kind::notConnected || e.kind() == SlackAuthError::Kind::reauthRequired;
    } catch (const GitHubAuthError& e) {
        return e.kind() == GitHubAuthError::Kind::notConnected || e.kind() == GitHubAuthError::Kind::reauthRequired;
    } catch (const GoogleAuthError& e) {
        return e.kind() == GoogleAuthError::Kind::notSignedIn || e.kind() == GoogleAuthError::Kind::reauthRequired;
    } catch (const MicrosoftAuthError& e) {
        return e.kind() == MicrosoftAuthError::Kind::notSignedIn ||
               e.kind() == MicrosoftAuthError::Kind::reauthRequired;
    } catch (const ProviderClientError& e) {
        return e.kind() == ProviderClientError::Kind::reauthRequired;
    } catch (const SlackError& e) {
        // Codes are matched exactly, including case, and count only when the error's kind is api.
        static const QSet<QString> dead{u"invalid_auth"_s, u"token_revoked"_s, u"token_expired"_s,
                                        u"account_inactive"_s, u"not_authed"_s};
        return e.kind() == SlackError::Kind::api && dead.contains(e.code());
    } catch (const LinearError& e) {
        // Linear says a dead key or grant only in the error's text.
        return e.kind() == LinearError::Kind::graphql && e.text().contains(u"authentication"_s, Qt::CaseInsensitive);
    } catch (const APIError& e) {
        // Only status 401 counts: a 403 or 500 gives false.
        return e.kind() == APIError::Kind::http && e.status() == 401;
    } catch (...) {
        // Unrecognised exceptions end here, so none of them escapes to the caller.
        return false;
    }
}

// The task's own references win over `source`, which only chooses the fallback wording when none
// is present.
QString noticeTitle(const TaskItem& task, NotifierSource source) {
    if (const LinearRef* linear = task.source.linearRef()) return linear->identifier + u" assigned to you"_s;
    if (const GitHubRef* github = task.source.githubRef()) {
        const QString ref = GitHubRef::identifier(github->repo, github->number);
        // Reasons can occur together; a review request outranks a mention.
        if (github->reasons.contains(u"review_requested"_s)) return u"Review requested on "_s + ref;
        if (github->reasons.contains(u"mention"_s) || github->reasons.contains(u"team_mention"_s))
            return u"Mentioned in "_s + ref;
        return ref + (github->kind == u"pull"_s ? u" pull request"_s : u" issue"_s);
    }
    if (const SlackRef* slack = task.source.slackRef()) {
        const QString& channel = slack->channelName;
        // An empty name gives "a DM", "#ops" stays as it is, and "ops" becomes "#ops".
        const QString place = channel.isEmpty() || channel == u"direct message"_s ? u"a DM"_s
                              : channel.startsWith(u'#')                          ? channel
                                                                                  : u"#"_s + channel;
        if (slack->authorName.isEmpty()) return u"Saved from "_s + place;
        return slack->authorName + u" in "_s + place;
    }
    if (task.fireflies) return u"Action item from "_s + task.fireflies->transcriptTitle;
    switch (source) {
    case NotifierSource::linear: return u"New Linear issue"_s;
    case NotifierSource::slack: return u"New Slack message"_s;
    case NotifierSource::github: return u"New GitHub item"_s;
    case NotifierSource::fireflies: break;
    }
    return u"New action item"_s;
}

SlackConnection slackConnection(const SlackAPI::Identity& identity, const QDateTime& now, bool usesOAuth) {
    SlackConnection c;
    // Joining both ids, as in "T1|U2", keeps one user id in two workspaces apart, and the same
    // identity yields the same id again.
    c.id = identity.team_id + u'|' + identity.user_id;
    c.teamId = identity.team_id;
    c.teamName = identity.team;
    c.userId = identity.user_id;
    c.userName = identity.user;
    c.addedAt = now;
    c.usesOAuth = usesOAuth;
    return c;
}

}  // namespace connectionRules
