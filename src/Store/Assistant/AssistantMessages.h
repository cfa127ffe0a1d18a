#pragma once

// The chat as a list model keyed by message id: a change of the list moves,
// inserts or removes only the rows that changed, so a view keeps its delegates.

#include "Models/PlenwickMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

// Who wrote a message, for QML: `message.role === ChatRole.User`.
class ChatRole : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ChatRole holds the writers of a message only")

public:
    enum Value { User = int(PlenwickMessage::Role::user), Assistant = int(PlenwickMessage::Role::assistant) };
    Q_ENUM(Value)
};

class AssistantMessages : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        RoleRole,
        TextRole,
        IsAutoRole,
        AtRole,
        MetaRole,
        IsStreamingRole,
        IsErrorRole,
        // The ids of the message's actions, in order.
        ActionIDsRole,
        // Its quick replies: label, actionId, prompt, detail, source, ref, url, id.
        ChoicesRole,
        // Its connect cards: service ("google" …), reason.
        ConnectRole,
        IsStoppedRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<PlenwickMessage>& messages() const { return m_messages; }
    void setMessages(const QList<PlenwickMessage>& messages);

private:
    QList<PlenwickMessage> m_messages;
};
