#pragma once

// The names in the program's own server's JSON that both the client and the
// stand-in spell: the synchronised collections, the keys of the sync
// documents, the change feed, the event stream, the sessions and the
// assistant's turns, actions, payloads, brief and triage. One list, so
// the two sides cannot drift apart. Only Qt Core: the stand-in includes it too.

#include <QLatin1StringView>

#include <array>

namespace wirekeys {

// The collections of the document sync, in the order they are exchanged.
namespace synced {
inline constexpr QLatin1StringView accounts{"accounts"};
inline constexpr QLatin1StringView tasks{"tasks"};
inline constexpr QLatin1StringView linearConnections{"linearConnections"};
inline constexpr QLatin1StringView slackConnections{"slackConnections"};
inline constexpr QLatin1StringView githubConnections{"githubConnections"};
inline constexpr QLatin1StringView dismissedLinearIssues{"dismissedLinearIssues"};
inline constexpr QLatin1StringView dismissedSlackMessages{"dismissedSlackMessages"};
inline constexpr QLatin1StringView dismissedGitHubItems{"dismissedGitHubItems"};
inline constexpr QLatin1StringView settings{"settings"};
inline constexpr QLatin1StringView secrets{"secrets"};

inline constexpr std::array<QLatin1StringView, 10> all{
    accounts,
    tasks,
    linearConnections,
    slackConnections,
    githubConnections,
    dismissedLinearIssues,
    dismissedSlackMessages,
    dismissedGitHubItems,
    settings,
    secrets,
};
}  // namespace synced

// A sync document, a list of them, a write and its conflict.
inline constexpr QLatin1StringView collection{"collection"};
inline constexpr QLatin1StringView version{"version"};
inline constexpr QLatin1StringView updatedAt{"updatedAt"};
inline constexpr QLatin1StringView deviceId{"deviceId"};
inline constexpr QLatin1StringView data{"data"};
inline constexpr QLatin1StringView baseVersion{"baseVersion"};
inline constexpr QLatin1StringView documents{"documents"};
inline constexpr QLatin1StringView unreadable{"unreadable"};
inline constexpr QLatin1StringView current{"current"};
// A page of the change feed and its items.
inline constexpr QLatin1StringView items{"items"};
inline constexpr QLatin1StringView itemId{"itemId"};
inline constexpr QLatin1StringView seq{"seq"};
inline constexpr QLatin1StringView deleted{"deleted"};
inline constexpr QLatin1StringView cursor{"cursor"};
inline constexpr QLatin1StringView hasMore{"hasMore"};
inline constexpr QLatin1StringView serverTime{"serverTime"};
// The stream's notice of feed changes.
inline constexpr QLatin1StringView collections{"collections"};
inline constexpr QLatin1StringView origin{"origin"};
// A session, its user and the sign-in that makes it.
inline constexpr QLatin1StringView user{"user"};
inline constexpr QLatin1StringView accessToken{"accessToken"};
inline constexpr QLatin1StringView refreshToken{"refreshToken"};
inline constexpr QLatin1StringView expiresIn{"expiresIn"};
inline constexpr QLatin1StringView id{"id"};
inline constexpr QLatin1StringView email{"email"};
inline constexpr QLatin1StringView password{"password"};
inline constexpr QLatin1StringView name{"name"};
inline constexpr QLatin1StringView pictureUrl{"pictureUrl"};
inline constexpr QLatin1StringView createdAt{"createdAt"};
inline constexpr QLatin1StringView authorizeUrl{"authorizeUrl"};
inline constexpr QLatin1StringView state{"state"};
inline constexpr QLatin1StringView code{"code"};
// An error answer.
inline constexpr QLatin1StringView error{"error"};
inline constexpr QLatin1StringView message{"message"};
// The assistant: a turn's request and its events' keys, an action's report,
// a moved action's reply and a summary.
inline constexpr QLatin1StringView text{"text"};
inline constexpr QLatin1StringView tz{"tz"};
inline constexpr QLatin1StringView threadId{"threadId"};
inline constexpr QLatin1StringView isAuto{"auto"};
inline constexpr QLatin1StringView delta{"delta"};
inline constexpr QLatin1StringView messageId{"messageId"};
inline constexpr QLatin1StringView userMessageId{"userMessageId"};
inline constexpr QLatin1StringView choices{"choices"};
inline constexpr QLatin1StringView connect{"connect"};
inline constexpr QLatin1StringView status{"status"};
inline constexpr QLatin1StringView result{"result"};
inline constexpr QLatin1StringView action{"action"};
inline constexpr QLatin1StringView suggestion{"suggestion"};
inline constexpr QLatin1StringView summary{"summary"};
// The day's answer: whether the assistant is on, its brief, triage, actions
// and thread.
inline constexpr QLatin1StringView enabled{"enabled"};
inline constexpr QLatin1StringView brief{"brief"};
inline constexpr QLatin1StringView triage{"triage"};
inline constexpr QLatin1StringView actions{"actions"};
inline constexpr QLatin1StringView thread{"thread"};
inline constexpr QLatin1StringView messages{"messages"};
// An action record, beside its id, status, summary, thread, creation, error
// and result above.
inline constexpr QLatin1StringView kind{"kind"};
inline constexpr QLatin1StringView payload{"payload"};
inline constexpr QLatin1StringView scope{"scope"};
inline constexpr QLatin1StringView detail{"detail"};
inline constexpr QLatin1StringView triageItemId{"triageItemId"};
inline constexpr QLatin1StringView pendingUndo{"pendingUndo"};
// The payloads of the kinds of action, and a focus hold's work.
inline constexpr QLatin1StringView title{"title"};
inline constexpr QLatin1StringView start{"start"};
inline constexpr QLatin1StringView end{"end"};
inline constexpr QLatin1StringView durationMinutes{"durationMinutes"};
inline constexpr QLatin1StringView taskId{"taskId"};
inline constexpr QLatin1StringView dueDate{"dueDate"};
inline constexpr QLatin1StringView eventKey{"eventKey"};
inline constexpr QLatin1StringView response{"response"};
inline constexpr QLatin1StringView addMeet{"addMeet"};
inline constexpr QLatin1StringView attendees{"attendees"};
inline constexpr QLatin1StringView accountEmail{"accountEmail"};
inline constexpr QLatin1StringView calendarId{"calendarId"};
inline constexpr QLatin1StringView work{"work"};
inline constexpr QLatin1StringView source{"source"};
inline constexpr QLatin1StringView url{"url"};
// A thread's message, its reply choices and its cards asking to connect.
inline constexpr QLatin1StringView role{"role"};
inline constexpr QLatin1StringView at{"at"};
inline constexpr QLatin1StringView meta{"meta"};
inline constexpr QLatin1StringView label{"label"};
inline constexpr QLatin1StringView actionId{"actionId"};
inline constexpr QLatin1StringView prompt{"prompt"};
inline constexpr QLatin1StringView ref{"ref"};
inline constexpr QLatin1StringView service{"service"};
inline constexpr QLatin1StringView reason{"reason"};
// The day's brief.
inline constexpr QLatin1StringView date{"date"};
inline constexpr QLatin1StringView generatedAt{"generatedAt"};
inline constexpr QLatin1StringView headline{"headline"};
inline constexpr QLatin1StringView stats{"stats"};
inline constexpr QLatin1StringView meetingMinutes{"meetingMinutes"};
inline constexpr QLatin1StringView focusMinutes{"focusMinutes"};
inline constexpr QLatin1StringView taskCount{"taskCount"};
inline constexpr QLatin1StringView segments{"segments"};
inline constexpr QLatin1StringView color{"color"};
inline constexpr QLatin1StringView eventNotes{"eventNotes"};
// Triage: the items that need the user, the counts, and an item's thread.
inline constexpr QLatin1StringView needsYou{"needsYou"};
inline constexpr QLatin1StringView handledCount{"handledCount"};
inline constexpr QLatin1StringView scannedCount{"scannedCount"};
inline constexpr QLatin1StringView truncated{"truncated"};
inline constexpr QLatin1StringView author{"author"};
inline constexpr QLatin1StringView you{"you"};
// A find-time request and its plan: the people, their busy ranges, the free
// slots and the draft invitation.
inline constexpr QLatin1StringView timeZone{"timeZone"};
inline constexpr QLatin1StringView request{"request"};
inline constexpr QLatin1StringView workStart{"workStart"};
inline constexpr QLatin1StringView workEnd{"workEnd"};
inline constexpr QLatin1StringView people{"people"};
inline constexpr QLatin1StringView isSelf{"isSelf"};
inline constexpr QLatin1StringView availability{"availability"};
inline constexpr QLatin1StringView day{"day"};
inline constexpr QLatin1StringView busy{"busy"};
inline constexpr QLatin1StringView ranges{"ranges"};
// "slots" itself is a Qt keyword.
inline constexpr QLatin1StringView slotList{"slots"};
inline constexpr QLatin1StringView best{"best"};
inline constexpr QLatin1StringView draft{"draft"};
inline constexpr QLatin1StringView guests{"guests"};
inline constexpr QLatin1StringView calendarName{"calendarName"};

// Events of the server's stream.
namespace event {
inline constexpr QLatin1StringView hello{"hello"};
inline constexpr QLatin1StringView changes{"changes"};
}  // namespace event

// Events of an assistant's turn.
namespace turn {
inline constexpr QLatin1StringView thread{"thread"};
inline constexpr QLatin1StringView status{"status"};
inline constexpr QLatin1StringView text{"text"};
inline constexpr QLatin1StringView action{"action"};
inline constexpr QLatin1StringView choices{"choices"};
inline constexpr QLatin1StringView connect{"connect"};
inline constexpr QLatin1StringView done{"done"};
inline constexpr QLatin1StringView error{"error"};
}  // namespace turn

}  // namespace wirekeys
