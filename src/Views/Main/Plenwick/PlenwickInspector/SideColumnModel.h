#pragma once

// The side column's rules to QML. `SideColumn` (a singleton) gives the list's
// groups, the section label, the done list's rows, the live pill, the ghosts'
// record of departures and the glimmer's band. `NeedsYouCardModel` is one
// needs-you card: its entry by id among the store's needs-you entries, what it
// shows, its buttons and menu, and what each of them does, with the accept and
// celebrate flow; it reports how the card leaves through `willExit`.

#include "LiveDot.h"
#include "SideColumnRules.h"
#include "Views/Kit/KitControls.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
class AssistantStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

// How a needs-you card's context line is drawn.
class ContextTone : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ContextTone holds the tones of a context line only")

public:
    enum Tone { Plain, Danger, Washed };
    Q_ENUM(Tone)
};

// How a needs-you card leaves its list: `exit === CardExit.Accepted`.
class CardExit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CardExit holds the ways a card leaves only")

public:
    enum Exit { Accepted, Skipped, Ignored };
    Q_ENUM(Exit)
};

// The kinds of a done-list row, and the tint of its icon.
class DoneRowKind : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DoneRowKind holds the kinds of a done row only")

public:
    enum Kind { Action, Batch, Handled };
    Q_ENUM(Kind)
};

class DoneTint : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DoneTint holds the tints of a done row only")

public:
    enum Tint { Ink2, Ink3, Danger };
    Q_ENUM(Tint)
};

// What a done row's word does.
class DoneWord : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DoneWord holds what a done row's word does only")

public:
    enum Does { NoWord, Undo, Retry, Show };
    Q_ENUM(Does)
};

struct SideLivePill {
    Q_GADGET
    QML_VALUE_TYPE(sideLivePill)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(LiveDot::Dot dot MEMBER dot CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)

public:
    QString label;
    LiveDot::Dot dot = LiveDot::Quiet;
    QString subtitle;

    bool operator==(const SideLivePill&) const = default;
};

// A group of the needs-you list: its cards' entry ids and its stack's texts.
struct NeedsYouGroup {
    Q_GADGET
    QML_VALUE_TYPE(needsYouGroup)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QStringList ids MEMBER ids CONSTANT)
    Q_PROPERTY(QString header MEMBER header CONSTANT)
    Q_PROPERTY(QString hint MEMBER hint CONSTANT)
    Q_PROPERTY(int more MEMBER more CONSTANT)
    Q_PROPERTY(QString tip MEMBER tip CONSTANT)
    Q_PROPERTY(QString count MEMBER count CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(QString peekTitle MEMBER peekTitle CONSTANT)

public:
    QString key;
    QStringList ids;
    QString header;
    QString hint;
    int more = 0;
    QString tip;
    QString count;
    // The first item's source, empty for a proposal.
    QString source;
    // The second card's title, for the closed stack's peek.
    QString peekTitle;

    bool operator==(const NeedsYouGroup&) const = default;
};

// Where card k of an opening group starts, and how many seconds late.
struct SideFanIn {
    Q_GADGET
    QML_VALUE_TYPE(sideFanIn)
    Q_PROPERTY(double y MEMBER y CONSTANT)
    Q_PROPERTY(double delay MEMBER delay CONSTANT)

public:
    double y = 0;
    double delay = 0;

    bool operator==(const SideFanIn&) const = default;
};

// The actions folded into a batch row of the done list.
struct DoneBatch {
    Q_GADGET
    QML_VALUE_TYPE(doneBatch)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QStringList ids MEMBER ids CONSTANT)

public:
    // The actions' kind as the wire names it.
    QString kind;
    QStringList ids;

    bool operator==(const DoneBatch&) const = default;
};

