/*
 * Reads a mirrored issue or pull request from a JSON object, writes it back and hashes it. The two
 * directions share the same keys, so a field added to one has to be added to the other or it is
 * lost on a round trip.
 */
#include "Models/GitHubItem.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

GitHubItem GitHubItem::decode(json::ObjectReader& r) {
    GitHubItem x;
    x.id = r.required<QString>("id"_L1);
    x.number = r.value<qint64>("number"_L1, 0);
    x.title = r.required<QString>("title"_L1);
    x.body = r.optional<QString>("body"_L1);
    x.url = r.required<QUrl>("url"_L1);
    x.repo = r.value<QString>("repo"_L1, {});
    // This fallback and the one for the state repeat the struct's member initialisers; change them
    // together, or decoded and default-built items will differ.
    x.kind = r.value<QString>("kind"_L1, u"issue"_s);
    x.state = r.value<QString>("state"_L1, u"open"_s);
    x.isDraft = r.value<bool>("isDraft"_L1, false);
    x.merged = r.value<bool>("merged"_L1, false);
    x.authorLogin = r.value<QString>("authorLogin"_L1, {});
    x.reasons = r.value<QStringList>("reasons"_L1, {});
    x.labels = r.value<QList<LinearLabel>>("labels"_L1, {});
    // Read as text and parsed here, so that a date that does not parse leaves the item usable: the
    // decoder's clock then supplies the time. Fractional seconds are accepted.
    const QString updated = r.value<QString>("updatedAt"_L1, {});
    const QDateTime parsed = json::parseIsoDate(updated, /*allowFraction=*/true);
    x.updatedAt = parsed.isValid() ? parsed : r.decoder().now();
    return x;
}

void GitHubItem::encode(json::ObjectWriter& w) const {
    w.put("id"_L1, id);
    w.put("number"_L1, number);
    w.put("title"_L1, title);
    w.put("body"_L1, body);
    w.put("url"_L1, url);
    w.put("repo"_L1, repo);
    w.put("kind"_L1, kind);
    w.put("state"_L1, state);
    w.put("isDraft"_L1, isDraft);
    w.put("merged"_L1, merged);
    w.put("authorLogin"_L1, authorLogin);
    w.put("reasons"_L1, reasons);
    w.put("labels"_L1, labels);
    // Always text, whatever date form the writer uses elsewhere.
    w.put("updatedAt"_L1, json::formatIsoDate(updatedAt));
}

// Takes in the same fields that the defaulted equality compares, so equal items hash alike.
size_t qHash(const GitHubItem& x, size_t seed) {
    return recordhash::combine(seed, x.id, x.number, x.title, x.body, x.url, x.repo, x.kind, x.state, x.isDraft,
                               x.merged, x.authorLogin, x.reasons, x.labels, x.updatedAt);
}
