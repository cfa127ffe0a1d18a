/*
 * Holds the assistant's state for the current session and keeps it in step with the server's
 * payload for today. A refresh awaits the API and passes the answer to takeToday, which hands new
 * content to apply; there it is laid over the local state without undoing what changed here while
 * the read was on its way. Field signals feed one revision counter through connections made in the
 * constructor. Records that outlive a restart go partly to QSettings and partly to a file written
 * through Persistence. Session epoch, life and refresh generation tell a late coroutine that its
 * result no longer counts.
 */
#include "Store/Assistant/AssistantStore.h"

#include "Models/PlenwickWire.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Slack/SlackNames.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Ports/AssistantCalendar.h"
#include "Store/Ports/AssistantTasks.h"
#include "Store/Ports/StorePorts.h"
#include "Store/Ports/TaskCalendar.h"
#include "Store/Providers/LinearClient.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSettings>
#include <QTimeZone>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Takes both forms a stored list can come back in. One element that is not a text drops the whole
// list: ["a", 3] gives an empty list, not ["a"].
QStringList stringList(const QVariant& v) {
    if (v.typeId() == QMetaType::QStringList) return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList) return {};
    QStringList out;
    for (const QVariant& e : v.toList()) {
        if (e.typeId() != QMetaType::QString) return {};
        out << e.toString();
    }
    return out;
}

// A map only when every value is a text; one value of another type empties it.
QHash<QString, QString> stringMap(const QVariant& v) {
    // A JSON object turns into a QVariantMap; a QVariantHash is accepted too, since toMap below
    // converts it. An invalid variant, as a missing key gives, ends here as an empty map.
    if (v.typeId() != QMetaType::QVariantMap && v.typeId() != QMetaType::QVariantHash) return {};
    QHash<QString, QString> out;
    const QVariantMap map = v.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString) return {};
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

// QJsonObject::fromVariantMap needs a QVariantMap, so the hash is copied into one before it is
// written.
QVariantMap variantMap(const QHash<QString, QString>& map) {
    QVariantMap out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) out.insert(it.key(), it.value());
    return out;
}

// The user-defaults keys whose values moved to the data folder, and their names there.
constexpr std::array<QLatin1StringView, 4> kKeptKeys{AssistantStore::Key::inverses, AssistantStore::Key::eventKeys,
                                                     AssistantStore::Key::outcomes, AssistantStore::Key::chosenChoices};

// Drops everything up to and including the first dot: "a.b.c" becomes "b.c". A key without a dot
// would become an empty name, and two such keys would overwrite each other in the file.
QString keptName(QLatin1StringView key) { return QString(key).section(u'.', 1); }

// Not QDateTime(date, 00:00): where the clocks go forward at midnight that time
// does not exist and the day begins at 01:00.
QDateTime startOfLocalDay(const QDateTime& t) { return Calendar::current().startOfDay(t); }

}  // namespace

// ---- SavedToday ------------------------------------------------------------------------------------

AssistantStore::SavedToday AssistantStore::SavedToday::decode(json::ObjectReader& r) {
    // The day and the raw payload are required, so a record lacking either fails to decode as a
    // whole. The etag may be missing; the next refresh then asks without one.
    SavedToday s;
    s.day = r.required<QString>("day"_L1);
    s.etag = r.optional<QString>("etag"_L1);
    const QString raw = r.required<QString>("raw"_L1);
    // Without the abort flag Qt skips characters that are not Base64, and a damaged record would
    // decode to different bytes instead of failing.
    const auto bytes = QByteArray::fromBase64Encoding(raw.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) throw json::DecodeError(json::DecodeError::Kind::DataCorrupted, u"raw"_s, u"not base64"_s);
    s.raw = *bytes;
    return s;
}

void AssistantStore::SavedToday::encode(json::ObjectWriter& w) const {
    w.put("day"_L1, day);
    w.put("etag"_L1, etag);
    // The payload is kept as the bytes that came from the server, in Base64 because a JSON string
    // cannot hold arbitrary bytes. takeToday compares these bytes with a new answer.
    w.put("raw"_L1, QString::fromLatin1(raw.toBase64()));
}

// ---- construction ----------------------------------------------------------------------------------

namespace {

// Used when the services bring no client of their own. It takes address, token and renewal from
// the sync server's client, so the assistant speaks with the same sign-in as sync.
AssistantAPI hubClient(AppStore& store) {
    const SyncAPI& server = store.server();
    return AssistantAPI(server.baseURL, server.token, server.renew);
}

}  // namespace

