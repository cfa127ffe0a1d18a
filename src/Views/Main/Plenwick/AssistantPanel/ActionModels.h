#pragma once

// The assistant's actions as the chat shows them, from the store's current
// copies: one action's row (ActionRow), a batch of like actions (ActionBatchRow)
// and the parts of one reply's actions card (singles and batches, keyed so that
// a row keeps its state while others come and go). Every button goes to the
// store's operation on the action; the batch runs its bulk accept and undo one
// action after another.

#include "Support/KeyedListModel.h"
#include "Views/Main/Plenwick/AssistantPanel/ActionBatch.h"
#include "Views/Main/Plenwick/AssistantPanel/ActionRowRules.h"
#include "Views/Main/Plenwick/AssistantPanel/AssistantWatch.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>

class AppStore;
class AssistantStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// The looks of an action row, for QML: `row.tone === ActionTone.Accent`.
class ActionTone : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ActionTone holds the tones of a row only")

public:
    enum Tone { Accent, Done, Off, Failed };
    Q_ENUM(Tone)
};

// What shows under an action row's summary.
class ActionLine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ActionLine holds the lines of a row only")

public:
    enum Line { NoLine, Text, Error, Link };
    Q_ENUM(Line)
};

// The controls an action row offers.
class ActionControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ActionControls holds the controls of a row only")

public:
    enum Controls { NoControls, Waiting, ConfirmCalendar, Proposal, Failed, Undo };
    Q_ENUM(Controls)
};

// Follows the assistant store's action state for a model.
class ActionWatch : public AssistantWatch {
    Q_OBJECT
public:
    explicit ActionWatch(QObject* parent = nullptr);
};

class ActionRowModel : public ActionWatch {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString actionId READ actionId WRITE setActionId NOTIFY actionIdChanged)
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(ActionTone::Tone tone READ tone NOTIFY changed)
    Q_PROPERTY(bool struck READ struck NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(ActionLine::Line line READ line NOTIFY changed)
    Q_PROPERTY(QString subline READ subline NOTIFY changed)
    Q_PROPERTY(QString link READ link NOTIFY changed)
    Q_PROPERTY(ActionControls::Controls controls READ controls NOTIFY changed)
    Q_PROPERTY(bool showsCancel READ showsCancel NOTIFY changed)
    Q_PROPERTY(bool buttonsEnabled READ buttonsEnabled NOTIFY changed)
    Q_PROPERTY(bool undoEnabled READ undoEnabled NOTIFY changed)
    Q_PROPERTY(QString acceptLabel READ acceptLabel NOTIFY changed)
    // False while where it goes cannot be told: no accept is offered.
    Q_PROPERTY(bool acceptOffered READ acceptOffered NOTIFY changed)
    Q_PROPERTY(bool showsPicker READ showsPicker NOTIFY changed)
    Q_PROPERTY(bool showsSlackDraft READ showsSlackDraft NOTIFY changed)
    // "Connect Slack" while it cannot go anywhere for want of Slack, else empty.
    Q_PROPERTY(QString connectLabel READ connectLabel NOTIFY changed)
    // Milliseconds the running stale timer waits in all; 0 when none runs.
    Q_PROPERTY(int staleDelay READ staleDelay NOTIFY staleChanged)

public:
    explicit ActionRowModel(QObject* parent = nullptr);

    QString actionId() const { return m_id; }
    void setActionId(const QString& id);
    bool known() const { return m_action.has_value(); }
    QString status() const;
    QString kind() const;
    QString summary() const { return m_action ? m_action->summary : QString(); }
    QString symbol() const { return m_look.symbol; }
    QString icon() const { return ActionRowRules::iconFor(m_look.symbol); }
    ActionTone::Tone tone() const;
    bool struck() const { return m_look.struck; }
    bool isLive() const { return m_action && m_action->isLive(); }
    ActionLine::Line line() const;
    QString subline() const { return m_look.subline; }
    QString link() const { return m_look.link.toString(); }
    ActionControls::Controls controls() const;
    bool showsCancel() const { return m_look.showsCancel; }
    bool buttonsEnabled() const { return m_look.buttonsEnabled; }
    bool undoEnabled() const { return m_look.undoEnabled; }
    QString acceptLabel() const { return m_look.acceptLabel; }
    bool acceptOffered() const { return m_look.acceptOffered; }
    bool showsPicker() const { return m_look.showsPicker; }
    bool showsSlackDraft() const { return m_look.showsSlackDraft; }
    QString connectLabel() const { return m_look.connectLabel; }
    int staleDelay() const { return m_staleDelay; }
    const ActionRowRules::Look& look() const { return m_look; }

    Q_INVOKABLE void skip();
    Q_INVOKABLE void accept();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void undo();
    // Starts connecting the tool the action waits for.
    Q_INVOKABLE void connectTool();
    Q_INVOKABLE static bool openLink(const QString& link);

signals:
    void actionIdChanged();
    void changed();
    void staleChanged();
    // The action turned applied or accepted while the row was on screen.
    void completed();

protected:
    void refresh() override;

private:
    void updateStaleTimer();

    QString m_id;
    std::optional<PlenwickAction> m_action;
    ActionRowRules::Look m_look;
    // The key of what the row shows (AssistantStore::shownKey): its accept and retry carry it.
    QString m_shown;
    QTimer m_stale;
    int m_staleDelay = 0;
    // The stale timer of this waiting: started once, for this id.
    bool m_staleArmed = false;
};

