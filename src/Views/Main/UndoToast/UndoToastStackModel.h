#pragma once

// The undo toasts for QML: one row per offer the stores hold (a held-back
// cancel, a created event, the assistant's last action, any other change), in
// the order they were made, the newest last; keyed by slot so a newer offer in
// the same slot keeps its toast (and moves it to the end).
// Each row's item is an undoToastOffer. The stores own the offers' lifetimes;
// the toasts keep no timers. Main thread only.

#include "Support/KeyedListModel.h"
#include "Views/Main/UndoToast/UndoToastRules.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// One toast of the stack.
struct UndoToastOffer {
    Q_GADGET
    QML_VALUE_TYPE(undoToastOffer)
    Q_PROPERTY(QString slot MEMBER slot CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(double lifetime MEMBER lifetime CONSTANT)
    Q_PROPERTY(bool claimsShortcut MEMBER claimsShortcut CONSTANT)
    Q_PROPERTY(bool dismissable MEMBER dismissable CONSTANT)
    Q_PROPERTY(bool undone MEMBER undone CONSTANT)

public:
    QString slot;
    // The offer's identity.
    QString id;
    QString message;
    // Seconds.
    double lifetime = 0;
    // This toast answers Ctrl+Z.
    bool claimsShortcut = false;
    bool dismissable = false;
    // Its undo has run.
    bool undone = false;

    bool operator==(const UndoToastOffer&) const = default;
};

class UndoToastRows : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::setRows;
};

class UndoToastStackModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(UndoToastRows* rows READ rows CONSTANT)
    // The slot whose toast answers Ctrl+Z, or "".
    Q_PROPERTY(QString shortcutOwner READ shortcutOwner NOTIFY offersChanged)
    // Moves whenever an offer comes, goes or is replaced.
    Q_PROPERTY(QString offerKey READ offerKey NOTIFY offersChanged)

public:
    explicit UndoToastStackModel(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    UndoToastRows* rows() const { return m_rows; }
    QString shortcutOwner() const;
    QString offerKey() const { return m_offerKey; }

    // Runs the undo of the offer in the slot, at most once per offer (however
    // fast Ctrl+Z and clicks come); false when it already ran or nothing stands there.
    Q_INVOKABLE bool undo(const QString& slot);
    // Keeps the change and withdraws the offer; nothing for the held-back cancel.
    Q_INVOKABLE void dismiss(const QString& slot);

signals:
    void storeChanged();
    void offersChanged();

private:
    struct Offer {
        undotoast::Slot slot;
        QString id;
        QString message;
        quint64 turn = 0;
    };
    // Oldest first.
    QList<Offer> offers() const;
    static undotoast::Offers turns(const QList<Offer>& offers);
    void rebuild();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_watches;
    UndoToastRows* m_rows;
    QSet<QString> m_undone;
    QString m_owner;
    QString m_offerKey;
};
