#pragma once

// The side column's rules to QML. `SideColumn` (a singleton) gives the list's
// groups, the section label, the done list's rows, the live pill, the ghosts'
// record of departures and the glimmer's band. `NeedsYouCardModel` is one
// needs-you card: its entry by id among the store's needs-you entries, what it
// shows, its buttons and menu, and what each of them does, with the accept and
// celebrate flow; it reports how the card leaves through `willExit`.

#include "SideColumnRules.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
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

class SideColumn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SideColumn(QObject* parent = nullptr) : QObject(parent) {}

    // { label, dot, subtitle } for the store's state.
    Q_INVOKABLE QVariantMap livePill(AppStore* store) const;
    // Tabs as ShellState.PanelTab values.
    Q_INVOKABLE QString composerContext(int tab, bool noEntries) const;
    Q_INVOKABLE bool forward(int from, int to) const;
    // The tab contents' transition, as the kit's transition loader takes it.
    Q_INVOKABLE QVariantMap tabTransition(bool forward, bool reduceMotion) const;

    // [{ key, ids: [entry id…], header, hint, more, tip, peekTitle, peekSource, source }].
    Q_INVOKABLE QVariantList groups(AppStore* store) const;
    Q_INVOKABLE QString sectionLabel(AppStore* store, const QDateTime& now) const;
    // { y, delay } of card k of an open group.
    Q_INVOKABLE QVariantMap fanIn(int k) const;
    Q_INVOKABLE double headerDelay(int n) const { return side::headerDelay(n); }

    // [{ id, kind: "action" | "batch" | "handled", action, batch, item, icon, tint, title, meta,
    //    struck, word, wordHelp, busy, url, liveSlack }].
    Q_INVOKABLE QVariantList doneRows(AppStore* store) const;
    Q_INVOKABLE QString showMoreLabel(int rows, bool showingAll) const { return side::showMoreLabel(rows, showingAll); }
    Q_INVOKABLE QString doneSubtitle(int count) const { return side::doneSubtitle(count); }
    Q_INVOKABLE QString handledPlaceholder(AppStore* store) const;

    // A ghost left the calendar; a card starting near where it stood lands with a burst.
    Q_INVOKABLE void ghostLeft(const QVariant& action) const;
    Q_INVOKABLE bool solidified(const QDateTime& start) const;
    // The action is still among the store's open proposals.
    Q_INVOKABLE bool stillProposed(AppStore* store, const QString& id) const;
    // { width, x, visible } of the glimmer's band `t` seconds into its sweeps.
    Q_INVOKABLE QVariantMap sheenBand(double t, double width) const;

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
    // [{ icon, text, tone: "ink2" | "danger" | "washed", anotherTime, actionId }].
    Q_PROPERTY(QVariantList contextLines READ contextLines NOTIFY changed)
    // [{ label, style: "ink" | "ghost" | "text", enabled }].
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    // [{ label, divider }].
    Q_PROPERTY(QVariantList menu READ menu NOTIFY changed)
    Q_PROPERTY(bool isSlackDraft READ isSlackDraft NOTIFY changed)
    Q_PROPERTY(QString slackText READ slackText NOTIFY changed)
    // The proposal's action as its wire object, or undefined.
    Q_PROPERTY(QVariant action READ action NOTIFY changed)
    // The work hold behind an item as its wire object, when it offers a calendar pick.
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
    // "summary" or "full": asks the store for the read.
    Q_INVOKABLE void loadRead(const QString& read);
    Q_INVOKABLE void suggestAnotherTime(const QString& actionId);

signals:
    void storeChanged();
    void shellChanged();
    void entryKeyChanged();
    void reduceMotionChanged();
    void changed();
    void editingChanged();
    void flowChanged();
    // "accepted", "skipped" or "ignored": how the card is about to leave.
    void willExit(const QString& exit);
    // The reply's editor closed; the view drops its focus.
    void draftCommitted();

private:
    AssistantStore* assistant() const;
    side::CardLookups lookups() const;
    void update();
    void run(const side::CardAction& action);
    void acceptProposal(const PlenwickAction& action, std::optional<PlenwickTriageItem::Choice> settle);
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
    bool m_editingDraft = false;
    side::AcceptFlow m_flow;
    std::function<void()> m_work;
    QElapsedTimer m_celebrating;
    QTimer m_timer;
    QList<QMetaObject::Connection> m_connections;
};