// The store is the QObject parent, so it deletes this object with itself. The order in the body
// matters: the helpers that restore reaches must exist before it runs, and the signals are
// connected first so that what it loads also moves the revision.
AssistantStore::AssistantStore(AppStore& store, Services services)
    : QObject(&store),
      m_store(store),
      m_api(services.api ? std::move(*services.api) : hubClient(store)),
      m_settings(std::move(services.settings)),
      m_executorClients(std::move(services.executor)),
      m_keptKey(services.keptKey.isEmpty() ? QString(Persistence::Key::assistantKept) : services.keptKey) {
    // One counter for everything shown from here: an observer that depends on several fields can
    // watch revisionChanged alone.
    const auto bump = [this] {
        ++m_revision;
        emit revisionChanged();
    };
    // A signal left out of this list still announces its own field but does not move the revision,
    // so a new field signal has to be added here.
    for (void (AssistantStore::*changed)() :
         {&AssistantStore::availabilityChanged,  &AssistantStore::briefChanged,
          &AssistantStore::triageChanged,        &AssistantStore::actionsChanged,
          &AssistantStore::heldEventKeysChanged, &AssistantStore::heldTaskIDsChanged,
          &AssistantStore::lastRefreshChanged,   &AssistantStore::performingChanged,
          &AssistantStore::failedHereChanged,    &AssistantStore::undoingChanged,
          &AssistantStore::lingeringChanged,     &AssistantStore::retimingChanged,
          &AssistantStore::inversesChanged,      &AssistantStore::eventKeysChanged,
          &AssistantStore::handledChanged,       &AssistantStore::calendarHoverChanged,
          &AssistantStore::choicesChanged,       &AssistantStore::optionsChanged,
          &AssistantStore::highlightedChanged,   &AssistantStore::revealRequestChanged,
          &AssistantStore::undoOfferChanged,     &AssistantStore::askedAgainChanged})
        connect(this, changed, this, bump);
    m_chat = new AssistantChat(store, *this, m_api);
    for (void (AssistantChat::*changed)() :
         {&AssistantChat::threadIDChanged, &AssistantChat::messagesChanged, &AssistantChat::isSendingChanged,
          &AssistantChat::statusChanged, &AssistantChat::draftChanged, &AssistantChat::canClearChatChanged,
          &AssistantChat::retryTextsChanged})
        connect(m_chat, changed, this, bump);
    // The writable calendars and the accept setting feed the options.
    connect(&store, &AppStore::calendarsChanged, this, bump);
    connect(&store, &AppStore::accountsChanged, this, bump);
    connect(&store, &AppStore::settingsChanged, this, bump);
    // Edits have no entry of their own in the revision list. They are passed on as optionsChanged,
    // which is in it, so an edit moves the revision as well.
    m_edits = new ActionEdits(store, *this);
    connect(m_edits, &ActionEdits::editsChanged, this, &AssistantStore::optionsChanged);
    m_reads = new NeedsYouReads(*this, m_api);
    connect(m_reads, &NeedsYouReads::cardReadsChanged, this, bump);
    m_entries = new AssistantEntries(*this, store);
    // Runs after the chat and the reads are made: a saved payload goes through apply, which calls
    // m_chat->takeThread and, by way of setTriage, m_reads->prune. Earlier, those pointers would
    // not be set yet.
    restore();
    m_connects = new AssistantConnectCards(store, *this);
    connect(m_connects, &AssistantConnectCards::cardsChanged, this, bump);
    // A skip held for its undo still reaches the server when the program quits.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { finishBeforeQuit(kQuitSendLimit); });
}

// The waiting coroutines are detached and are not stopped by this object's destruction, so their
// tokens are cancelled here.
AssistantStore::~AssistantStore() {
    if (m_refreshTask) m_refreshTask->cancel();
    if (m_undoOfferTimer) m_undoOfferTimer->cancel();
}

// Taken before an await and checked with isCurrent after it. clearSession raises the life, so a
// ticket from before a sign-out is stale even while the session epoch is still the same.
AssistantStore::Ticket AssistantStore::ticket() const { return {m_store.sessionEpoch(), m_life}; }

bool AssistantStore::isCurrent(const Ticket& t) const {
    return t.session == m_store.sessionEpoch() && t.life == m_life;
}

// Each call gives a new object that the caller owns. QSettings writes its pending changes when
// destroyed, so a caller's changes are handed over when its pointer goes out of scope.
std::unique_ptr<QSettings> AssistantStore::defaults() const {
    return m_settings ? m_settings() : std::make_unique<QSettings>();
}

QDateTime AssistantStore::now() const { return m_store.clock().now(); }

