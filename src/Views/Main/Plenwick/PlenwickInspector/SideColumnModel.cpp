/*
 * Turns the `side` rules and the assistant store's state into values QML can draw, and carries a
 * card's presses back to the store. The singleton keeps no state of its own and works from the
 * store passed to each call. A card model holds a copy of one entry, looks it up again by key when
 * the store reports a change, and emits `changed` so that QML reads the derived properties anew.
 * Buttons and menu entries are rebuilt on each read and pressed by position, so drawing and
 * pressing must build them from the same inputs. Accepting either waits for the store's answer or
 * runs its work during a timed celebration, with `m_flow` tracking the phase.
 */
#include "SideColumnModel.h"

#include "Models/PlenwickTriageSource.h"
#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Logging.h"
#include "Support/SafeLinks.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Kit/KitControls.h"
#include "Views/Main/Plenwick/PlenwickCardReads/PlenwickCardReadModel.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Main/Shell/StoreShellAssistant.h"

using namespace Qt::StringLiterals;

namespace {

QTimeZone zone() { return Calendar::current().timeZone(); }

// The store's clock wins while it is valid; the system clock stands in without a store or while
// the store's time is invalid.
QDateTime nowOf(const AppStore* store) {
    return store && store->now().isValid() ? store->now() : QDateTime::currentDateTime();
}

// Looks the action up by id, so the caller gets the store's current copy rather than one held by
// an entry.
QVariant actionOf(const AssistantStore* assistant, const QString& id) {
    return assistant ? qmlvalue::optional(assistant->action(id)) : QVariant();
}

ContextTone::Tone toneOf(side::ContextLine::Tone tone) {
    switch (tone) {
    case side::ContextLine::Tone::danger: return ContextTone::Danger;
    case side::ContextLine::Tone::washed: return ContextTone::Washed;
    // The plain tone leaves the switch instead of sitting in a default, which lets the compiler
    // warn when a new tone is not handled here.
    case side::ContextLine::Tone::ink2: break;
    }
    return ContextTone::Plain;
}

// An unknown name falls back to Quiet, so a dot added to the rules needs a line here before it
// shows.
LiveDot::Dot dotOf(const QString& dot) {
    if (dot == u"accent"_s) return LiveDot::Accent;
    if (dot == u"sage"_s) return LiveDot::Sage;
    if (dot == u"sand"_s) return LiveDot::Sand;
    return LiveDot::Quiet;
}

// Matches the exact text of the word, so rewording "Undo" or "Retry" in the rules without changing
// this list turns the row's action into NoWord.
DoneWord::Does wordOf(const QString& word) {
    if (word == u"Undo"_s) return DoneWord::Undo;
    if (word == u"Retry"_s) return DoneWord::Retry;
    if (word == u"Show"_s) return DoneWord::Show;
    return DoneWord::NoWord;
}

QString styleName(side::CardButton::Style style) {
    switch (style) {
    case side::CardButton::Style::ghost: return u"ghost"_s;
    case side::CardButton::Style::text: return u"text"_s;
    case side::CardButton::Style::ink: break;
    }
    return u"ink"_s;
}

}  // namespace

// ---- SideColumn --------------------------------------------------------------------------------

SideLivePill SideColumn::livePill(AppStore* store) const {
    if (!store || !store->assistantPart()) return {};
    const AssistantStore* a = store->assistantPart();
    const side::LivePill pill =
        side::livePill(a->availabilityName(), a->chat()->isSending(), !store->slackConnections().isEmpty(),
                       !store->linearConnections().isEmpty(), !store->githubConnections().isEmpty());
    // Filled by position in the order label, dot, subtitle. The first and last are both strings,
    // so swapping them would still compile.
    return {pill.label, dotOf(pill.dot), pill.subtitle};
}

QString SideColumn::composerContext(int tab, bool noEntries) const {
    // An out-of-range tab is pulled to the nearest end before the cast: -1 becomes 0 and 7 becomes
    // 3.
    return side::composerContext(side::PanelTab(std::clamp(tab, 0, 3)), noEntries);
}

bool SideColumn::forward(int from, int to) const { return side::forward(side::PanelTab(from), side::PanelTab(to)); }

KitTransition SideColumn::tabTransition(bool forward, bool reduceMotion) const {
    return AnyTransitionTokens::toValue(side::tabSlide(forward, reduceMotion));
}

