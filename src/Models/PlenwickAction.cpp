/*
 * Reads a proposed action from JSON, writes it back, and works out what can be shown or done with
 * it: its time span, button label, undo, recipients and result links. Decoding keeps a field's
 * default when the member is missing or has the wrong type, so the later methods must cope with
 * empty optionals. Those methods read payload and result anew on each call and cache nothing, so
 * they follow any change to the fields. What was asked for comes from payload, what came of it
 * from result.
 */
#include "Models/PlenwickAction.h"

#include "Models/GitHubRef.h"
#include "Models/PlenwickPayload.h"
#include "Support/WireKeys.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A text member read by itself: anything but a text gives none.
std::optional<QString> actionText(json::ObjectReader& r, QLatin1StringView key) {
    const json::Value v = r.find(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

// Strict parsing refuses malformed text instead of repairing it, and empty text is turned away
// first, so callers get either a valid URL or none.
std::optional<QUrl> actionUrl(const PlenwickJSON* v) {
    const std::optional<QString> text = pjson::string(v);
    if (!text || text->isEmpty()) return std::nullopt;
    QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

}  // namespace

QString PlenwickAction::wireText(Kind kind) { return json::rawValue(kind); }
QString PlenwickAction::wireText(Status status) { return json::rawValue(status); }
QString PlenwickAction::wireText(Scope scope) { return json::rawValue(scope); }
std::optional<PlenwickAction::Status> PlenwickAction::statusFromWire(QStringView text) {
    return json::fromRawValue<Status>(text);
}

// Missing and unrecognized texts can differ in effect: without a status the action stays pending,
// while an unrecognized status becomes unknown. For kind both end as unknown.
PlenwickAction PlenwickAction::decode(json::ObjectReader& r) {
    PlenwickAction a;
    a.id = r.required<QString>(wirekeys::id);
    a.handle = actionText(r, "handle"_L1);
    if (const auto kind = actionText(r, wirekeys::kind))
        a.kind = json::fromRawValue<Kind>(*kind).value_or(Kind::unknown);
    const json::Value payload = r.find(wirekeys::payload);
    if (!payload.isUndefined()) a.payload = json::Codec<JSONValue>::decode(payload, r.decoder());
    // Any other scope text, or none, leaves the default, shared.
    if (actionText(r, wirekeys::scope) == u"own"_s) a.scope = Scope::own;
    // A status text this version does not know says nothing it may act on.
    if (const auto status = actionText(r, wirekeys::status))
        a.status = json::fromRawValue<Status>(*status).value_or(Status::unknown);
    a.summary = actionText(r, wirekeys::summary).value_or(QString());
    a.detail = actionText(r, wirekeys::detail);
    a.threadId = actionText(r, wirekeys::threadId);
    a.triageItemId = actionText(r, wirekeys::triageItemId);
    if (const auto created = actionText(r, wirekeys::createdAt)) {
        // A date that cannot be parsed leaves createdAt empty instead of storing an invalid
        // QDateTime.
        const QDateTime t = PlenwickWire::date(*created);
        if (t.isValid()) a.createdAt = t;
    }
    a.error = actionText(r, wirekeys::error);
    if (const json::Value undo = r.find(wirekeys::pendingUndo); undo.isBool()) a.pendingUndo = undo.toBool();
    const json::Value result = r.find(wirekeys::result);
    if (!result.isUndefined()) a.result = json::Codec<JSONValue>::decode(result, r.decoder());
    return a;
}

// A kind or status text that decode mapped to unknown was not kept, so the original wording cannot
// be written back.
void PlenwickAction::encode(json::ObjectWriter& w) const {
    w.put(wirekeys::id, id);
    w.put("handle"_L1, handle);
    w.put(wirekeys::kind, kind);
    w.put(wirekeys::payload, payload);
    w.put(wirekeys::scope, scope);
    w.put(wirekeys::status, status);
    w.put(wirekeys::summary, summary);
    w.put(wirekeys::detail, detail);
    w.put(wirekeys::threadId, threadId);
    w.put(wirekeys::triageItemId, triageItemId);
    w.put(wirekeys::createdAt, createdAt);
    w.put(wirekeys::error, error);
    w.put(wirekeys::pendingUndo, pendingUndo);
    w.put(wirekeys::result, result);
}

std::optional<PlenwickAction::Span> PlenwickAction::span() const {
    const payload::Block block = payload::block(payload);
    const std::optional<QDateTime>& start = block.start;
    if (!start) return std::nullopt;
    // An explicit end wins over a duration when the payload has both.
    if (block.end) return Span{*start, *block.end};
    if (const std::optional<double>& minutes = block.durationMinutes) {
        // A length no date can reach makes no span (and no out-of-range conversion).
        const double ms = *minutes * 60'000.0;
        // The limit lies just under the largest qint64, about 9.22e18, so the cast below stays in
        // range. The test is negated so that NaN, for which every comparison is false, is refused
        // too. A duration of 30 minutes gives 1,800,000 ms and passes.
        if (!(std::abs(ms) < 9.0e18)) return std::nullopt;
        const QDateTime end = start->addMSecs(qint64(ms));
        // A length that fits in qint64 can still carry the start past the dates QDateTime can
        // hold.
        if (!end.isValid()) return std::nullopt;
        return Span{*start, end};
    }
    return std::nullopt;
}

QString PlenwickAction::blockTitle() const { return payload::block(payload).title.value_or(summary); }

bool PlenwickAction::isWorkTime() const {
    if (kind != Kind::holdTime) return false;
    const auto read = payload::holdTime(payload);
    // The pointer is null when the payload did not read as a HoldTime, and the answer is then
    // false.
    const payload::HoldTime* fields = std::get_if<payload::HoldTime>(&read);
    return fields && fields->workGiven;
}

QString PlenwickAction::acceptLabel() const {
    if (kind == Kind::createLinearIssue) return u"Create"_s;
    if (kind != Kind::reviewGitHubPR) return u"Accept"_s;
    // Any event other than the two tested below, including an empty one, is labelled as a comment.
    const QString event = payload::reviewGitHubPRAsGiven(payload).event;
    if (event == u"approve"_s) return u"Approve"_s;
    if (event == u"request_changes"_s) return u"Request changes"_s;
    return u"Comment"_s;
}

// Only an applied or accepted action qualifies, and unknown kinds and GitHub reviews are ruled out
// even then. A Slack reply qualifies only while its scheduled time lies ahead: scheduled for
// 10:05, it can be undone at 10:04 but no longer at 10:05. Without a result or a readable
// scheduledFor the answer is no.
bool PlenwickAction::isUndoable(const QDateTime& now) const {
    if (!isLive() || kind == Kind::unknown || kind == Kind::reviewGitHubPR) return false;
    if (kind != Kind::replySlack) return true;
    if (!result) return false;
    const std::optional<QDateTime> scheduled = pjson::date(pjson::member(*result, u"scheduledFor"));
    return scheduled && *scheduled > now;
}

QList<PlenwickAction::SlackRecipient> PlenwickAction::slackRecipients() const {
    QList<SlackRecipient> out;
    for (const payload::ReplySlack::Recipient& e : payload::replySlackAsGiven(payload).recipients) {
        SlackRecipient recipient{e.userId, e.name, std::nullopt};
        if (const std::optional<QString>& zone = e.timeZone) {
            const QByteArray id = zone->toUtf8();
            // An unrecognized zone id drops only the zone; the recipient stays in the list.
            if (QTimeZone::isTimeZoneIdAvailable(id)) recipient.timeZone = QTimeZone(id);
        }
        out.push_back(std::move(recipient));
    }
    return out;
}

QString PlenwickAction::SlackRecipient::firstName() const {
    // Skipping empty parts makes leading or doubled spaces harmless: "  Ana  Ruiz" gives "Ana". A
    // name of spaces alone has no parts and is returned whole.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? name : words.first();
}

std::optional<PlenwickAction::Link> PlenwickAction::createdLinearIssue() const {
    if (kind != Kind::createLinearIssue || !result) return std::nullopt;
    const auto identifier = pjson::string(pjson::member(*result, u"identifier"));
    // The identifier is the link's title, so without it there is no link; a missing or malformed
    // URL still leaves a link with a title only.
    if (!identifier) return std::nullopt;
    return Link{*identifier, actionUrl(pjson::member(*result, u"url"))};
}

std::optional<PlenwickAction::Link> PlenwickAction::sentGitHubReview() const {
    if (kind != Kind::reviewGitHubPR || !result) return std::nullopt;
    const auto read = payload::reviewGitHubPR(payload);
    // fields points into read, so read has to stay a named local for as long as fields is used.
    const payload::ReviewGitHubPR* fields = std::get_if<payload::ReviewGitHubPR>(&read);
    // Only a payload the executor read in full was sent.
    if (!fields) return std::nullopt;
    const QString& event = fields->event;
    const QString verb = event == u"approve"_s           ? u"Approved"_s
                         : event == u"request_changes"_s ? u"Requested changes on"_s
                                                         : u"Commented on"_s;
    // The title is built from the payload, while the URL comes from the result and may be absent.
    return Link{verb + u' ' + GitHubRef::identifier(fields->repo, fields->number),
                actionUrl(pjson::member(*result, u"url"))};
}