// A row of the done list; a batch row fills only id, kind and batch.
struct DoneRowLine {
    Q_GADGET
    QML_VALUE_TYPE(doneRowLine)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(DoneRowKind::Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(DoneBatch batch MEMBER batch CONSTANT)
    Q_PROPERTY(PlenwickAction action MEMBER action CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(DoneTint::Tint tint MEMBER tint CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString meta MEMBER meta CONSTANT)
    Q_PROPERTY(bool struck MEMBER struck CONSTANT)
    Q_PROPERTY(QString word MEMBER word CONSTANT)
    Q_PROPERTY(DoneWord::Does wordDoes MEMBER wordDoes CONSTANT)
    Q_PROPERTY(QString wordHelp MEMBER wordHelp CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(bool liveSlack MEMBER liveSlack CONSTANT)

public:
    QString id;
    DoneRowKind::Kind kind = DoneRowKind::Action;
    DoneBatch batch;
    // The action of an action row.
    PlenwickAction action;
    QString icon;
    DoneTint::Tint tint = DoneTint::Ink2;
    QString title;
    QString meta;
    bool struck = false;
    // "Undo", "Retry", "Show" or empty, and what it does.
    QString word;
    DoneWord::Does wordDoes = DoneWord::NoWord;
    QString wordHelp;
    bool busy = false;
    QString url;
    bool liveSlack = false;

    bool operator==(const DoneRowLine&) const = default;
};

// The glimmer's band: its width, its leading edge and whether it shows.
struct SideSheenBand {
    Q_GADGET
    QML_VALUE_TYPE(sideSheenBand)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)
    Q_PROPERTY(bool visible MEMBER visible CONSTANT)

public:
    double width = 0;
    double x = 0;
    bool visible = true;

    bool operator==(const SideSheenBand&) const = default;
};

// A context line of a needs-you card.
struct CardContextLine {
    Q_GADGET
    QML_VALUE_TYPE(cardContextLine)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(ContextTone::Tone tone MEMBER tone CONSTANT)
    Q_PROPERTY(bool anotherTime MEMBER anotherTime CONSTANT)
    Q_PROPERTY(QString actionId MEMBER actionId CONSTANT)

public:
    QString icon;
    QString text;
    ContextTone::Tone tone = ContextTone::Plain;
    bool anotherTime = false;
    // The action "Another time" asks about.
    QString actionId;

    bool operator==(const CardContextLine&) const = default;
};

// A button of a needs-you card; `style` is the pill's kind ("ink", "ghost" or "text").
struct CardButtonFace {
    Q_GADGET
    QML_VALUE_TYPE(cardButtonFace)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString style MEMBER style CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)

public:
    QString label;
    QString style;
    bool enabled = false;

    bool operator==(const CardButtonFace&) const = default;
};

// An entry of a needs-you card's menu.
struct CardMenuEntry {
    Q_GADGET
    QML_VALUE_TYPE(cardMenuEntry)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool divider MEMBER divider CONSTANT)

public:
    QString label;
    bool divider = false;

    bool operator==(const CardMenuEntry&) const = default;
};

class SideColumn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SideColumn(QObject* parent = nullptr) : QObject(parent) {}

    // The pill for the store's state.
    Q_INVOKABLE SideLivePill livePill(AppStore* store) const;
    // Tabs as ShellState.PanelTab values.
    Q_INVOKABLE QString composerContext(int tab, bool noEntries) const;
    Q_INVOKABLE bool forward(int from, int to) const;
    // The tab contents' transition, as the kit's transition loader takes it.
    Q_INVOKABLE KitTransition tabTransition(bool forward, bool reduceMotion) const;

    // needsYouGroup each.
    Q_INVOKABLE QVariantList groups(AppStore* store) const;
    Q_INVOKABLE QString sectionLabel(AppStore* store, const QDateTime& now) const;
    // Of card k of an open group.
    Q_INVOKABLE SideFanIn fanIn(int k) const;
    Q_INVOKABLE double headerDelay(int n) const { return side::headerDelay(n); }

    // doneRowLine each.
    Q_INVOKABLE QVariantList doneRows(AppStore* store) const;
    Q_INVOKABLE QString showMoreLabel(int rows, bool showingAll) const { return side::showMoreLabel(rows, showingAll); }
    Q_INVOKABLE QString doneSubtitle(int count) const { return side::doneSubtitle(count); }
    Q_INVOKABLE QString handledPlaceholder(AppStore* store) const;

    // A ghost left the calendar; a card starting near where it stood lands with a burst.
    Q_INVOKABLE void ghostLeft(const PlenwickAction& action) const;
    Q_INVOKABLE bool solidified(const QDateTime& start) const;
    // The action is still among the store's open proposals.
    Q_INVOKABLE bool stillProposed(AppStore* store, const QString& id) const;
    // The glimmer's band `t` seconds into its sweeps.
    Q_INVOKABLE SideSheenBand sheenBand(double t, double width) const;

    // Selects the integrations page of the settings, writing nothing when it is selected.
    Q_INVOKABLE void showIntegrationSettings(AppStore* store) const;
    // Opens web links only; anything else is refused.
    Q_INVOKABLE bool openLink(const QString& url) const;
};

class NeedsYouCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(ShellState* shell MEMBER m_shell NOTIFY shellChanged)
    // The entry's id in the needs-you list ("t-…" or "p-…").
    Q_PROPERTY(QString entryKey READ entryKey WRITE setEntryKey NOTIFY entryKeyChanged)
    Q_PROPERTY(bool reduceMotion MEMBER m_reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool isTriage READ isTriage NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    Q_PROPERTY(QString itemId READ itemId NOTIFY changed)
    Q_PROPERTY(QString cardID READ cardID NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString metaIcon READ metaIcon NOTIFY changed)
    Q_PROPERTY(QString tileHelp READ tileHelp NOTIFY changed)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY changed)
    Q_PROPERTY(QString when READ when NOTIFY changed)
    // cardContextLine each.
    Q_PROPERTY(QVariantList contextLines READ contextLines NOTIFY changed)
    // cardButtonFace each.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    // cardMenuEntry each.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
    Q_PROPERTY(bool isSlackDraft READ isSlackDraft NOTIFY changed)
    Q_PROPERTY(QString slackText READ slackText NOTIFY changed)
    // The proposal's action (plenwickAction), or undefined.
    Q_PROPERTY(QVariant action READ action NOTIFY changed)
    // The work hold behind an item (plenwickAction), when it offers a calendar pick.
    Q_PROPERTY(QVariant pickAction READ pickAction NOTIFY changed)
    Q_PROPERTY(bool hasUrl READ hasUrl NOTIFY changed)
    Q_PROPERTY(bool editingDraft READ editingDraft NOTIFY editingChanged)
    Q_PROPERTY(bool accepting READ accepting NOTIFY flowChanged)
    Q_PROPERTY(bool stillWorking READ stillWorking NOTIFY flowChanged)
    Q_PROPERTY(double check READ check NOTIFY flowChanged)

public:
    explicit NeedsYouCardModel(QObject* parent = nullptr);
    ~NeedsYouCardModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    const QString& entryKey() const { return m_key; }
    void setEntryKey(const QString& key);

    bool valid() const { return m_entry.has_value(); }
    bool isTriage() const { return m_entry && m_entry->item(); }
    QString source() const;
    QString itemId() const;
    QString cardID() const;
    QString title() const;
    QString metaIcon() const;
    QString tileHelp() const;
    QString metaLine() const;
    QString when() const;
    QVariantList contextLines() const;
    QVariantList buttons() const;
    QVariantList menu() const;
    bool isSlackDraft() const;
    QString slackText() const;
    QVariant action() const;
    QVariant pickAction() const;
    bool hasUrl() const { return m_entry && m_entry->item() && m_entry->item()->url; }
    bool editingDraft() const { return m_editingDraft; }
    bool accepting() const { return m_flow.accepting(); }
    bool stillWorking() const { return m_flow.stillWorking(); }
    double check() const { return m_flow.check(); }

    // The button row's and the menu's controls by position.
    Q_INVOKABLE void press(int index);
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void skip();
    Q_INVOKABLE void ignore();
    // The pointer entered (true) or left the card, or the card went away (false).
    Q_INVOKABLE void hover(bool inside);
    Q_INVOKABLE void released();
    // Starts editing a reply's draft: its current text.
    Q_INVOKABLE QString beginDraft();
    Q_INVOKABLE void commitDraft(const QString& text);
    Q_INVOKABLE void openItem();
    // A CardReads value: asks the store for the read.
    Q_INVOKABLE void loadRead(int read);
    Q_INVOKABLE void suggestAnotherTime(const QString& actionId);

signals:
    void storeChanged();
    void shellChanged();
    void entryKeyChanged();
    void reduceMotionChanged();
    void changed();
    void editingChanged();
    void flowChanged();
    // How the card is about to leave.
    void willExit(CardExit::Exit exit);
    // The reply's editor closed; the view drops its focus.
    void draftCommitted();

private:
    AssistantStore* assistant() const;
    side::CardLookups lookups() const;
    void update();
    void run(const side::CardAction& action);
    void acceptProposal(const PlenwickAction& action, std::optional<PlenwickTriageItem::Choice> settle);
    // Keeps the key of each action the card shows as it is drawn anew (on `changed`).
    void noteShown();
    void celebrate(std::function<void()> work);
    void tick();
    void chooseOnItem(const PlenwickTriageItem::Choice& choice);
    // The work that settles the card's item: its choice, or a dismiss without one.
    std::function<void()> settling(std::optional<PlenwickTriageItem::Choice> choice);

    QPointer<AppStore> m_store;
    QPointer<ShellState> m_shell;
    QString m_key;
    bool m_reduceMotion = false;
    std::optional<PlenwickNeedsEntry> m_entry;
    // Action id to the key of the copy the card last drew: an accept on it carries that.
    QHash<QString, QString> m_shown;
    bool m_editingDraft = false;
    side::AcceptFlow m_flow;
    std::function<void()> m_work;
    QElapsedTimer m_celebrating;
    QTimer m_timer;
    QList<QMetaObject::Connection> m_connections;
};