// The records come first and the saved payload last, because apply already reads them: the held
// event keys, for one, are worked out from m_eventKeys.
void AssistantStore::restore() {
    const std::unique_ptr<QSettings> settings = defaults();
    const QString today = PlenwickWire::day(now());
    // The day is part of the key, so what was cleared yesterday is not found under today's key and
    // the set starts empty.
    m_clearedDone = QSet<QString>([&] {
        const QStringList ids = stringList(settings->value(QString(Key::clearedDonePrefix) + today));
        return QSet<QString>(ids.begin(), ids.end());
    }());
    m_performed = assistant::RecentIds(stringList(settings->value(QString(Key::performed))));
    // The private part lives in the data folder; an earlier version left it in the user defaults.
    const std::optional<QJsonObject> file = Persistence::load<QJsonObject>(m_keptKey);
    // True only when no file could be loaded from the data folder and at least one old key is
    // present. Once the file loads, the old keys are not consulted again.
    const bool migrating = !file && std::any_of(kKeptKeys.begin(), kKeptKeys.end(), [&](QLatin1StringView key) {
        return settings->contains(QString(key));
    });
    // Reads a value from the file when there is one, otherwise from the user defaults. The sources
    // are not mixed: a key missing in the file gives an invalid variant, even if the defaults
    // still hold it.
    const auto kept = [&](QLatin1StringView key) -> QVariant {
        if (!file) return settings->value(QString(key));
        const QJsonValue value = file->value(keptName(key));
        if (value.isUndefined()) return {};
        // The recipes keep their own coding, as bytes.
        if (key == Key::inverses) return json::serialize(value);
        return value.toVariant();
    };
    {
        const QVariant bytes = kept(Key::inverses);
        // An absent entry gives a variant of another type, so decoding is skipped and the recipes
        // stay empty.
        if (bytes.typeId() == QMetaType::QByteArray) {
            try {
                // The date form has to match the one persistKept writes with; another form would
                // read the stored numbers as different times.
                const auto recipes = json::fromBytes<QMap<QString, PlenwickInverse>>(bytes.toByteArray(),
                                                                                     json::DateForm::ReferenceSeconds);
                for (auto it = recipes.cbegin(); it != recipes.cend(); ++it) m_inverses.insert(it.key(), it.value());
            } catch (const std::exception&) {
                // Unreadable recipes leave none at all rather than part of the set. The other
                // records are still restored.
                m_inverses.clear();
            }
        }
    }
    m_eventKeys = stringMap(kept(Key::eventKeys));
    {
        const QVariantList outcomes = kept(Key::outcomes).toList();
        for (const QVariant& v : outcomes) {
            const QVariantMap m = v.toMap();
            const QString id = m.value(u"id"_s).toString();
            const std::optional<PlenwickAction::Status> status =
                PlenwickAction::statusFromWire(m.value(u"status"_s).toString());
            // An entry without an id or with a status text this build does not know is passed
            // over, and the rest of the list is still read.
            if (id.isEmpty() || !status) continue;
            Kept k;
            k.status = *status;
            // The key is tested first so that "no error" stays different from an error with an
            // empty text.
            if (m.contains(u"error"_s)) k.error = m.value(u"error"_s).toString();
            const QVariantMap result = m.value(u"result"_s).toMap();
            for (auto it = result.cbegin(); it != result.cend(); ++it) k.result.insert(it.key(), it.value().toString());
            k.reported = m.value(u"reported"_s).toBool();
            // What failed here stays this machine's to show (a Slack draft in Needs you) after a restart.
            if (k.status == PlenwickAction::Status::failed) m_failedHere.insert(id);
            keep(id, k);
        }
    }
    m_settledChoices = assistant::RecentIds(stringList(settings->value(QString(Key::settledChoices))));
    m_chosenChoices = stringMap(kept(Key::chosenChoices));
    for (auto it = m_chosenChoices.cbegin(); it != m_chosenChoices.cend(); ++it) m_chosenOrder.insert(it.key());
    // Migration writes the new file from the members just filled above, so it has to come after
    // all four values are read.
    if (migrating) {
        // On disk in the data folder before it leaves the user defaults.
        persistKept();
        // The file is flushed and then loaded back, and the old keys are removed only if that load
        // succeeds. If it fails they stay, and the next start finds them and tries again.
        Persistence::flushAll();
        if (Persistence::load<QJsonObject>(m_keptKey))
            for (QLatin1StringView key : kKeptKeys) settings->remove(QString(key));
    }

    // A reset leaves JSON null: no record.
    const std::optional<std::optional<SavedToday>> stored =
        Persistence::load<std::optional<SavedToday>>(QString(Persistence::Key::plenwickToday));
    const std::optional<SavedToday> saved = stored ? *stored : std::nullopt;
    // A payload saved on another day is not shown. The records above stay restored, and m_saved
    // stays empty, so the first refresh sends no etag and asks for the full payload.
    if (!saved || saved->day != today) return;
    PlenwickToday payload;
    try {
        // A payload that no longer decodes is treated like none: m_saved is not set, so its etag
        // is not sent and the server cannot answer "not modified" for content that is not here.
        payload = AssistantAPI::decodeToday(saved->raw);
    } catch (const std::exception&) {
        return;
    }
    m_saved = saved;
    // Passing the present change count marks the local changes made so far as seen, so the saved
    // payload is taken without holding any of them back.
    apply(payload, m_localChanges);
    setAvailability(payload.enabled ? Availability::on : Availability::off);
}

// ---- reset and persistence ---------------------------------------------------------------------------

void AssistantStore::reset() { clearSession(true); }

// Signing out drops what is shown but keeps the records of performed actions, undo recipes, event
// keys, outcomes and choices, in memory and on disk. reset forgets those too.
void AssistantStore::signedOut() { clearSession(false); }