QVariantList SideColumn::groups(AppStore* store) const {
    QVariantList out;
    if (!store || !store->assistantPart()) return out;
    for (const side::CardGroup& g : side::groups(store->assistantPart()->entries()->needsYouEntries())) {
        QStringList ids;
        for (const PlenwickNeedsEntry& e : g.entries) ids << e.id();
        // The front card is not counted in the stack behind it: three entries give a hint for 3,
        // `more` 2 and the second entry's title as the peek, while a single entry gives `more` 0
        // and neither hint nor peek title.
        const int n = int(g.entries.size());
        NeedsYouGroup group;
        group.key = g.key;
        group.ids = ids;
        group.header = side::stackHeader(g);
        group.hint = n > 1 ? side::stackHint(n) : QString();
        group.more = n - 1;
        group.tip = side::peekTip(n - 1);
        group.count = side::peekCount(n - 1);
        // Needs a group with at least one entry, since first() must not be called on an empty
        // list.
        const PlenwickTriageItem* first = g.entries.first().item();
        group.source = first ? rawValue(first->source) : QString();
        if (n > 1) {
            const PlenwickNeedsEntry& second = g.entries[1];
            // An entry carries either a triage item or a proposed action, so without an item the
            // action's summary serves as the title.
            group.peekTitle = second.item() ? second.item()->title : second.action()->summary;
        }
        out << QVariant::fromValue(group);
    }
    return out;
}

QString SideColumn::sectionLabel(AppStore* store, const QDateTime& now) const {
    if (!store || !store->assistantPart()) return {};
    return side::sectionLabel(store->assistantPart()->entries()->needsYouEntries(), now, zone(), Fmt::locale());
}

SideFanIn SideColumn::fanIn(int k) const {
    const side::FanIn f = side::fanIn(k);
    return {f.y, f.delay};
}

QVariantList SideColumn::doneRows(AppStore* store) const {
    QVariantList out;
    if (!store || !store->assistantPart()) return out;
    const AssistantStore* a = store->assistantPart();
    const QDateTime now = nowOf(store);
    for (const side::DoneRow& row : side::doneRows(a->entries()->doneActions(), a->handled())) {
        DoneRowLine m;
        m.id = row.id;
        if (row.kind == side::DoneRow::Kind::handled) {
            const PlenwickTriageItem& item = *row.item;
            m.kind = DoneRowKind::Handled;
            m.icon = side::handledSourceIcon(item.source);
            m.tint = DoneTint::Ink2;
            m.title = item.title;
            m.meta = side::handledMeta(item, zone(), Fmt::locale());
            m.struck = false;
            // The word depends on the link: an item without a url gets no word, and wordOf() below
            // then gives NoWord.
            m.word = item.url ? u"Show"_s : QString();
            m.wordHelp = side::showHelp(item.source);
            m.url = item.url ? item.url->toString() : QString();
        } else if (row.kind == side::DoneRow::Kind::batch) {
            QStringList ids;
            for (const PlenwickAction& x : row.actions) ids << x.id;
            m.kind = DoneRowKind::Batch;
            // The batch is named after its first action, which holds only while the rules fold
            // actions of one kind together.
            m.batch = {PlenwickAction::wireText(row.actions.first().kind), ids};
        } else {
            const PlenwickAction& x = row.actions.first();
            m.kind = DoneRowKind::Action;
            m.action = x;
            m.icon = side::doneIcon(x);
            // Failed actions are tinted Danger and undone ones Ink3, which are also struck through
            // below; any other status keeps Ink2.
            m.tint = x.status == PlenwickAction::Status::failed   ? DoneTint::Danger
                     : x.status == PlenwickAction::Status::undone ? DoneTint::Ink3
                                                                  : DoneTint::Ink2;
            m.title = x.summary;
            m.meta = side::doneMeta(x, zone(), Fmt::locale());
            m.struck = x.status == PlenwickAction::Status::undone;
            m.word = side::doneWord(x, a->hasLocalInverse(x), a->failedHere().contains(x.id), now);
            // The word decides which set is consulted: a row offering Undo is busy while its undo
            // runs, any other row while its action is being performed. The word must therefore be
            // set first.
            m.busy = m.word == u"Undo"_s ? a->undoing().contains(x.id) : a->performing().contains(x.id);
            m.liveSlack = x.kind == PlenwickAction::Kind::replySlack && x.isLive();
        }
        // Shared by the three kinds. A batch row never sets a word, so it ends up with NoWord.
        m.wordDoes = wordOf(m.word);
        out << QVariant::fromValue(m);
    }
    return out;
}

