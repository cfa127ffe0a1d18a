// The store as QML reads it: actions as their values, other records as their
// wire objects, sets as sorted lists, and the operations taking what QML holds.

#include "Store/Assistant/AssistantStore.h"

#include "Models/PlenwickWire.h"
#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace {

// Encodes a record through its wire form. An encoder that throws yields an invalid QVariant, so
// QML sees a record that can't be encoded exactly as it sees an absent one, and no exception
// crosses into the engine.
template <class T>
QVariant wireValue(const T& value) {
    try {
        return json::toJson(value).toVariant();
    } catch (const std::exception&) {
        return {};
    }
}

// The way back from wireValue. A value that can't be a map, such as a bare id string, is turned
// away before decoding, and a map that doesn't decode as T also ends as nullopt.
template <class T>
std::optional<T> fromWire(const QVariant& value) {
    if (!value.canConvert<QVariantMap>()) return std::nullopt;
    try {
        json::Decoder decoder = PlenwickWire::decoder();
        return json::fromJson<T>(QJsonValue::fromVariant(value.toMap()), decoder);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// QML may hand over either the id itself or the whole object. A value with no id gives an empty
// string, which callers have to expect.
QString idOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) return value.toString();
    return value.toMap().value(u"id"_s).toString();
}

// QSet iterates in no fixed order, so without the sort two reads of the same set could give QML
// differently ordered lists.
QStringList sortedIds(const QSet<QString>& set) {
    QStringList out(set.cbegin(), set.cend());
    out.sort();
    return out;
}

// Absent optionals keep their key with an empty value, so QML finds the same set of keys on each
// choice. The id isn't a stored field here but is worked out by the choice.
QVariantMap choiceValue(const PlenwickTriageItem::Choice& c) {
    return {{u"label"_s, c.label},
            {u"actionId"_s, qmlvalue::optional(c.actionId)},
            {u"kind"_s, c.kind},
            {u"eventId"_s, qmlvalue::optional(c.eventId)},
            {u"url"_s, c.url ? QVariant(c.url->toString()) : QVariant()},
            {u"mode"_s, qmlvalue::optional(c.mode)},
            {u"id"_s, c.id()}};
}

// Built by hand rather than with wireValue: dates stay QDateTime, URLs become strings, and each
// choice carries its computed id.
QVariantMap itemValue(const PlenwickTriageItem& item) {
    QVariantList choices;
    for (const PlenwickTriageItem::Choice& c : item.choices) choices << choiceValue(c);
    return {{u"id"_s, item.id},
            {u"source"_s, rawValue(item.source)},
            {u"title"_s, item.title},
            {u"meta"_s, item.meta},
            {u"at"_s, item.at ? QVariant(*item.at) : QVariant()},
            {u"url"_s, item.url ? QVariant(item.url->toString()) : QVariant()},
            {u"suggestion"_s, qmlvalue::optional(item.suggestion)},
            {u"suggestionTone"_s, qmlvalue::optional(item.suggestionTone)},
            {u"choices"_s, choices},
            {u"verdict"_s, item.verdict},
            {u"handledNote"_s, qmlvalue::optional(item.handledNote)},
            {u"ref"_s, qmlvalue::optional(item.ref)}};
}

}  // namespace

// ---- reads -------------------------------------------------------------------------------------------

std::optional<PlenwickTriageItem> AssistantStore::itemFrom(const QVariant& value) const {
    // The store's own copy wins over the one QML holds, which may be older. An id in both lists
    // gives the needsYou copy, because that list is searched first. Only an id found in neither is
    // decoded from the value, so a bare id string that has left both lists gives nullopt.
    const QString id = idOf(value);
    for (const QList<PlenwickTriageItem>* list : {&m_triage.needsYou, &m_handled})
        for (const PlenwickTriageItem& item : *list)
            if (item.id == id) return item;
    return fromWire<PlenwickTriageItem>(value);
}