void AssistantStore::clearSession(bool forgetRecords) {
    // Work still on its way belongs to the session that ended.
    ++m_life;
    // A refresh waiting for its answer compares this number when it resumes and stops. Cancelling
    // the token alone would not do that, since refresh itself does not look at it.
    ++m_refreshGeneration;
    if (m_refreshTask) m_refreshTask->cancel();
    m_refreshTask.reset();
    m_chat->reset();
    if (m_undoOfferTimer) m_undoOfferTimer->cancel();
    m_undoOfferTimer.reset();
    // Another user's store from here on: a skip held for the last one is not theirs to send.
    m_heldSkip.reset();
    setAvailability(Availability::unknown);
    if (assign(m_brief, std::optional<PlenwickBrief>())) emit briefChanged();
    setTriage(PlenwickTriage::empty());
    setActions({});
    if (assign(m_handled, QList<PlenwickTriageItem>())) emit handledChanged();
    setUndoOffer(std::nullopt);
    // The etag goes with it. Sent in the next session, it could bring a "not modified" answer
    // although the matching content has been cleared.
    m_saved.reset();
    m_handledFetched.reset();
    if (assign(m_lastRefresh, std::optional<QDateTime>())) emit lastRefreshChanged();
    m_connects->reset();
    if (assign(m_highlighted, QSet<QString>())) emit highlightedChanged();
    setRevealRequest(std::nullopt);
    m_changedAt.clear();
    m_edits->reset();
    if (assign(m_performing, QSet<QString>())) emit performingChanged();
    if (assign(m_undoing, QSet<QString>())) emit undoingChanged();
    if (assign(m_lingering, QSet<QString>())) emit lingeringChanged();
    if (assign(m_askedAgain, QSet<QString>())) emit askedAgainChanged();
    m_reporting.clear();
    if (forgetRecords) {
        m_performed.clear();
        if (assign(m_failedHere, QSet<QString>())) emit failedHereChanged();
        if (assign(m_inverses, QHash<QString, PlenwickInverse>())) emit inversesChanged();
        if (assign(m_eventKeys, QHash<QString, QString>())) emit eventKeysChanged();
        m_kept.clear();
        m_keptOrder.clear();
        // Two containers share one signal, which is sent once if either of them held something.
        if (!m_settledChoices.isEmpty() || !m_chosenChoices.isEmpty()) {
            m_settledChoices.clear();
            m_chosenChoices.clear();
            m_chosenOrder.clear();
            emit choicesChanged();
        }
    }
    // setActions above already worked these out, but from the event keys as they were then. They
    // may have been cleared since, so the result is computed again.
    updateHeldEventKeys();
    m_seenEventStarts.clear();
    // The two flags have no signal of their own and are announced through handledChanged, a second
    // time if the list itself was emptied above.
    if (m_handledLoaded || m_handledLoadFailed) {
        m_handledLoaded = false;
        m_handledLoadFailed = false;
        emit handledChanged();
    }
    // Kept records stay on disk as they are.
    if (forgetRecords) persist();
    // Written on sign-out too, so the next start does not show the ended session's day.
    Persistence::save(std::optional<SavedToday>(), QString(Persistence::Key::plenwickToday));
}

void AssistantStore::persist() {
    const std::unique_ptr<QSettings> settings = defaults();
    // Only the newest kPersistCap ids are written, which bounds the stored list however long the
    // one in memory grows.
    settings->setValue(QString(Key::performed), m_performed.newest(kPersistCap));
    settings->setValue(QString(Key::settledChoices), m_settledChoices.newest(kPersistCap));
    persistKept();
}

// Writes the whole file anew on each call, so whatever is not put into the object here is lost
// from disk. That is why the failure branch copies the earlier recipes over.
void AssistantStore::persistKept() {
    QJsonObject file;
    try {
        QMap<QString, PlenwickInverse> recipes;
        for (auto it = m_inverses.cbegin(); it != m_inverses.cend(); ++it) recipes.insert(it.key(), it.value());
        // The recipes are encoded to bytes and parsed again so that they sit in the file as nested
        // JSON. restore goes the other way and serializes that value back to bytes before
        // decoding.
        file.insert(keptName(Key::inverses), json::parse(json::toBytes(recipes, json::DateForm::ReferenceSeconds)));
    } catch (const std::exception& e) {
        // The recipes kept before stand.
        qCWarning(lcStore) << "Couldn't keep the assistant's undo recipes:" << e.what();
        if (const std::optional<QJsonObject> before = Persistence::load<QJsonObject>(m_keptKey);
            before && before->contains(keptName(Key::inverses)))
            file.insert(keptName(Key::inverses), before->value(keptName(Key::inverses)));
    }
    file.insert(keptName(Key::eventKeys), QJsonObject::fromVariantMap(variantMap(m_eventKeys)));
    QVariantList kept;
    for (const QString& id : m_keptOrder.ordered()) {
        const Kept& k = m_kept[id];
        QVariantMap m{{u"id"_s, id}, {u"status"_s, PlenwickAction::wireText(k.status)}, {u"reported"_s, k.reported}};
        if (k.error) m.insert(u"error"_s, *k.error);
        QVariantMap result;
        for (auto it = k.result.cbegin(); it != k.result.cend(); ++it) result.insert(it.key(), it.value());
        // An empty result is left out, as is a missing error. restore reads an absent result as an
        // empty one, so nothing is lost.
        if (!result.isEmpty()) m.insert(u"result"_s, result);
        kept << m;
    }
    file.insert(keptName(Key::outcomes), QJsonArray::fromVariantList(kept));
    QHash<QString, QString> chosen;
    // The cap applies to the file only: m_chosenChoices in memory may hold more entries than are
    // written.
    for (const QString& key : m_chosenOrder.newest(kPersistCap)) chosen.insert(key, m_chosenChoices.value(key));
    file.insert(keptName(Key::chosenChoices), QJsonObject::fromVariantMap(variantMap(chosen)));
    Persistence::save(file, m_keptKey);
}

// ---- observed fields --------------------------------------------------------------------------------

