// The "secrets" collection: tool credentials kept only in the Keychain, carried
// between machines with change stamps so the newer copy of each wins.
#include "Services/Desktop/Keychain.h"
#include "Services/Sync/SyncEngine.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QMessageAuthenticationCode>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kLinearApiKey = u"linear.apiKey"_s;
const QString kSlackTokensPrefix = u"slack.tokens."_s;
const QString kSlackTokenPrefix = u"slack.token."_s;

// Accounts that are never written from a received document, whatever it holds.
const std::array<QLatin1StringView, 4> kNeverWritten{"plenwick."_L1, "auth0."_L1, "google.tokens."_L1,
                                                     "linear.tokens."_L1};

// Items whose value is plain text, stored and sent as a string.
bool isPlainText(const QString& account) { return account == kLinearApiKey || account.startsWith(kSlackTokenPrefix); }

// The key of the stamps' hashes: a stamp must not hold a plain hash of a secret,
// which anyone reading the data folder could test guesses against. Kept in the
// keychain beside the secrets ("plenwick." items are never written from a document).
const QString kStampKeyAccount = u"plenwick.secretStampKey"_s;
const QString kKeyedPrefix = u"hmac-sha256:"_s;

// Keys read this run, by keychain account (main thread only).
QHash<QString, QByteArray>& stampKeys() {
    static QHash<QString, QByteArray> keys;
    return keys;
}

