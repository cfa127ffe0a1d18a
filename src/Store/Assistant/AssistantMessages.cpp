/*
 * Holds the chat's messages and brings them in line with a new list by row operations instead of a
 * model reset. `setMessages` drops the rows whose id is gone, then walks the new list and keeps,
 * moves or inserts a row for each place, and cuts off what is left over. For a message that stays,
 * `changedRoles` names the differing roles and `dataChanged` carries just those. Each insert, move
 * and removal stands between Qt's begin and end calls, so that views and list agree on the rows.
 */
#include "Store/Assistant/AssistantMessages.h"

#include "Models/QmlValue.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// A missing url becomes an invalid QVariant, which QML reads as undefined; a present one is passed
// as text.
QVariantList choiceValues(const QList<PlenwickChoice>& choices) {
    QVariantList out;
    for (const PlenwickChoice& c : choices)
        out << QVariantMap{{u"label"_s, c.label},
                           {u"actionId"_s, qmlvalue::optional(c.actionId)},
                           {u"prompt"_s, qmlvalue::optional(c.prompt)},
                           {u"detail"_s, qmlvalue::optional(c.detail)},
                           {u"source"_s, qmlvalue::optional(c.source)},
                           {u"ref"_s, qmlvalue::optional(c.ref)},
                           {u"url"_s, c.url ? QVariant(c.url->toString()) : QVariant()},
                           {u"id"_s, c.id()}};
    return out;
}

QVariantList connectValues(const QList<PlenwickConnectCard>& cards) {
    QVariantList out;
    for (const PlenwickConnectCard& c : cards)
        out << QVariantMap{{u"service"_s, c.id()}, {u"reason"_s, qmlvalue::optional(c.reason)}};
    return out;
}

// The roles whose values differ between two versions of one message, so a
// reply that streams changes only its text (views then convert nothing else).
QList<int> changedRoles(const PlenwickMessage& a, const PlenwickMessage& b) {
    using R = AssistantMessages::Role;
    // The id is not compared, as both messages have the same one. A field added to the message
    // needs a line here: if it alone differs, the list stays empty and `setMessages` keeps the old
    // message.
    QList<int> roles;
    if (a.role != b.role) roles << R::RoleRole;
    if (a.text != b.text) roles << R::TextRole;
    if (a.isAuto != b.isAuto) roles << R::IsAutoRole;
    if (a.at != b.at) roles << R::AtRole;
    if (a.meta != b.meta) roles << R::MetaRole;
    if (a.isStreaming != b.isStreaming) roles << R::IsStreamingRole;
    if (a.isError != b.isError) roles << R::IsErrorRole;
    if (a.isStopped != b.isStopped) roles << R::IsStoppedRole;
    if (a.actionIDs != b.actionIDs) roles << R::ActionIDsRole;
    if (a.choices != b.choices) roles << R::ChoicesRole;
    if (a.connect != b.connect) roles << R::ConnectRole;
    return roles;
}

}  // namespace

int AssistantMessages::rowCount(const QModelIndex& parent) const {
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant AssistantMessages::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_messages.size()) return {};
    const PlenwickMessage& m = m_messages.at(index.row());
    switch (role) {
    case IdRole: return m.id;
    // Sent as a plain number that QML can compare with `ChatRole`; a writer other than the user
    // counts as the assistant.
    case RoleRole: return int(m.role == PlenwickMessage::Role::user ? ChatRole::User : ChatRole::Assistant);
    case TextRole: return m.text;
    case IsAutoRole: return m.isAuto;
    case AtRole: return m.at;
    case MetaRole: return m.meta ? QVariant(*m.meta) : QVariant();
    case IsStreamingRole: return m.isStreaming;
    case IsErrorRole: return m.isError;
    case IsStoppedRole: return m.isStopped;
    case ActionIDsRole: return m.actionIDs;
    case ChoicesRole: return choiceValues(m.choices);
    case ConnectRole: return connectValues(m.connect);
    default: return {};
    }
}

QHash<int, QByteArray> AssistantMessages::roleNames() const {
    // The id is published as `messageId`, because `id` has a meaning of its own in QML.
    return {{IdRole, "messageId"},
            {RoleRole, "role"},
            {TextRole, "text"},
            {IsAutoRole, "isAuto"},
            {AtRole, "at"},
            {MetaRole, "meta"},
            {IsStreamingRole, "isStreaming"},
            {IsErrorRole, "isError"},
            {ActionIDsRole, "actionIDs"},
            {ChoicesRole, "choices"},
            {ConnectRole, "connect"},
            {IsStoppedRole, "isStopped"}};
}

void AssistantMessages::setMessages(const QList<PlenwickMessage>& next) {
    // Rows whose id is gone leave, from the end so the indexes stay right.
    QSet<QString> nextIds;
    for (const PlenwickMessage& m : next) nextIds.insert(m.id);
    for (int row = int(m_messages.size()) - 1; row >= 0; --row) {
        if (nextIds.contains(m_messages.at(row).id)) continue;
        // One row per call keeps the notices true at each step: going from [a, b, c] to [b], row 2
        // leaves first and then row 0.
        beginRemoveRows({}, row, row);
        m_messages.removeAt(row);
        endRemoveRows();
    }
    // Then each place in turn: the same id changes in place, another is moved up or inserted.
    for (int row = 0; row < next.size(); ++row) {
        // Rows before `row` already match `next`, so a moved message is searched for only after
        // it. Going from [a, b, c] to [c, a, d], b is already gone, c moves from 1 to 0, a stays,
        // and d is inserted at 2.
        const PlenwickMessage& want = next.at(row);
        if (row < m_messages.size() && m_messages.at(row).id == want.id) {
            // A message with no differing role is left alone and no signal goes out.
            if (const QList<int> roles = changedRoles(m_messages.at(row), want); !roles.isEmpty()) {
                m_messages[row] = want;
                emit dataChanged(index(row), index(row), roles);
            }
            continue;
        }
        int from = -1;
        for (int i = row + 1; i < m_messages.size(); ++i)
            if (m_messages.at(i).id == want.id) {
                from = i;
                break;
            }
        if (from >= 0) {
            // Qt takes the target as the row to insert before. For a move upwards that is also the
            // final index, so both calls can use `row`; a move downwards would need one more here.
            beginMoveRows({}, from, from, {}, row);
            m_messages.move(from, row);
            endMoveRows();
            // The moved row still has its old content, so its changes are told after the move, at
            // the new index.
            if (const QList<int> roles = changedRoles(m_messages.at(row), want); !roles.isEmpty()) {
                m_messages[row] = want;
                emit dataChanged(index(row), index(row), roles);
            }
        } else {
            beginInsertRows({}, row, row);
            // An id that comes twice in `next` gets a second row here if the old list holds no
            // further one.
            m_messages.insert(row, want);
            endInsertRows();
        }
    }
    // Duplicate ids in the old list may leave rows past the end.
    if (m_messages.size() > next.size()) {
        // Going from [a, a] to [a], both rows pass the first step, row 0 matches, and row 1 is cut
        // here.
        beginRemoveRows({}, int(next.size()), int(m_messages.size()) - 1);
        m_messages.resize(next.size());
        endRemoveRows();
    }
}