QString AssistantStore::availabilityName() const {
    switch (m_availability) {
    case Availability::unknown: return u"unknown"_s;
    case Availability::on: return u"on"_s;
    case Availability::off: return u"off"_s;
    case Availability::unreachable: return u"unreachable"_s;
    }
    // Reached only with a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new one is not handled.
    return u"unknown"_s;
}

void AssistantStore::setAvailability(Availability availability, const QString& text) {
    // The text belongs to the unreachable state alone and is dropped for the others. A second
    // failure with the same text is silent, while one with a different text is announced although
    // the state is the same.
    const QString kept = availability == Availability::unreachable ? text : QString();
    if (m_availability == availability && m_unreachableText == kept) return;
    m_availability = availability;
    m_unreachableText = kept;
    emit availabilityChanged();
}

void AssistantStore::setActions(QList<PlenwickAction> actions) {
    // The version rises only when the list really differs, so it can serve to tell whether
    // something derived from the actions is still good.
    if (m_actions != actions) {
        m_actions = std::move(actions);
        ++m_actionsVersion;
        emit actionsChanged();
    }
    // Outside the condition on purpose: the held keys also depend on m_eventKeys, which can change
    // while the actions stay equal.
    updateHeldEventKeys();
}

void AssistantStore::updateHeldEventKeys() {
    if (assign(m_heldEventKeys, assistant::heldEventKeys(m_actions, m_eventKeys))) emit heldEventKeysChanged();
    // The held tasks follow the same writes.
    if (assign(m_heldTaskIDs, assistant::heldTaskIDs(m_actions))) emit heldTaskIDsChanged();
}

void AssistantStore::setTriage(const PlenwickTriage& triage) {
    if (assign(m_triage, triage)) emit triageChanged();
    m_reads->prune(m_triage.needsYou);
}

void AssistantStore::setUndoOffer(const std::optional<PlenwickAction>& offer) {
    if (assign(m_undoOffer, offer)) emit undoOfferChanged();
}

void AssistantStore::setRevealRequest(const std::optional<RevealRequest>& request) {
    // Not comparable: every write asks again.
    m_revealRequest = request;
    emit revealRequestChanged();
}

// Sends the signal even if the id was already in the set; removeFrom likewise does not check
// whether there was anything to remove.
void AssistantStore::insertInto(QSet<QString>& set, const QString& id, void (AssistantStore::*changed)()) {
    set.insert(id);
    emit(this->*changed)();
}

void AssistantStore::removeFrom(QSet<QString>& set, const QString& id, void (AssistantStore::*changed)()) {
    set.remove(id);
    emit(this->*changed)();
}

void AssistantStore::setLastError(const QString& text) { m_store.setLastError(text); }

QList<PlenwickAction> AssistantStore::doneActions() const { return assistant::doneActions(m_actions, m_clearedDone); }

// Returns a copy, so a caller may keep it across an await while setActions replaces the list.
std::optional<PlenwickAction> AssistantStore::action(const QString& id) const {
    for (const PlenwickAction& a : m_actions)
        if (a.id == id) return a;
    return std::nullopt;
}

// An action counts on the local day its span starts: one from 23:30 to 00:30 belongs to the first
// day only. An action without a span appears on no day.
QList<PlenwickAction> AssistantStore::proposals(const QDateTime& day) const {
    const QDate date = day.toLocalTime().date();
    QList<PlenwickAction> out;
    for (const PlenwickAction& a : proposals())
        if (const auto span = a.span(); span && span->start.toLocalTime().date() == date) out.append(a);
    return out;
}

std::optional<CalendarEvent> AssistantStore::appEvent(const QString& key) const {
    for (const CalendarEvent& e : m_store.events())
        if (e.id == key) return e;
    return std::nullopt;
}

// The user's edits are laid on first, because the answer must hold for the action as it stands
// after them: an edit can change whether it touches only the user's own data.
bool AssistantStore::runsWithoutAsking(const PlenwickAction& action) const {
    return assistant::reachesOnlyOwnData(m_edits->withEdits(action), ownData());
}

// The lookups inside OwnData capture this store and must not outlive it. The Slack connections and
// the time are values taken now, so the bundle is meant to be built afresh for each question.
assistant::TargetLookups AssistantStore::targetLookups() const {
    assistant::TargetLookups l;
    l.own = ownData();
    l.slack = m_store.slackConnections();
    l.slackChannel = [](const QString& id, const QString& ws) { return SlackNames::shared().channel(id, ws); };
    l.slackUser = [](const QString& id, const QString& ws) { return SlackNames::shared().user(id, ws); };
    l.now = now();
    return l;
}

assistant::Target AssistantStore::target(const PlenwickAction& action) const {
    return assistant::target(m_edits->withEdits(action), targetLookups());
}

QString AssistantStore::shownKey(const PlenwickAction& action) const {
    // The user's own edits stay out: what they change, they have seen.
    return assistant::shownKey(action, assistant::target(action, targetLookups()));
}

void AssistantStore::setAskedAgain(const QString& id, bool asked) {
    if (m_askedAgain.contains(id) == asked) return;
    if (asked) m_askedAgain.insert(id);
    else m_askedAgain.remove(id);
    emit askedAgainChanged();
}

