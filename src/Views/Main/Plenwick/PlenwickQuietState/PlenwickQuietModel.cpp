/*
 * Keeps the list of quiet moves in step with the store: its clock, tasks, settings and events each
 * trigger update(), which works the moves out anew, drops those taken and publishes the rest.
 * take() goes back through update() as well, so the variant list, the keyed rows and the sentences
 * are filled in one place. The sentences stay in m_asks because the faces given to QML do not
 * carry them.
 */
#include "Views/Main/Plenwick/PlenwickQuietState/PlenwickQuietModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/Plenwick/PlenwickQuietState/QuietRules.h"

using namespace Qt::StringLiterals;

namespace {

QuietMoveFace faceOf(const quiet::Move& m) {
    QuietMoveFace face{.id = m.id, .icon = m.icon, .title = m.title, .detail = m.detail};
    switch (m.kind) {
    case quiet::Move::Kind::hold:
        face.kind = QuietMove::Hold;
        face.kindName = u"hold"_s;
        break;
    case quiet::Move::Kind::prep:
        face.kind = QuietMove::Prep;
        face.kindName = u"prep"_s;
        break;
    case quiet::Move::Kind::tidy:
        face.kind = QuietMove::Tidy;
        face.kindName = u"tidy"_s;
        break;
    }
    return face;
}

}  // namespace

void QuietMoveList::setMoves(const QVariantList& moves) {
    QList<Row> rows;
    for (const QVariant& m : moves) rows.append({m.value<QuietMoveFace>().id, m});
    setRows(std::move(rows));
}

PlenwickQuietModel::PlenwickQuietModel(QObject* parent) : QObject(parent), m_rows(new QuietMoveList(this)) {}

PlenwickQuietModel::~PlenwickQuietModel() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

// The connections reach two objects, the store and its events part, so they are kept in a list and
// cut one by one; left in place, the old store would go on driving this model. A null store still
// runs update(), which empties the list.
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
    // Refilled even when the faces turn out equal below, since a sentence can change while its
    // face does not: it uses the event's own title, the face the display title.
    m_asks.clear();
    if (AppStore* store = m_store) {
        quiet::Inputs in;
        in.now = store->now();
        // Without an assistant the segments stay empty, and no hold move is offered.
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
            moves.append(QVariant::fromValue(faceOf(m)));
        }
    }
    // The variants compare by the face's operator==, so a tick of the clock that changes no row
    // text or id emits nothing.
    if (moves == m_moves) return;
    m_moves = moves;
    m_rows->setMoves(m_moves);
    emit movesChanged();
}

QVariant PlenwickQuietModel::take(const QString& id) {
    QVariant taken;
    for (const QVariant& m : std::as_const(m_moves))
        if (m.value<QuietMoveFace>().id == id) taken = m;
    if (!taken.isValid()) return QVariant::fromValue(nullptr);
    // Read before update(), which clears m_asks and no longer adds the sentence of a taken move.
    // The id goes into m_taken first for the same reason: update() filters by it.
    const QString ask = m_asks.value(id);
    m_taken.insert(id);
    update();
    if (!ask.isEmpty() && m_store)
        if (AssistantStore* assistant = m_store->assistantPart()) assistant->chat()->send(ask, std::nullopt, false);
    return taken;
}

QString PlenwickQuietStateTexts::span(const QDateTime& start, const QDateTime& end) const {
    return quiet::span(start, end, Calendar::current().timeZone(), Fmt::locale());
}