QString SideColumn::handledPlaceholder(AppStore* store) const {
    if (!store || !store->assistantPart()) return {};
    const AssistantStore* a = store->assistantPart();
    return side::handledPlaceholder(a->handledLoadFailed(), a->handledLoaded(), a->triage().handledCount);
}

void SideColumn::ghostLeft(const PlenwickAction& action) const {
    // Departures are stamped with the system clock and solidified() asks with the same clock.
    // Using the store's time in just one of the two would skew the comparison.
    side::Arrivals::shared().ghostLeft(action, QDateTime::currentDateTime());
}

bool SideColumn::solidified(const QDateTime& start) const {
    return side::Arrivals::shared().solidified(start, QDateTime::currentDateTime());
}

bool SideColumn::stillProposed(AppStore* store, const QString& id) const {
    if (!store || !store->assistantPart()) return false;
    const std::optional<PlenwickAction> a = store->assistantPart()->action(id);
    // An action that is still known but already accepted, undone or failed counts as no longer
    // proposed, just like one the store has dropped.
    return a && a->status == PlenwickAction::Status::proposed;
}

SideSheenBand SideColumn::sheenBand(double t, double width) const {
    const side::SheenBand b = side::sheenBand(t, width);
    // Width comes before x, as in the struct. Both are doubles, so a swap would go unnoticed by
    // the compiler.
    return {b.width, b.x, b.visible};
}

void SideColumn::showIntegrationSettings(AppStore* store) const {
    if (store && store->settingsSection() != SettingsSection::integrations)
        store->setSettingsSection(SettingsSection::integrations);
}

bool SideColumn::openLink(const QString& url) const { return SafeLinks::openExternalLink(QUrl(url)); }

// ---- NeedsYouCardModel -------------------------------------------------------------------------

NeedsYouCardModel::NeedsYouCardModel(QObject* parent) : QObject(parent) {
    // Before the bindings that draw the card, each time it is drawn anew.
    connect(this, &NeedsYouCardModel::changed, this, &NeedsYouCardModel::noteShown);
    // The interval only sets how often the celebration is checked. Its progress is measured by
    // `m_celebrating`, so a late tick does not stretch it.
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &NeedsYouCardModel::tick);
}

NeedsYouCardModel::~NeedsYouCardModel() = default;

void NeedsYouCardModel::setStore(AppStore* store) {
    if (m_store == store) return;
    // Disconnecting by handle removes just the links to the previous store; the constructor's own
    // link from `changed` to noteShown() stays in place.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (AssistantStore* a = assistant()) {
        // The first two links look the entry up again because the held copy may be out of date.
        // The last two leave the entry alone and only redraw.
        m_connections << connect(a->entries(), &AssistantEntries::needsYouChanged, this, &NeedsYouCardModel::update)
                      << connect(a, &AssistantStore::revisionChanged, this, &NeedsYouCardModel::update)
                      // The calendar pick and the accept-and-block label follow the
                      // calendars that can take a block and the one picked.
                      << connect(a, &AssistantStore::optionsChanged, this, &NeedsYouCardModel::changed)
                      << connect(store, &AppStore::calendarsChanged, this, &NeedsYouCardModel::changed);
    }
    emit storeChanged();
    update();
}

void NeedsYouCardModel::setEntryKey(const QString& key) {
    if (m_key == key) return;
    m_key = key;
    emit entryKeyChanged();
    update();
}

AssistantStore* NeedsYouCardModel::assistant() const { return m_store ? m_store->assistantPart() : nullptr; }

// The callbacks hold a guarded pointer and answer empty once the assistant is gone. `now` is fixed
// when the set is built, so build a fresh set for each use rather than keeping one.
side::CardLookups NeedsYouCardModel::lookups() const {
    side::CardLookups l;
    const QPointer<AssistantStore> a = assistant();
    l.action = [a](const QString& id) { return a ? a->action(id) : std::nullopt; };
    l.blockLabel = [a](const PlenwickAction& x) { return a ? a->edits()->blockLabel(x) : QString(); };
    l.slackSendAt = [a](const PlenwickAction& x) { return a ? a->edits()->slackSendAt(x) : std::nullopt; };
    l.slackText = [a](const PlenwickAction& x) { return a ? a->edits()->slackText(x) : QString(); };
    l.target = [a](const PlenwickAction& x) { return a ? a->target(x) : assistant::Target{}; };
    l.askedAgain = [a](const QString& id) { return a && a->askedAgain().contains(id); };
    l.now = nowOf(m_store);
    return l;
}