QVariant AssistantStore::qmlBrief() const { return m_brief ? wireValue(*m_brief) : QVariant(); }

QVariantMap AssistantStore::qmlTriage() const {
    QVariantList items;
    for (const PlenwickTriageItem& item : m_triage.needsYou) items << itemValue(item);
    return {{u"needsYou"_s, items},
            {u"handledCount"_s, m_triage.handledCount},
            {u"scannedCount"_s, m_triage.scannedCount}};
}

QVariantList AssistantStore::qmlActions() const { return qmlvalue::list(m_actions); }
QVariantList AssistantStore::qmlProposals() const { return qmlvalue::list(proposals()); }
QVariantList AssistantStore::qmlDoneActions() const { return qmlvalue::list(doneActions()); }

// The key returned last is what a later OK is checked against: retryNow compares it with the
// store's current copy and doesn't run the action when they differ.
ShownTarget AssistantStore::targetOf(const PlenwickAction& drawn) const {
    // The copy the view draws, so the words and their key are of what it shows.
    const assistant::Target t = target(drawn);
    return {t.text, t.button, t.resolved, shownKey(drawn)};
}

// An unknown id gives a default-built action rather than null, so the caller has to look at the
// contents to tell that nothing was found.
PlenwickAction AssistantStore::actionValue(const QString& id) const { return action(id).value_or(PlenwickAction{}); }

QStringList AssistantStore::qmlHeldEventKeys() const { return sortedIds(m_heldEventKeys); }

// QUuid writes lower-case hex, so each id is upper-cased and stripped of braces here. QML has to
// compare against that same form, since its string comparison is case-sensitive.
QStringList AssistantStore::qmlHeldTaskIDs() const {
    QStringList out;
    for (const QUuid& id : m_heldTaskIDs) out << id.toString(QUuid::WithoutBraces).toUpper();
    out.sort();
    return out;
}

QVariantList AssistantStore::qmlHandled() const {
    QVariantList out;
    for (const PlenwickTriageItem& item : m_handled) out << itemValue(item);
    return out;
}

QStringList AssistantStore::qmlPerforming() const { return sortedIds(m_performing); }
QStringList AssistantStore::qmlUndoing() const { return sortedIds(m_undoing); }
QStringList AssistantStore::qmlFailedHere() const { return sortedIds(m_failedHere); }
QStringList AssistantStore::qmlLingering() const { return sortedIds(m_lingering); }
QStringList AssistantStore::qmlRetiming() const { return sortedIds(m_retiming); }
QStringList AssistantStore::qmlHighlighted() const { return sortedIds(m_highlighted); }

QVariant AssistantStore::qmlRevealRequest() const {
    if (!m_revealRequest) return {};
    return QVariantMap{{u"id"_s, m_revealRequest->id}, {u"at"_s, m_revealRequest->at}};
}

QVariantList AssistantStore::qmlEventCalendars() const {
    QVariantList out;
    for (const GCalendar& c : m_edits->eventCalendars()) out << QVariant::fromValue(c);
    return out;
}

QVariantList AssistantStore::qmlWorkAcceptModes() const {
    QVariantList out;
    for (bool block : workAcceptModes()) out << block;
    return out;
}

// ---- operations -------------------------------------------------------------------------------------

void AssistantStore::undo(const PlenwickAction& given) {
    // The undo works on the store's current copy when there is one, and on the caller's only when
    // the id is no longer held. It runs detached, so this returns before the undo has finished.
    async::detach(undoNow(action(given.id).value_or(given)), lcStore, u"Assistant undo"_s);
}
void AssistantStore::loadHandledNow() { async::detach(loadHandled(), lcStore, u"Assistant handled items"_s); }
// An empty string from QML stands for no target. Wrapping it in an optional also selects the other
// overload; passing the QString on unchanged would call this function again.
void AssistantStore::hoverOnCalendar(const QString& target, const QString& card) {
    hoverOnCalendar(target.isEmpty() ? std::nullopt : std::optional(target), card);
}