// Most of this is callbacks that read the store when called, not when built, so they see later
// changes. blockCalendar is the exception and is fixed at this moment.
assistant::OwnData AssistantStore::ownData() const {
    assistant::OwnData own;
    own.findEvent = [this](const QString& key) { return appEvent(key); };
    own.findTask = [this](const QUuid& id) -> std::optional<TaskItem> {
        const QList<TaskItem> allTasks = m_store.tasks();
        for (const TaskItem& t : allTasks)
            if (t.id == id) return t;
        return std::nullopt;
    };
    own.linearIssue = [this](const QString& issueId) -> std::optional<LinearRef> {
        const QList<TaskItem> allTasks = m_store.tasks();
        for (const TaskItem& t : allTasks)
            if (const LinearRef* ref = t.source.linearRef(); ref && ref->issueId == issueId) return *ref;
        return std::nullopt;
    };
    // The kind is checked before linearRef is dereferenced, since a task from another source has
    // no such reference. With no matching connection, or one set to do nothing on completion, the
    // answer is no.
    own.completionReachesTool = [this](const TaskItem& task) {
        if (task.source.kind() != TaskSource::Kind::linear) return false;
        const std::optional<LinearConnection> connection =
            linearConnection(m_store.linearConnections(), *task.source.linearRef());
        return connection && connection->onComplete != LinearCompleteAction::nothing;
    };
    own.calendar = [this](const QString& key) -> std::optional<GCalendar> {
        for (const GCalendar& c : m_store.calendars())
            if (c.key() == key) return c;
        return std::nullopt;
    };
    // The port pointer may be null; the answer is then "no calendar". The same goes for the task
    // port below.
    own.createsOn = [this](const std::optional<QString>& account, const std::optional<QString>& id) {
        ports::AssistantCalendar* calendars = m_store.ports().assistantCalendar;
        return calendars ? calendars->plenwickCalendar(account, id) : std::nullopt;
    };
    own.blockCalendar = m_edits->taskBlockCalendar();
    own.taskBlockTarget = [this](const TaskItem& task) -> std::optional<GCalendar> {
        const ports::AssistantTasks* tasks = m_store.ports().assistantTasks;
        return tasks ? tasks->blockCalendarFor(task) : std::nullopt;
    };
    return own;
}

// The card that set the hover last owns it, and only that card can clear it. When the pointer
// passes from card A to card B, B may report first; A's late leave then names the wrong card and
// is ignored, so B's hover stays.
void AssistantStore::hoverOnCalendar(const std::optional<QString>& target, const QString& card) {
    if (target) {
        m_calendarHoverCard = card;
        if (assign(m_calendarHover, target)) emit calendarHoverChanged();
        return;
    }
    if (!m_calendarHoverCard || *m_calendarHoverCard != card) return;
    m_calendarHoverCard.reset();
    if (assign(m_calendarHover, std::optional<QString>())) emit calendarHoverChanged();
}

LocalBrief AssistantStore::localBrief(const QDateTime& day) const {
    LocalBrief::Inputs in;
    const QDateTime local = day.toLocalTime();
    const Calendar calendar = Calendar::current();
    in.dayStart = calendar.startOfDay(local.date());
    // Asked from the calendar rather than adding 24 hours, because a day on which the clocks
    // change is 23 or 25 hours long in many zones.
    in.nextDayStart = calendar.startOfDay(local.date().addDays(1));
    const AppSettings settings = m_store.settings();
    in.workStart = settings.workStart(in.dayStart);
    in.workEnd = settings.workEnd(in.dayStart);
    in.now = now();
    // Without this port the brief is still computed, with no meetings in it.
    if (ports::TaskCalendar* calendar = m_store.ports().taskCalendar)
        in.meetings = calendar->myTimedEvents(in.dayStart);
    in.tasks = m_store.tasks();
    for (const TaskItem& t : in.tasks)
        if (!t.deletedAt && t.scheduledStart && t.scheduledStart->toLocalTime().date() == local.date())
            in.scheduled.append(t);
    return LocalBrief::compute(in);
}

// ---- refresh ----------------------------------------------------------------------------------------

void AssistantStore::refreshSoon(std::chrono::milliseconds delay) {
    // A new call replaces the one still waiting, so a burst ends in a single refresh. With a delay
    // of 300 ms, calls at 0 and 100 ms give one refresh at about 400 ms. A refresh already past
    // its wait is not stopped here but by its generation.
    if (m_refreshTask) m_refreshTask->cancel();
    m_refreshTask = async::CancelToken();
    async::detach(debounced(*m_refreshTask, delay), lcStore, u"Assistant refresh"_s);
}

// The token comes by value because the coroutine outlives the call: m_refreshTask may hold a newer
// token by the time this one wakes.
QCoro::Task<> AssistantStore::debounced(async::CancelToken token, std::chrono::milliseconds delay) {
    QPointer<AssistantStore> self(this);
    try {
        co_await async::sleep(delay, token, m_store.clock());
    } catch (const async::Cancelled&) {
        co_return;
    }
    // The store may be gone after the wait, so the guarded pointer is checked before any member is
    // used. The token is checked again for a cancel that came after the sleep had ended.
    if (!self || token.isCancelled()) co_return;
    co_await refresh();
}