// Records, per action id, the key of the copy being drawn. acceptProposal() sends that key along,
// so the accept refers to what the card showed and not to what the action has become since. Linked
// actions the store cannot find get no key.
void NeedsYouCardModel::noteShown() {
    m_shown.clear();
    const AssistantStore* a = assistant();
    if (!a || !m_entry) return;
    if (const PlenwickAction* action = m_entry->action()) m_shown.insert(action->id, a->shownKey(*action));
    if (const PlenwickTriageItem* item = m_entry->item())
        for (const PlenwickTriageItem::Choice& c : item->choices)
            if (c.actionId)
                if (const std::optional<PlenwickAction> linked = a->action(*c.actionId))
                    m_shown.insert(linked->id, a->shownKey(*linked));
}

void NeedsYouCardModel::update() {
    std::optional<PlenwickNeedsEntry> found;
    if (AssistantStore* a = assistant())
        for (const PlenwickNeedsEntry& e : a->entries()->needsYouEntries())
            if (e.id() == m_key) {
                found = e;
                break;
            }
    // A card that leaves keeps its last entry while its removal plays.
    if (found) m_entry = found;
    // Emitted even when the entry is unchanged or not found, since buttons and context lines also
    // depend on linked actions, running work and draft edits outside the entry.
    emit changed();
}

QString NeedsYouCardModel::source() const { return isTriage() ? rawValue(m_entry->item()->source) : QString(); }
QString NeedsYouCardModel::itemId() const { return isTriage() ? m_entry->item()->id : QString(); }
QString NeedsYouCardModel::cardID() const { return m_entry ? side::cardID(*m_entry) : QString(); }
QString NeedsYouCardModel::title() const { return m_entry ? side::headTitle(*m_entry) : QString(); }
QString NeedsYouCardModel::metaIcon() const { return m_entry ? side::metaIcon(*m_entry) : QString(); }
QString NeedsYouCardModel::tileHelp() const { return m_entry ? side::tileHelp(*m_entry) : QString(); }
QString NeedsYouCardModel::metaLine() const { return m_entry ? side::metaLine(*m_entry) : QString(); }

QString NeedsYouCardModel::when() const {
    if (!m_entry) return {};
    return side::when(*m_entry, nowOf(m_store), zone(), Fmt::locale()).value_or(QString());
}

QVariantList NeedsYouCardModel::contextLines() const {
    QVariantList out;
    if (!m_entry) return out;
    const side::CardLookups l = lookups();
    // One linked action serves the whole card, so each line carries the same id, or an empty one
    // when nothing is linked.
    const std::optional<PlenwickAction> linked = side::linkedAction(*m_entry, l);
    for (const side::ContextLine& line : side::contextLines(*m_entry, accepting(), l, zone(), Fmt::locale()))
        out << QVariant::fromValue(CardContextLine{line.icon, line.text, toneOf(line.tone), line.anotherTime,
                                                   linked ? linked->id : QString()});
    return out;
}

QVariantList NeedsYouCardModel::buttons() const {
    QVariantList out;
    if (!m_entry) return out;
    const AssistantStore* a = assistant();
    // The performed id links the card to the store's running work, so a button can be held back
    // even if that work was not started from this card.
    const std::optional<QString> performed = side::performedID(*m_entry);
    const bool inFlight = a && performed && a->performing().contains(*performed);
    for (const side::CardButton& b : side::buttons(*m_entry, m_editingDraft, lookups())) {
        // Each flag blocks only in its own situation: a button with just waitsForTurn is disabled
        // while the chat is sending but stays enabled during an accept. A button with none of the
        // flags is always enabled.
        const bool enabled = !(b.waitsForAccept && accepting()) && !(b.waitsForPerform && inFlight) &&
                             !(b.waitsForTurn && a && a->chat()->isSending());
        out << QVariant::fromValue(CardButtonFace{b.label, styleName(b.style), enabled});
    }
    return out;
}

