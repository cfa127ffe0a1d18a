#pragma once

// The quiet moves as the list shows them, from the store: up to three, less
// those the user took while the list lives. Taking a hold or prep move sends
// its sentence to the assistant as the user's own message; the view opens the
// side panel.
//
//   PlenwickQuietModel { store: Store }

#include "Support/KeyedListModel.h"
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// The kinds of a quiet move, for QML: `move.kind === QuietMove.Tidy`.
class QuietMove : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("QuietMove holds the kinds of a move only")

public:
    enum Kind { Hold, Prep, Tidy };
    Q_ENUM(Kind)
};

// A quiet move as its row shows it.
struct QuietMoveFace {
    Q_GADGET
    QML_VALUE_TYPE(quietMoveFace)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QuietMove::Kind kind MEMBER kind CONSTANT)
    // The kind's word ("hold", "prep", "tidy"), which names the row.
    Q_PROPERTY(QString kindName MEMBER kindName CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)

public:
    QString id;
    QuietMove::Kind kind = QuietMove::Hold;
    QString kindName = {};
    QString icon;
    QString title;
    QString detail;

    bool operator==(const QuietMoveFace&) const = default;
};

// The moves shown, keyed by move id, so a taken move leaves with its own transition.
class QuietMoveList : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    void setMoves(const QVariantList& moves);
};

class PlenwickQuietModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // A quietMoveFace each, not yet taken.
    Q_PROPERTY(QVariantList moves READ moves NOTIFY movesChanged)
    // The same as a list model keyed by move id.
    Q_PROPERTY(QuietMoveList* rows READ rows CONSTANT)

public:
    explicit PlenwickQuietModel(QObject* parent = nullptr);
    ~PlenwickQuietModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariantList moves() const { return m_moves; }
    QuietMoveList* rows() const { return m_rows; }

    // Hides the move and, for a hold or prep move, asks the assistant.
    // Returns the move taken (a quietMoveFace), or null when no such move is shown.
    Q_INVOKABLE QVariant take(const QString& id);

signals:
    void storeChanged();
    void movesChanged();

private:
    void update();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QSet<QString> m_taken;
    QVariantList m_moves;
    QuietMoveList* m_rows = nullptr;
    // The sentence of each move shown, by id.
    QHash<QString, QString> m_asks;
};

// PlenwickQuietState.span(start, end) to QML: the compact span of a stretch.
class PlenwickQuietStateTexts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlenwickQuietState)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString span(const QDateTime& start, const QDateTime& end) const;
};