// The stamps' key under `account`, made and stored when there is none and
// `mayCreate`; absent when the keychain cannot give one.
std::optional<QByteArray> stampKey(const QString& account, bool mayCreate) {
    QHash<QString, QByteArray>& keys = stampKeys();
    if (const auto it = keys.constFind(account); it != keys.cend()) return *it;
    if (const std::optional<QByteArray> stored = Keychain::get(account)) {
        const QByteArray key = QByteArray::fromBase64(*stored);
        if (key.size() == 32) {
            keys.insert(account, key);
            return key;
        }
    }
    if (!mayCreate) return std::nullopt;
    QByteArray key;
    for (int i = 0; i < 8; ++i) {
        const quint32 word = QRandomGenerator::system()->generate();
        key.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    try {
        Keychain::set(key.toBase64(), account);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    keys.insert(account, key);
    return key;
}

std::optional<QByteArray> encoded(const JSONValue& value) {
    try {
        return Persistence::encoder.encode(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString keyedHash(const QByteArray& key, const QByteArray& bytes) {
    return kKeyedPrefix +
           QString::fromLatin1(QMessageAuthenticationCode::hash(bytes, key, QCryptographicHash::Sha256).toHex());
}

// A key is made only while none of the engine's stamps (under its keychain
// prefix) needs the one in the keychain: one that cannot be read for a moment
// must not be replaced.
bool hasKeyedStamps(const QHash<QString, Persistence::SecretStamp>& stamps, const QString& prefix) {
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it)
        if (it.key().startsWith(prefix) && it->hash.startsWith(kKeyedPrefix)) return true;
    return false;
}

// Whether a stored stamp hash describes these bytes: keyed, or in the plain
// SHA-256 form of earlier versions (which is then rewritten keyed).
bool describes(const QString& stamped, const QByteArray& key, const QByteArray& bytes) {
    if (stamped.startsWith(kKeyedPrefix)) return stamped == keyedHash(key, bytes);
    return stamped == SyncEngine::hash(bytes);
}

}  // namespace

QStringList SyncEngine::secretKeys() const {
    QStringList keys{kLinearApiKey};
    for (const SlackConnection& connection : m_store.slackConnections()) {
        keys.append(kSlackTokensPrefix + connection.id);
        keys.append(kSlackTokenPrefix + connection.id);
    }
    return keys;
}

JSONValue SyncEngine::jsonValue(const QString& account, const QByteArray& data) {
    // Invalid UTF-8 becomes the replacement character.
    const auto asText = [&data] { return JSONValue(QString::fromUtf8(data)); };
    if (isPlainText(account)) return asText();
    try {
        return JSONValue::fromAny(json::parse(data));
    } catch (const json::DecodeError&) {
        return asText();
    }
}

QMap<QString, SecretEntry> SyncEngine::localSecrets() {
    // Stamps are kept under the item's own account (the same as the document's
    // outside tests, where no prefix is set).
    QHash<QString, Persistence::SecretStamp> stamps = Persistence::secretsMeta();
    bool changed = false;
    const QDateTime now = m_clock.now();
    QMap<QString, SecretEntry> result;
    const std::optional<QByteArray> key =
        stampKey(keychainAccount(kStampKeyAccount), !hasKeyedStamps(stamps, m_keychainPrefix));

    for (const QString& account : secretKeys()) {
        const std::optional<QByteArray> data = Keychain::get(keychainAccount(account));
        if (!data || data->isEmpty()) continue;
        const JSONValue value = jsonValue(account, *data);
        const std::optional<QByteArray> bytes = encoded(value);
        if (!bytes) continue;
        auto stamp = stamps.find(keychainAccount(account));
        if (!key) {
            // Without the key nothing can be compared: keep what is stamped, change nothing.
            result.insert(account, SecretEntry{value, stamp == stamps.end() ? now : stamp->updatedAt});
            continue;
        }
        const QString h = keyedHash(*key, *bytes);
        if (stamp == stamps.end() || !describes(stamp->hash, *key, *bytes)) {
            stamp = stamps.insert(keychainAccount(account), Persistence::SecretStamp{h, now});
            changed = true;
        } else if (stamp->hash != h) {
            stamp->hash = h;  // the same value, stamped in the old plain form
            changed = true;
        }
        result.insert(account, SecretEntry{value, stamp->updatedAt});
    }
    if (!key) return result;

    // Stamps of secrets that left the document (deleted, emptied, no longer listed).
    for (auto it = stamps.begin(); it != stamps.end();) {
        const bool mine = it.key().startsWith(m_keychainPrefix);
        if (!mine || result.contains(it.key().mid(m_keychainPrefix.size()))) {
            ++it;
        } else {
            it = stamps.erase(it);
            changed = true;
        }
    }
    if (changed) Persistence::setSecretsMeta(stamps);
    return result;
}

QMap<QString, SecretEntry> SyncEngine::applySecrets(const QMap<QString, SecretEntry>& local,
                                                    const QMap<QString, SecretEntry>& remote) {
    QHash<QString, Persistence::SecretStamp> stamps = Persistence::secretsMeta();
    bool changed = false;
    const std::optional<QByteArray> key =
        stampKey(keychainAccount(kStampKeyAccount), !hasKeyedStamps(stamps, m_keychainPrefix));
    const QStringList keys = secretKeys();
    const QSet<QString> allowed(keys.cbegin(), keys.cend());
    QMap<QString, SecretEntry> merged = local;

    for (auto it = remote.cbegin(); it != remote.cend(); ++it) {
        const QString& account = it.key();
        const SecretEntry& entry = it.value();
        if (std::any_of(kNeverWritten.cbegin(), kNeverWritten.cend(),
                        [&account](QLatin1StringView prefix) { return account.startsWith(prefix); }))
            continue;
        // The local side wins ties, unless its stamps were lost and so tell nothing.
        if (const auto mine = merged.constFind(account);
            mine != merged.cend() && entry.updatedAt <= mine->updatedAt && !m_lostLocally.contains(u"secrets"_s))
            continue;
        // For example the tokens of a Slack connection this machine does not have.
        if (!allowed.contains(account)) continue;
        merged.insert(account, entry);

        std::optional<QByteArray> bytes;
        if (isPlainText(account)) {
            if (const QString* text = entry.value.getIf<QString>()) bytes = text->toUtf8();
        } else {
            try {
                bytes = entry.value.canonicalJson();
            } catch (const std::exception&) {
            }
        }
        // Not storable: it still counts as merged, so the old local value is not pushed back.
        if (!bytes) continue;

        try {
            Keychain::set(*bytes, keychainAccount(account));
        } catch (const std::exception& e) {
            qCWarning(
                lcSync, "%s",
                qUtf8Printable(u"Sync could not store secret "_s + account + u": "_s + QString::fromUtf8(e.what())));
            continue;
        }
        // The sender's time and the received value's hash: the next local
        // document reports it unchanged, so it is not sent back.
        if (const std::optional<QByteArray> bytes = encoded(entry.value); bytes && key) {
            stamps.insert(keychainAccount(account), Persistence::SecretStamp{keyedHash(*key, *bytes), entry.updatedAt});
            changed = true;
        }
    }
    if (changed) Persistence::setSecretsMeta(stamps);
    return merged;
}

void SyncEngine::noteSecretsChanged() {
    if (!m_store.session() || m_isApplyingRemote) return;
    if (m_isFullSyncInFlight) {
        noteChange(u"secrets"_s);
        return;
    }
    const std::optional<QByteArray> data = payload(u"secrets"_s);
    if (!data) return;
    if (matchesSynced(u"secrets"_s, *data)) return;
    // The same secrets on their way already: starting again would cancel that push and send them twice.
    const auto running = m_pushTasks.constFind(u"secrets"_s);
    if (m_secretsInFlight == data && running != m_pushTasks.cend() && !running->isCancelled()) return;

    cancelPushTask(u"secrets"_s);
    const async::CancelToken token;
    m_pushTasks.insert(u"secrets"_s, token);
    m_secretsInFlight = *data;
    async::detach(pushSecrets(*data, token), lcSync, u"Push of the secrets"_s);
}

QCoro::Task<> SyncEngine::pushSecrets(QByteArray data, async::CancelToken token) {
    QPointer<SyncEngine> self(this);
    const quint64 generation = m_generation;
    std::exception_ptr failure;
    try {
        co_await pushOnce(u"secrets"_s, data, true, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && !token.isCancelled()) self->m_secretsInFlight.reset();
    if (!failure || !self || m_generation != generation) co_return;
    handleTaskFailure(failure, token);
}

std::optional<QString> SyncEngine::secretsHash(const QByteArray& data) {
    const std::optional<QByteArray> key =
        stampKey(keychainAccount(kStampKeyAccount), !hasKeyedStamps(Persistence::secretsMeta(), m_keychainPrefix));
    if (!key) return std::nullopt;
    return keyedHash(*key, data);
}

void SyncEngine::forgetPlainSecretsHash() {
    if (const auto it = m_syncedHash.constFind(u"secrets"_s);
        it != m_syncedHash.cend() && !it->startsWith(kKeyedPrefix))
        m_syncedHash.erase(it);
}

void SyncEngine::wipeLocalSecrets() {
    for (const QString& account : secretKeys()) Keychain::deleteItem(keychainAccount(account));
    Keychain::deleteItem(keychainAccount(kStampKeyAccount));
    stampKeys().remove(keychainAccount(kStampKeyAccount));
    QHash<QString, Persistence::SecretStamp> stamps;
    if (!m_keychainPrefix.isEmpty()) {
        // Only this engine's stamps go (tests keep several engines in one process).
        stamps = Persistence::secretsMeta();
        stamps.removeIf([this](QHash<QString, Persistence::SecretStamp>::iterator it) {
            return it.key().startsWith(m_keychainPrefix);
        });
    }
    Persistence::setSecretsMeta(stamps);
}