QVariantList NeedsYouCardModel::menu() const {
    QVariantList out;
    if (!m_entry) return out;
    for (const side::MenuItem& m : side::menuItems(*m_entry))
        out << QVariant::fromValue(CardMenuEntry{m.label, m.does == side::MenuItem::Does::divider});
    return out;
}

bool NeedsYouCardModel::isSlackDraft() const { return m_entry && side::isSlackDraft(*m_entry, lookups()); }

QString NeedsYouCardModel::slackText() const {
    const AssistantStore* a = assistant();
    return a && m_entry && m_entry->action() ? a->edits()->slackText(*m_entry->action()) : QString();
}

QVariant NeedsYouCardModel::action() const {
    // Read from the store by id, so the value is undefined once the store no longer knows the
    // action, even though the card keeps its last entry.
    return m_entry && m_entry->action() ? actionOf(assistant(), m_entry->action()->id) : QVariant();
}

QVariant NeedsYouCardModel::pickAction() const {
    // The pick is withdrawn during an accept, when changing the calendar would come too late for
    // the action already sent.
    if (!m_entry || accepting()) return {};
    const AssistantStore* a = assistant();
    const std::optional<PlenwickAction> work = side::workAction(*m_entry, lookups());
    if (!a || !work || !a->edits()->offersBlockCalendarPick(*work)) return {};
    return actionOf(a, work->id);
}

void NeedsYouCardModel::press(int index) {
    if (!m_entry) return;
    // Built with the same arguments as in buttons(), so positions match the drawn row. The local
    // list also keeps the pressed button and its action alive while run() sends signals that may
    // replace `m_entry`.
    const QList<side::CardButton> all = side::buttons(*m_entry, m_editingDraft, lookups());
    if (index < 0 || index >= all.size()) return;
    // The enabled state is worked out again at press time, because a turn or an accept may have
    // begun since the row was drawn.
    const QVariantList states = buttons();
    if (!states.value(index).value<CardButtonFace>().enabled) return;
    const side::CardButton& b = all[index];
    switch (b.does) {
    case side::CardButton::Does::run: run(*b.action); break;
    case side::CardButton::Does::skip: skip(); break;
    case side::CardButton::Does::editDraft:
        // The first press opens the editor. The second only emits the signal; editing ends when
        // commitDraft() is called with the text.
        if (m_editingDraft) {
            emit draftCommitted();
        } else {
            m_editingDraft = true;
            emit editingChanged();
            // The button list depends on `m_editingDraft` but notifies through `changed`, so
            // editingChanged alone would leave the old buttons standing.
            emit changed();
        }
        break;
    }
}

void NeedsYouCardModel::choose(int index) {
    if (!m_entry) return;
    const QList<side::MenuItem> items = side::menuItems(*m_entry);
    // Dividers take up positions too: in a menu of link, divider, skip, the skip entry is index 2.
    if (index < 0 || index >= items.size()) return;
    const side::MenuItem& m = items[index];
    AssistantStore* a = assistant();
    switch (m.does) {
    case side::MenuItem::Does::run: run(*m.action); break;
    case side::MenuItem::Does::openLink: openItem(); break;
    case side::MenuItem::Does::skip: skip(); break;
    case side::MenuItem::Does::ignore: ignore(); break;
    case side::MenuItem::Does::showOnCalendar:
        if (a) a->review();
        break;
    case side::MenuItem::Does::ask:
        if (m_shell && m_store && m_entry->action()) {
            StoreShellAssistant shellAssistant(m_store);
            m_shell->ask(side::askPrompt(*m_entry->action()), shellAssistant);
        }
        break;
    case side::MenuItem::Does::divider: break;
    }
}

void NeedsYouCardModel::chooseOnItem(const PlenwickTriageItem::Choice& choice) {
    // Does nothing on a proposal card, which has no item to settle.
    if (AssistantStore* a = assistant(); a && m_entry && m_entry->item()) a->choose(choice, *m_entry->item());
}