void AssistantStore::refreshIfStale(std::chrono::seconds age) {
    if (!m_store.session()) return;
    const QDateTime at = now();
    // The limit itself counts as stale: with an age of 60, a refresh 59 seconds ago is recent
    // enough and one 60 seconds ago is not. A failed refresh does not set m_lastRefresh, so it
    // does not put off the next try.
    if (!m_lastRefresh || m_lastRefresh->secsTo(at) >= age.count()) {
        refreshSoon(kNudgeDelay);
        return;
    }
    // Recent enough, but past midnight the saved payload is still yesterday's. Then a refresh is
    // due whatever its age.
    if (m_saved && m_saved->day == PlenwickWire::day(at)) return;
    refreshSoon(kNudgeDelay);
}

void AssistantStore::noteDayChanged() {
    m_handledFetched.reset();
    bool changed = assign(m_handled, QList<PlenwickTriageItem>());
    // The assignment sits on the right of |= so that it always runs. With || it would be skipped
    // whenever the list had changed, and the loaded flag would stay set.
    changed |= assign(m_handledLoaded, false);
    if (changed) emit handledChanged();
    refreshSoon(kNudgeDelay);
}

void AssistantStore::refreshNow() { async::detach(refresh(), lcStore, u"Assistant refresh"_s); }

// Several refreshes may overlap. Each takes a generation number before its first await, and after
// every await only the holder of the newest number goes on.
QCoro::Task<> AssistantStore::refresh() {
    QPointer<AssistantStore> self(this);
    if (!m_store.session()) co_return;
    const quint64 epoch = m_store.sessionEpoch();
    const quint64 generation = ++m_refreshGeneration;
    const QDateTime started = now();
    // Noted before the request leaves: a change made while it is under way gets a higher number,
    // which is how keepLaterChanges knows that the answer cannot contain it.
    const quint64 changesSeen = m_localChanges;
    const QString today = PlenwickWire::day(started);
    // The etag is sent only for a payload saved for the same day. With an older one, "not
    // modified" would leave yesterday's content in place as today's.
    const std::optional<QString> tag = m_saved && m_saved->day == today ? m_saved->etag : std::nullopt;
    // Only the newest refresh of the same session may change anything.
    const auto current = [&] {
        // An overtaken refresh still reports that it finished, so whoever waits for the signal is
        // not left waiting. The self check comes first because the members cannot be read once the
        // store is gone.
        if (self && (m_store.sessionEpoch() != epoch || m_refreshGeneration != generation)) emit refreshFinished();
        return self && m_store.sessionEpoch() == epoch && m_refreshGeneration == generation;
    };

    AssistantAPI::TodayResult result;
    try {
        result = co_await m_api.today(started, tag);
    } catch (const AssistantAPIError& error) {
        if (!current()) co_return;
        // These two answers mean that the server has no assistant to offer, which is shown as off.
        // Other errors are shown as unreachable with their text, and the content already loaded
        // stays.
        if (error.kind() == AssistantAPIError::Kind::unavailable ||
            (error.kind() == AssistantAPIError::Kind::http && error.status() == 404)) {
            setAvailability(Availability::off);
        } else {
            const FailureDescription failure = describeFailure(error);
            DebugLog::log(u"Plenwick: today failed: "_s + failure.logged());
            setAvailability(Availability::unreachable, failure.text);
        }
        emit refreshFinished();
        co_return;
    } catch (const std::exception& error) {
        if (!current()) co_return;
        const FailureDescription failure = describeFailure(error);
        DebugLog::log(u"Plenwick: today failed: "_s + failure.logged());
        setAvailability(Availability::unreachable, failure.text);
        emit refreshFinished();
        co_return;
    }
    if (!current()) co_return;

    const bool applied = takeToday(result, today, changesSeen);
    // Reports that did not reach the server go again once it answers.
    resendReports();
    // Only a payload that brought something new starts the waiting work and the first load of the
    // handled list. Both awaits can outlast the session or be overtaken, hence a check after each.
    if (applied) {
        co_await carryOutWaitingWork(ticket());
        if (!current()) co_return;
        if (!m_handledFetched) {
            co_await loadHandled();
            if (!current()) co_return;
        }
    }
    // Set for an unchanged answer as well, and to the time the refresh ended rather than when it
    // began, so refreshIfStale counts from here.
    if (assign(m_lastRefresh, std::optional<QDateTime>(now()))) emit lastRefreshChanged();
    emit refreshFinished();
}

// Returns true only when new content was applied. An answer of "not modified", or the same bytes
// as the saved ones, leaves brief, triage and actions untouched.
bool AssistantStore::takeToday(const AssistantAPI::TodayResult& result, const QString& today,
                               std::optional<quint64> changesSeen) {
    if (result.notModified) {
        if (m_availability != Availability::on && m_saved) setAvailability(Availability::on);
        return false;
    }
    if (m_saved && m_saved->day == today && m_saved->raw == result.raw) {
        // The same bytes can arrive under a new etag. Only the tag is then saved, so that the next
        // request can be answered with "not modified".
        if (m_saved->etag != result.etag) {
            m_saved->etag = result.etag;
            Persistence::save(m_saved, QString(Persistence::Key::plenwickToday));
        }
        setAvailability(result.today.enabled ? Availability::on : Availability::off);
        return false;
    }
    apply(result.today, changesSeen.value_or(m_localChanges));
    // Saves the server's bytes as they came, not the merged state, so the next answer is compared
    // with what the server last sent.
    m_saved = SavedToday{today, result.etag, result.raw};
    Persistence::save(m_saved, QString(Persistence::Key::plenwickToday));
    setAvailability(result.today.enabled ? Availability::on : Availability::off);
    return true;
}

