/*
 * Fetches the summary and the full thread behind a needs-you card and keeps each result per item
 * id as loading, loaded or failed. A request marks its entry as loading, signals the change and
 * starts a detached coroutine, which stores the outcome only if the assistant's ticket is still
 * current and the item is still listed. The two maps are the only state, and cardReadsChanged
 * tells views to read them again. Pruning against the current list keeps entries from outliving
 * their items.
 */
#include "Store/Assistant/NeedsYouReads.h"

#include "Models/PlenwickWire.h"
#include "Store/Assistant/AssistantOptions.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

// As a QObject child of the assistant, this object is destroyed with it at the latest, which is
// what lets it hold a plain reference.
NeedsYouReads::NeedsYouReads(AssistantStore& assistant, const AssistantAPI& api)
    : QObject(&assistant), m_assistant(assistant), m_api(api) {}

void NeedsYouReads::summarize(const PlenwickTriageItem& item) {
    // An entry that is loading or loaded stops a second request; only a missing or failed one goes
    // on, so asking again after a failure is the retry.
    if (const auto it = m_summaries.constFind(item.id); it != m_summaries.cend())
        if (!std::holds_alternative<PlenwickCardLoad<QString>::Failed>(it->state)) return;
    // Stored before the coroutine starts, so a second call made while the first is out finds the
    // loading entry and returns.
    m_summaries.insert(item.id, PlenwickCardLoad<QString>::loading());
    emit cardReadsChanged();
    async::detach(run(item, true), lcStore, u"Assistant card summary"_s);
}

void NeedsYouReads::readFull(const PlenwickTriageItem& item) {
    using Load = PlenwickCardLoad<PlenwickTriageThread>;
    // The same rule as for summaries, kept in a separate map: a failed thread can be asked for
    // again without touching a loaded summary.
    if (const auto it = m_threads.constFind(item.id); it != m_threads.cend())
        if (!std::holds_alternative<Load::Failed>(it->state)) return;
    m_threads.insert(item.id, Load::loading());
    emit cardReadsChanged();
    async::detach(run(item, false), lcStore, u"Assistant card thread"_s);
}

std::optional<PlenwickCardLoad<QString>> NeedsYouReads::summaryRead(const QString& itemId) const {
    const auto it = m_summaries.constFind(itemId);
    return it != m_summaries.cend() ? std::optional(*it) : std::nullopt;
}

std::optional<PlenwickCardLoad<PlenwickTriageThread>> NeedsYouReads::threadRead(const QString& itemId) const {
    const auto it = m_threads.constFind(itemId);
    return it != m_threads.cend() ? std::optional(*it) : std::nullopt;
}

// Qt drops the connection when context is destroyed, so changed isn't called after its receiver
// has gone.
QMetaObject::Connection NeedsYouReads::watchCardReads(QObject* context, std::function<void()> changed) {
    return connect(this, &NeedsYouReads::cardReadsChanged, context, std::move(changed));
}

// The item is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first suspension.
QCoro::Task<> NeedsYouReads::run(PlenwickTriageItem item, bool summary) {
    QPointer<NeedsYouReads> self(this);
    // Taken before any wait, so that the check after the reply can tell whether the assistant has
    // moved on since the request.
    const AssistantStore::Ticket started = m_assistant.ticket();
    std::optional<PlenwickCardLoad<QString>> text;
    std::optional<PlenwickCardLoad<PlenwickTriageThread>> thread;
    try {
        if (summary) {
            // An answer of nothing but whitespace is stored as failed rather than loaded, which
            // also leaves summarize free to ask again.
            const QString answer = (co_await m_api.summarizeTriage(item.id)).trimmed();
            text = answer.isEmpty() ? PlenwickCardLoad<QString>::failed(u"Nothing to summarize here."_s)
                                    : PlenwickCardLoad<QString>::loaded(answer);
        } else {
            thread = PlenwickCardLoad<PlenwickTriageThread>::loaded(co_await m_api.triageThread(item.id));
        }
    } catch (...) {
        // Any exception becomes the text of a failed entry, so the card leaves its loading state.
        // It has to be read inside the handler, where current_exception still refers to it.
        const QString failed = assistant::cardReadError(std::current_exception());
        if (summary) text = PlenwickCardLoad<QString>::failed(failed);
        else thread = PlenwickCardLoad<PlenwickTriageThread>::failed(failed);
    }
    // self is tested first because m_assistant is reached through this object, which may have been
    // destroyed during the wait.
    if (!self || !m_assistant.isCurrent(started)) co_return;
    finish(item.id, text, thread);
}

