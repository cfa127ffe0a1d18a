/*
 * Turns a task's link to its GitHub issue or pull request into short display texts, and carries it
 * to and from JSON. Decoding is strict: all eight keys are required and none has a fallback, so
 * any new key would have to cope with data written before it existed.
 */
#include "Models/GitHubRef.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

// The order of the checks is the priority, not the order of the list: "mentioned" followed by
// "assigned" still gives "assigned to you". Matching is case-sensitive, and with no known reason
// the kind alone decides the text.
QString GitHubRef::reasonText() const {
    const bool pull = kind == "pull"_L1;
    if (reasons.contains("review_requested"_L1)) return QStringLiteral("review requested");
    if (reasons.contains("assigned"_L1)) return QStringLiteral("assigned to you");
    if (reasons.contains("authored"_L1))
        return pull ? QStringLiteral("your pull request") : QStringLiteral("opened by you");
    if (reasons.contains("mentioned"_L1)) return QStringLiteral("mentions you");
    if (reasons.contains("subscribed"_L1)) return QStringLiteral("subscribed repo");
    return pull ? QStringLiteral("pull request") : QStringLiteral("issue");
}

QString GitHubRef::identifier(const QString& repo, qint64 number) {
    // Skipping empty parts makes "acme/widgets/" give "widgets". If no part is left, as for "/",
    // the text is used whole, which also keeps last() off an empty list.
    const QStringList pieces = repo.split(u'/', Qt::SkipEmptyParts);
    const QString name = pieces.isEmpty() ? repo : pieces.last();
    return name + u'#' + QString::number(number);
}

GitHubRef GitHubRef::decode(json::ObjectReader& r) {
    GitHubRef x;
    x.itemId = r.required<QString>("itemId"_L1);
    x.number = r.required<qint64>("number"_L1);
    x.repo = r.required<QString>("repo"_L1);
    x.kind = r.required<QString>("kind"_L1);
    x.url = r.required<QUrl>("url"_L1);
    x.state = r.required<QString>("state"_L1);
    x.reasons = r.required<QList<QString>>("reasons"_L1);
    x.connectionID = r.required<QString>("connectionID"_L1);
    return x;
}

void GitHubRef::encode(json::ObjectWriter& w) const {
    w.put("itemId"_L1, itemId);
    w.put("number"_L1, number);
    w.put("repo"_L1, repo);
    w.put("kind"_L1, kind);
    w.put("url"_L1, url);
    w.put("state"_L1, state);
    w.put("reasons"_L1, reasons);
    w.put("connectionID"_L1, connectionID);
}

size_t qHash(const GitHubRef& x, size_t seed) {
    return recordhash::combine(seed, x.itemId, x.number, x.repo, x.kind, x.url, x.state, x.reasons, x.connectionID);
}