// keepLaterChanges compares the payload with the actions and triage still shown, so it must run
// before setTriage and mergeActions replace them. It works on copies because the payload is const.
void AssistantStore::apply(const PlenwickToday& today, quint64 changesSeen) {
    if (assign(m_brief, today.brief)) emit briefChanged();
    PlenwickTriage triage = today.triage;
    QList<PlenwickAction> actions = today.actions;
    keepLaterChanges(actions, triage, changesSeen);
    laySaved(actions);
    setTriage(triage);
    mergeActions(actions);
    m_chat->takeThread(today.thread);
}

// The counter rises first, so each change gets its own number, starting at 1. A second change to
// the same thing replaces its earlier number.
void AssistantStore::noteLocalChange(LocalChange::Of of, const QString& id) {
    m_changedAt.insert({of, id}, ++m_localChanges);
}

void AssistantStore::keepLaterChanges(QList<PlenwickAction>& incoming, PlenwickTriage& triage, quint64 changesSeen) {
    if (m_changedAt.isEmpty() && m_reporting.isEmpty() && !m_heldSkip) return;
    // A read that started after a thing's last local change has seen it; that one needs no keeping any more.
    // An outcome whose report is still on its way has not reached the server: what a read
    // brings for it is older, whenever the read started. So is a skip held for its undo,
    // and the item it took away.
    QSet<QString> later = m_reporting;
    QSet<QString> answered;
    if (m_heldSkip) {
        later.insert(m_heldSkip->id);
        if (m_heldSkip->item) answered.insert(m_heldSkip->item->id);
    }
    for (auto it = m_changedAt.begin(); it != m_changedAt.end();) {
        // Say a refresh starts at count 4 and the user acts during it, which is change 5. As 5 is
        // above 4, the local state is kept. The next refresh starts at 5, so its answer has seen
        // the change and the entry is dropped.
        if (it.value() <= changesSeen) {
            it = m_changedAt.erase(it);
        } else {
            (it.key().of == LocalChange::Of::action ? later : answered).insert(it.key().id);
            ++it;
        }
    }
    // An item answered or dismissed here stays off the list.
    if (!answered.isEmpty())
        triage.needsYou.removeIf([&](const PlenwickTriageItem& item) { return answered.contains(item.id); });
    // What follows concerns actions only; answered items have already been taken out above.
    if (later.isEmpty()) return;
    for (PlenwickAction& a : incoming)
        if (later.contains(a.id))
            if (const std::optional<PlenwickAction> mine = action(a.id)) a = *mine;
    // The item offering such an action keeps the line it shows (a move's suggestion).
    for (PlenwickTriageItem& item : triage.needsYou) {
        const bool offers = std::any_of(item.choices.cbegin(), item.choices.cend(),
                                        [&](const auto& c) { return c.actionId && later.contains(*c.actionId); });
        if (!offers) continue;
        // m_triage still holds the list on screen, as setTriage has not run yet. An item that was
        // not shown before keeps the line the server sent.
        for (const PlenwickTriageItem& shown : m_triage.needsYou)
            if (shown.id == item.id) {
                item.suggestion = shown.suggestion;
                item.suggestionTone = shown.suggestionTone;
                break;
            }
    }
}

// The event starts are noted after setActions because noteEventStarts goes through m_actions,
// which must already hold the merged list.
void AssistantStore::mergeActions(const QList<PlenwickAction>& incoming) {
    const QDateTime at = now();
    setActions(assistant::mergeActions(m_actions, incoming, m_performing, at, startOfLocalDay(at)));
    noteEventStarts();
}

// A known action is replaced where it stands, so its position does not jump; a new one goes to the
// front. The change is numbered so that a refresh already under way does not put the older version
// back.
void AssistantStore::upsert(const PlenwickAction& action) {
    QList<PlenwickAction> next = m_actions;
    bool replaced = false;
    for (PlenwickAction& a : next)
        if (a.id == action.id) {
            a = action;
            replaced = true;
            break;
        }
    if (!replaced) next.prepend(action);
    noteLocalChange(LocalChange::Of::action, action.id);
    setActions(std::move(next));
}

// Remembers where an event stood when its proposed move was first seen. Later calls skip a known
// id: if the event was at 10:00 then and is at 11:00 now, 10:00 stays noted.
void AssistantStore::noteEventStarts() {
    for (const PlenwickAction& a : m_actions) {
        if (a.status != PlenwickAction::Status::proposed || a.kind != PlenwickAction::Kind::moveEvent) continue;
        if (m_seenEventStarts.contains(a.id)) continue;
        const std::optional<QString> key = assistant::payloadEventKey(a);
        if (!key) continue;
        // An event the app has not loaded yet leaves no entry, so the next call tries again.
        if (const std::optional<CalendarEvent> event = appEvent(*key)) m_seenEventStarts.insert(a.id, event->start);
    }
}