void NeedsYouCardModel::run(const side::CardAction& action) {
    AssistantStore* a = assistant();
    if (!a || !m_entry) return;
    const PlenwickTriageItem* item = m_entry->item();
    using K = side::CardAction::Kind;
    switch (action.kind) {
    case K::accept:
    case K::acceptProposal: {
        // A proposal card accepts its own action and has no item to settle afterwards, hence the
        // empty choice.
        if (const PlenwickAction* proposal = m_entry->action()) {
            // Sent before the accept so that a view answering directly with commitDraft() has its
            // text stored by the time the action goes out.
            if (m_editingDraft) emit draftCommitted();
            acceptProposal(*proposal, std::nullopt);
            return;
        }
        if (action.choice && action.choice->actionId)
            if (const std::optional<PlenwickAction> found = a->action(*action.choice->actionId)) {
                // The choice travels with the accept and is applied to the item only once the
                // store reports success, so a failed accept leaves the item open.
                a->noteAcceptMode(*action.choice);
                acceptProposal(*found, action.choice);
                return;
            }
        // Reached when the choice names no action or the store no longer has it. Nothing needs
        // accepting, so the card celebrates and then settles its item.
        celebrate(settling(action.choice));
        return;
    }
    case K::reply:
        if (!item || !action.choice) return;
        if (m_shell && m_shell->panelTab() != ShellState::PanelTab::Chat)
            m_shell->setPanelTab(ShellState::PanelTab::Chat);
        chooseOnItem(*action.choice);
        return;
    case K::open:
        if (!item) return;
        if (action.choice) chooseOnItem(*action.choice);
        else openItem();
        return;
    case K::dismiss:
        // Announced before the choice is made, because settling the item can take the card out of
        // the list and the view must know the exit by then.
        emit willExit(CardExit::Skipped);
        if (item && action.choice) chooseOnItem(*action.choice);
        return;
    case K::join: {
        if (!item || !action.choice) return;
        // Copied because the work may run on a later tick, when the caller's button list, and
        // `action` with it, is gone.
        const PlenwickTriageItem::Choice choice = *action.choice;
        celebrate([this, choice] { chooseOnItem(choice); });
        return;
    }
    case K::gotIt: {
        // Without an item there is nothing to settle, and the celebration runs with empty work.
        celebrate(item ? settling(action.choice) : std::function<void()>());
        return;
    }
    }
}

std::function<void()> NeedsYouCardModel::settling(std::optional<PlenwickTriageItem::Choice> choice) {
    // Copied so that delayed work settles the item the user acted on, even if `m_entry` has been
    // replaced by then. The entry must have an item, as this is not checked here.
    const PlenwickTriageItem item = *m_entry->item();
    // A plain `this` suffices because celebrate() either runs the work at once or keeps it in
    // `m_work`, which is destroyed with the card.
    return [this, choice = std::move(choice), item] {
        if (AssistantStore* a = assistant()) choice ? a->choose(*choice, item) : a->dismiss(item);
    };
}

void NeedsYouCardModel::acceptProposal(const PlenwickAction& action, std::optional<PlenwickTriageItem::Choice> settle) {
    AssistantStore* a = assistant();
    if (!a) return;
    m_flow.beginAccept();
    emit flowChanged();
    // buttons, contextLines and pickAction read accepting() but notify through `changed`, so
    // flowChanged alone would not refresh them.
    emit changed();
    const QPointer<NeedsYouCardModel> self(this);
    // Passed to the store as its success callback. It guards against a card destroyed while the
    // accept was under way, and names the exit before moving the flow on.
    const auto succeeded = [self] {
        if (!self) return;
        Haptics::shared().perform(u"alignment"_s);
        emit self->willExit(CardExit::Accepted);
        self->m_flow.acceptSucceeded();
        emit self->flowChanged();
    };
    const auto shown = m_shown.constFind(action.id);
    // Captures nothing and takes what it needs by value: a coroutine keeps its parameters across a
    // suspension, while captures would vanish with the lambda object as soon as this method
    // returns.
    const auto run = [](QPointer<NeedsYouCardModel> self, QPointer<AssistantStore> store, PlenwickAction action,
                        std::function<void()> succeeded, std::optional<PlenwickTriageItem::Choice> settle,
                        std::optional<QString> shown) -> QCoro::Task<> {
        const bool ok = co_await store->acceptFromCard(std::move(action), std::move(succeeded), std::move(shown));
        // The card may have been destroyed during the wait, so no member may be touched before
        // this check.
        if (!self) co_return;
        if (ok) {
            if (settle) self->chooseOnItem(*settle);
            co_return;
        }
        // Returns the flow from its accepting state; both signals follow, so the check mark and
        // the buttons are drawn again.
        self->m_flow.acceptFailed();
        emit self->flowChanged();
        emit self->changed();
    };
    async::detach(run(self, a, action, succeeded, std::move(settle),
                      shown == m_shown.cend() ? std::nullopt : std::optional(*shown)),
                  lcStore, u"Needs-you card accept"_s);
}

