#include "Models/TaskSource.h"

using namespace Qt::StringLiterals;

namespace {

constexpr std::array kCaseNames{"local"_L1, "linear"_L1, "slack"_L1, "github"_L1};

template <class Ref>
Ref readPayload(const QJsonValue& value, QLatin1StringView name, json::Decoder& d) {
    json::Decoder::Scope scope(d, name);
    json::ObjectReader inner(value, d);
    return inner.required<Ref>("_0"_L1);
}

template <class Ref>
QJsonObject writePayload(const Ref& ref, json::Encoder& e) {
    QJsonObject o;
    o.insert("_0"_L1, json::Codec<Ref>::encode(ref, e));
    return o;
}

}  // namespace

TaskSource TaskSource::decode(json::ObjectReader& r) {
    // Members named after no case are ignored; exactly one case must be there.
    qsizetype found = -1;
    int count = 0;
    for (qsizetype i = 0; i < qsizetype(kCaseNames.size()); ++i) {
        if (r.object().contains(kCaseNames[size_t(i)])) {
            found = i;
            ++count;
        }
    }
    if (count != 1)
        r.decoder().fail(json::DecodeError::Kind::TypeMismatch, QStringLiteral("Invalid number of keys found, expected one."));

    const QLatin1StringView name = kCaseNames[size_t(found)];
    const QJsonValue value = r.raw(name);
    json::Decoder& d = r.decoder();
    switch (Kind(found)) {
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
    case Kind::local: w.putRaw("local"_L1, QJsonObject{}); break;
    case Kind::linear: w.putRaw("linear"_L1, writePayload(*linearRef(), w.encoder())); break;
    case Kind::slack: w.putRaw("slack"_L1, writePayload(*slackRef(), w.encoder())); break;
    case Kind::github: w.putRaw("github"_L1, writePayload(*githubRef(), w.encoder())); break;
    }
}

size_t qHash(const TaskSource& source, size_t seed) {
    seed = qHash(int(source.kind()), seed);
    if (const auto* ref = source.linearRef()) return qHash(*ref, seed);
    if (const auto* ref = source.slackRef()) return qHash(*ref, seed);
    if (const auto* ref = source.githubRef()) return qHash(*ref, seed);
    return seed;
}
