#include "Views/Main/Plenwick/PlenwickQuietState/PlenwickQuietModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/Plenwick/PlenwickQuietState/QuietRules.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

QString quietKindName(quiet::Move::Kind kind) {
    switch (kind) {
    case quiet::Move::Kind::hold: return u"hold"_s;
    case quiet::Move::Kind::prep: return u"prep"_s;
    case quiet::Move::Kind::tidy: return u"tidy"_s;
    }
    return {};
}

}  // namespace

void QuietMoveList::setMoves(const QVariantList& moves) {
    QList<Row> rows;
    for (const QVariant& m : moves) rows.append({m.toMap().value(u"id"_s).toString(), m});
    setRows(std::move(rows));
}

PlenwickQuietModel::PlenwickQuietModel(QObject* parent) : QObject(parent), m_rows(new QuietMoveList(this)) {}

PlenwickQuietModel::~PlenwickQuietModel() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void PlenwickQuietModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        for (auto signal : {&AppStore::nowChanged, &AppStore::tasksVersionChanged, &AppStore::settingsChanged})
            m_connections << connect(store, signal, this, &PlenwickQuietModel::update);
        m_connections << connect(store->eventsPart(), &CalendarEvents::derivedVersionChanged, this,
                                 &PlenwickQuietModel::update);
    }
    emit storeChanged();
    update();
}

void PlenwickQuietModel::update() {
    QVariantList moves;
    m_asks.clear();
    if (AppStore* store = m_store) {
        quiet::Inputs in;
        in.now = store->now();
        if (AssistantStore* assistant = store->assistantPart()) in.segments = assistant->localBrief(in.now).segments;
        CalendarEvents* events = store->eventsPart();
        in.agenda = events->todaysAgenda();
        in.tasks = store->tasks();
        in.zone = Calendar::current().timeZone();
        in.locale = Fmt::locale();
        in.displayTitle = [events](const CalendarEvent& e) { return events->displayTitle(e); };
        for (const quiet::Move& m : quiet::moves(in)) {
            if (m_taken.contains(m.id)) continue;
            m_asks.insert(m.id, m.ask);
            moves.append(QVariantMap{{u"id"_s, m.id},
                                     {u"kind"_s, quietKindName(m.kind)},
                                     {u"icon"_s, m.icon},
                                     {u"title"_s, m.title},
                                     {u"detail"_s, m.detail}});
        }
    }
    if (moves == m_moves) return;
    m_moves = moves;
    m_rows->setMoves(m_moves);
    emit movesChanged();
}

QString PlenwickQuietModel::take(const QString& id) {
    QString kind;
    for (const QVariant& m : std::as_const(m_moves))
        if (m.toMap().value(u"id"_s).toString() == id) kind = m.toMap().value(u"kind"_s).toString();
    if (kind.isEmpty()) return {};
    const QString ask = m_asks.value(id);
    m_taken.insert(id);
    update();
    if (!ask.isEmpty() && m_store)
        if (AssistantStore* assistant = m_store->assistantPart()) assistant->chat()->send(ask, std::nullopt, false);
    return kind;
}

QString PlenwickQuietStateTexts::span(const QDateTime& start, const QDateTime& end) const {
    return quiet::span(start, end, Calendar::current().timeZone(), Fmt::locale());
}