void NeedsYouCardModel::celebrate(std::function<void()> work) {
    Haptics::shared().perform(u"alignment"_s);
    emit willExit(CardExit::Accepted);
    // With some settings, such as reduced motion, the flow can ask for the work at once; no timer
    // is started then and nothing is kept in `m_work`.
    if (m_flow.beginCelebrate(m_reduceMotion) == side::AcceptFlow::Step::runWork) {
        if (work) work();
        return;
    }
    // Held until a tick reaches the moment the flow picks for it, so the card can play its
    // celebration before the store changes.
    m_work = std::move(work);
    m_celebrating.start();
    m_timer.start();
    emit flowChanged();
    emit changed();
}

void NeedsYouCardModel::tick() {
    const side::AcceptFlow::Phase before = m_flow.phase();
    if (m_flow.advance(m_celebrating.elapsed()) == side::AcceptFlow::Step::runWork && m_work) {
        // Emptied before the call, so the work runs once even if it leads back here or a later
        // tick asks for it again.
        const std::function<void()> work = std::exchange(m_work, {});
        work();
    }
    if (m_flow.phase() == side::AcceptFlow::Phase::stillWorking) m_timer.stop();
    // QML hears about phase changes only, not about each 30 ms tick.
    if (m_flow.phase() != before) emit flowChanged();
}

void NeedsYouCardModel::skip() {
    AssistantStore* a = assistant();
    if (!a || !m_entry) return;
    // Sent first, as dismissing or declining may remove the entry from the list. An item is
    // dismissed, a proposal declined.
    emit willExit(CardExit::Skipped);
    if (const PlenwickTriageItem* item = m_entry->item()) a->dismiss(*item);
    else a->decline(*m_entry->action());
}

void NeedsYouCardModel::ignore() {
    AssistantStore* a = assistant();
    if (!a || !m_entry) return;
    emit willExit(CardExit::Ignored);
    if (const PlenwickTriageItem* item = m_entry->item()) a->ignore(*item);
}

void NeedsYouCardModel::hover(bool inside) {
    AssistantStore* a = assistant();
    if (!a || !m_entry) return;
    // Leaving passes no target but still gives the card's id, so the call names the card whose
    // hover ends.
    a->hoverOnCalendar(inside ? side::calendarTarget(*m_entry, lookups()) : std::nullopt, cardID());
}

// A card removed from under the pointer may get no leave event, so its going away is treated as
// one.
void NeedsYouCardModel::released() { hover(false); }

// Only hands out the text to edit; the editing flag is switched by press() and commitDraft().
QString NeedsYouCardModel::beginDraft() { return slackText(); }

void NeedsYouCardModel::commitDraft(const QString& text) {
    AssistantStore* a = assistant();
    if (a && m_entry && m_entry->action()) {
        const std::optional<QString> edit = side::committedDraft(*m_entry->action(), text);
        // When the rules find no edit worth keeping, an empty string is stored in its place.
        a->edits()->setDraftEdit(m_entry->action()->id, edit.value_or(QString()));
    }
    // Editing is closed even if the store or the entry has gone, so the card cannot get stuck in
    // its editor. `changed` follows in either case because the draft's text may differ.
    if (m_editingDraft) {
        m_editingDraft = false;
        emit editingChanged();
    }
    emit changed();
}

void NeedsYouCardModel::openItem() {
    if (m_entry && m_entry->item() && m_entry->item()->url) SafeLinks::openExternalLink(*m_entry->item()->url);
}

void NeedsYouCardModel::loadRead(int read) {
    AssistantStore* a = assistant();
    if (!a || !m_entry || !m_entry->item()) return;
    // Any other value is ignored, and proposals never get this far, as they have no item to read.
    if (read == CardReads::Full) a->reads()->readFull(*m_entry->item());
    else if (read == CardReads::Summary) a->reads()->summarize(*m_entry->item());
}

void NeedsYouCardModel::suggestAnotherTime(const QString& actionId) {
    if (AssistantStore* a = assistant())
        if (const std::optional<PlenwickAction> x = a->action(actionId)) a->suggestAnotherTime(*x);
}
