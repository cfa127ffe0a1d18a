/*
 * Converts a task's source to and from a one-key JSON object, and hashes it. Decoding turns the
 * position of the case key into a Kind and reads the reference under "_0" with the matching type;
 * encoding switches on the same Kind and writes the same shape back.
 */
#include "Models/TaskSource.h"
#include "Models/CaseKeys.h"

using namespace Qt::StringLiterals;

namespace {

// Must keep the order of Kind and of the variant's alternatives: decode casts an index into this
// array to Kind, so index 2 has to be "slack" in all three.
constexpr std::array kCaseNames{"local"_L1, "linear"_L1, "slack"_L1, "github"_L1};

template <class Ref>
Ref readPayload(const json::Value& value, QLatin1StringView name, json::Decoder& d) {
    json::Decoder::Scope scope(d, name);
    json::ObjectReader inner(value, d);
    return inner.required<Ref>("_0"_L1);
}

template <class Ref>
void writePayload(json::ObjectWriter& w, QLatin1StringView name, const Ref& ref) {
    w.key(name);
    json::Writer& out = w.writer();
    out.beginObject();
    out.key("_0"_L1);
    json::Codec<Ref>::encode(ref, out);
    out.endObject();
}

}  // namespace

TaskSource TaskSource::decode(json::ObjectReader& r) {
    const qsizetype found = json::onlyCase(r, kCaseNames);

    const QLatin1StringView name = kCaseNames[size_t(found)];
    const json::Value value = r.find(name);
    json::Decoder& d = r.decoder();
    switch (Kind(found)) {
    // Local carries no reference, so nothing is read from the value, yet it still has to be an
    // object.
    case Kind::local: {
        json::Decoder::Scope scope(d, name);
        json::requireObject(value, d);
        return local();
    }
    case Kind::linear: return linear(readPayload<LinearRef>(value, name, d));
    case Kind::slack: return slack(readPayload<SlackRef>(value, name, d));
    case Kind::github: return github(readPayload<GitHubRef>(value, name, d));
    }
    Q_UNREACHABLE();
}

void TaskSource::encode(json::ObjectWriter& w) const {
    switch (kind()) {
    case Kind::local:
        w.key("local"_L1);
        w.writer().beginObject();
        w.writer().endObject();
        break;
    case Kind::linear: writePayload(w, "linear"_L1, *linearRef()); break;
    case Kind::slack: writePayload(w, "slack"_L1, *slackRef()); break;
    case Kind::github: writePayload(w, "github"_L1, *githubRef()); break;
    }
}

size_t qHash(const TaskSource& source, size_t seed) {
    // The kind goes in first, so a local source, which has no reference to add, still gets a hash
    // of its own case.
    seed = qHash(int(source.kind()), seed);
    if (const auto* ref = source.linearRef()) return qHash(*ref, seed);
    if (const auto* ref = source.slackRef()) return qHash(*ref, seed);
    if (const auto* ref = source.githubRef()) return qHash(*ref, seed);
    return seed;
}
