#pragma once

// Where a New request's quick-create card opens: on the calendar grid as a slot
// prompt in day and week mode of the calendar page, else docked in the New tray
// at the foot of the main column; and where a new item starts.

#include "Models/QuickCreateKind.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

namespace newtray {

// A task: the next free slot today for the default task length; an event: now
// rounded to the half hour, plus 30 minutes.
QDateTime defaultStart(AppStore& store, QuickCreateKind kind);
// Called whenever the dock tray becomes New, and on first show: in day and week
// mode of the calendar page, closes the tray and opens the grid prompt.
void route(AppStore& store, ShellState& shell);
// The tray was shown: a docked prompt, unless the grid takes the request.
void dock(AppStore& store, ShellState& shell);
// The tray went away: its docked prompt goes too.
void undock(AppStore& store);

}  // namespace newtray

// The tray's wiring for QML.
class NewTrayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ShellState* shell READ shell WRITE setShell NOTIFY shellChanged)
    // The store holds a docked prompt that places no task: the tray shows its card.
    Q_PROPERTY(bool showsCard READ showsCard NOTIFY showsCardChanged)
    // Identifies the docked card: a new session builds a fresh card.
    Q_PROPERTY(QString session READ session NOTIFY showsCardChanged)

public:
    explicit NewTrayModel(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    ShellState* shell() const { return m_shell; }
    void setShell(ShellState* shell);
    bool showsCard() const { return m_showsCard; }
    QString session() const { return m_session; }

    Q_INVOKABLE void route();
    Q_INVOKABLE void dock();
    Q_INVOKABLE void undock();
    // The docked card's close: the tray closes.
    Q_INVOKABLE void close();

signals:
    void storeChanged();
    void shellChanged();
    void showsCardChanged();

private:
    // Tells QML only when whether the card shows, or its session, really changed.
    void refresh();

    QPointer<AppStore> m_store;
    QPointer<ShellState> m_shell;
    bool m_showsCard = false;
    QString m_session;
    QMetaObject::Connection m_promptWatch;
    QMetaObject::Connection m_sessionWatch;
};