// A batch row's glyph, for QML: `batch.glyph === BatchGlyph.Sparkle`.
class BatchGlyph : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("BatchGlyph holds the glyphs of a batch row only")

public:
    enum Glyph { Sparkle, Undone, Check };
    Q_ENUM(Glyph)
};

// What a batch row shows at its end.
class BatchTrailing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("BatchTrailing holds the ends of a batch row only")

public:
    enum Trailing { NoTrailing, Working, Waiting, Undo };
    Q_ENUM(Trailing)
};

class ActionBatchModel : public ActionWatch {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList ids READ ids WRITE setIds NOTIFY idsChanged)
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY changed)
    // The ids still known, in order: the unfolded rows.
    Q_PROPERTY(QStringList known READ known NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(BatchGlyph::Glyph glyph READ glyph NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    Q_PROPERTY(BatchTrailing::Trailing trailing READ trailing NOTIFY changed)
    Q_PROPERTY(QString undoLabel READ undoLabel NOTIFY changed)
    Q_PROPERTY(QString chevronHelp READ chevronHelp NOTIFY changed)
    // The statuses in order, so the row can animate their changes.
    Q_PROPERTY(QString statuses READ statuses NOTIFY changed)

public:
    explicit ActionBatchModel(QObject* parent = nullptr);

    QStringList ids() const { return m_ids; }
    void setIds(const QStringList& ids);
    bool open() const { return m_open; }
    void setOpen(bool open);
    bool working() const { return m_working; }
    QStringList known() const;
    int total() const { return m_look.total; }
    BatchGlyph::Glyph glyph() const;
    QString title() const { return m_look.title; }
    QString preview() const { return m_look.preview; }
    BatchTrailing::Trailing trailing() const;
    QString undoLabel() const { return m_look.undoLabel; }
    QString chevronHelp() const { return m_look.chevronHelp; }
    QString statuses() const;

    Q_INVOKABLE void toggle() { setOpen(!m_open); }
    Q_INVOKABLE void declineAll();
    Q_INVOKABLE void acceptAll();
    Q_INVOKABLE void undoAll();

signals:
    void idsChanged();
    void changed();
    // A bulk run ended.
    void finished();

protected:
    void refresh() override;

private:
    enum class Run { accept, undo };
    // `shown`: for an accept, the key each action was shown with.
    QCoro::Task<> runAsync(QList<PlenwickAction> actions, Run run, QStringList shown);

    QStringList m_ids;
    QList<PlenwickAction> m_actions;
    // The key each of m_actions is shown with, in its order.
    QStringList m_shown;
    ActionBatchRow::Look m_look;
    bool m_open = false;
    bool m_working = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A part of one reply's actions card: one action, or a batch of them.
struct ReplyActionPart {
    Q_GADGET
    QML_VALUE_TYPE(replyActionPart)
    Q_PROPERTY(bool isBatch MEMBER isBatch CONSTANT)
    Q_PROPERTY(QString actionId MEMBER actionId CONSTANT)
    Q_PROPERTY(QStringList ids MEMBER ids CONSTANT)
    Q_PROPERTY(int index MEMBER index CONSTANT)

public:
    bool isBatch = false;
    // The single action's id.
    QString actionId = {};
    // The batch's action ids.
    QStringList ids = {};
    int index = 0;

    bool operator==(const ReplyActionPart&) const = default;
};

// The parts of one reply's actions card: key "the part's id", item a replyActionPart.
class ReplyActionsModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QStringList actionIDs READ actionIDs WRITE setActionIDs NOTIFY actionIDsChanged)

public:
    explicit ReplyActionsModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QStringList actionIDs() const { return m_ids; }
    void setActionIDs(const QStringList& ids);

signals:
    void storeChanged();
    void actionIDsChanged();

private:
    void refresh();

    QPointer<AppStore> m_store;
    QMetaObject::Connection m_connection;
    QStringList m_ids;
};