void NeedsYouReads::finish(const QString& id, const std::optional<PlenwickCardLoad<QString>>& summary,
                           const std::optional<PlenwickCardLoad<PlenwickTriageThread>>& thread) {
    const QList<PlenwickTriageItem>& listed = m_assistant.triage().needsYou;
    // The list is looked up now, not when the request began. Only the read that ran has a value,
    // so the other map keeps its entry while the item is listed.
    if (std::any_of(listed.cbegin(), listed.cend(), [&](const PlenwickTriageItem& i) { return i.id == id; })) {
        if (summary) m_summaries.insert(id, *summary);
        if (thread) m_threads.insert(id, *thread);
    } else {
        // The item left while the read ran.
        m_summaries.remove(id);
        // Both entries go, whichever read has just ended, since nothing on the list can show them.
        m_threads.remove(id);
    }
    emit cardReadsChanged();
}

void NeedsYouReads::prune(const QList<PlenwickTriageItem>& listed) {
    if (m_summaries.isEmpty() && m_threads.isEmpty()) return;
    QSet<QString> live;
    for (const PlenwickTriageItem& item : listed) live.insert(item.id);
    bool changed = false;
    // Serves both maps. The first scan stops at the first id no longer listed, and a map without
    // one is left as it is. With entries a and b and only b listed, the map is rebuilt with b
    // alone.
    const auto prune = [&](auto& reads) {
        bool stale = false;
        for (auto it = reads.cbegin(); it != reads.cend() && !stale; ++it) stale = !live.contains(it.key());
        if (!stale) return;
        std::remove_cvref_t<decltype(reads)> kept;
        for (auto it = reads.cbegin(); it != reads.cend(); ++it)
            if (live.contains(it.key())) kept.insert(it.key(), it.value());
        reads = std::move(kept);
        changed = true;
    };
    prune(m_summaries);
    prune(m_threads);
    // One signal covers both maps, and none is sent when nothing was dropped, so an unchanged
    // refresh causes no redraw.
    if (changed) emit cardReadsChanged();
}

// ---- QML ---------------------------------------------------------------------------------------------

void NeedsYouReads::summarize(const QVariant& value) {
    // QML may pass an id or a whole item; when itemFrom finds nothing for it, no read starts.
    if (const auto item = m_assistant.itemFrom(value)) summarize(*item);
}

void NeedsYouReads::readFull(const QVariant& value) {
    if (const auto item = m_assistant.itemFrom(value)) readFull(*item);
}

// An invalid value means that no summary was asked for or that its entry was dropped, which QML
// can tell from the loading state. Only loaded and failed carry a text.
QVariant NeedsYouReads::cardSummary(const QString& itemID) const {
    const auto it = m_summaries.constFind(itemID);
    if (it == m_summaries.cend()) return {};
    using Load = PlenwickCardLoad<QString>;
    if (const auto* text = std::get_if<QString>(&it->state))
        return QVariantMap{{u"state"_s, u"loaded"_s}, {u"text"_s, *text}};
    if (const auto* failed = std::get_if<Load::Failed>(&it->state))
        return QVariantMap{{u"state"_s, u"failed"_s}, {u"text"_s, failed->text}};
    return QVariantMap{{u"state"_s, u"loading"_s}};
}

QVariant NeedsYouReads::cardThread(const QString& itemID) const {
    const auto it = m_threads.constFind(itemID);
    if (it == m_threads.cend()) return {};
    using Load = PlenwickCardLoad<PlenwickTriageThread>;
    // Messages are flattened to maps in the order the thread holds them, with an empty value where
    // a message has no time.
    if (const auto* thread = std::get_if<PlenwickTriageThread>(&it->state)) {
        QVariantList messages;
        for (const PlenwickTriageThread::Message& m : thread->messages)
            messages << QVariantMap{{u"author"_s, m.author},
                                    {u"at"_s, m.at ? QVariant(*m.at) : QVariant()},
                                    {u"text"_s, m.text},
                                    {u"you"_s, m.you}};
        // A loaded thread sits under its own key, while a failed one has a text instead, so QML
        // has to check the state before reading either.
        return QVariantMap{
            {u"state"_s, u"loaded"_s},
            {u"thread"_s, QVariantMap{{u"id"_s, thread->id},
                                      {u"source"_s, rawValue(thread->source)},
                                      {u"title"_s, thread->title},
                                      {u"url"_s, thread->url ? QVariant(thread->url->toString()) : QVariant()},
                                      {u"messages"_s, messages},
                                      {u"truncated"_s, thread->truncated}}}};
    }
    if (const auto* failed = std::get_if<Load::Failed>(&it->state))
        return QVariantMap{{u"state"_s, u"failed"_s}, {u"text"_s, failed->text}};
    return QVariantMap{{u"state"_s, u"loading"_s}};
}
