/*
 * Joins the composer's QML to the assistant store: getters read the draft, sending state and
 * counts from the store on each call and hand them to ComposerRules, while invokables write back
 * through the store's chat. Little is kept here besides the context, the two pointers and m_next,
 * the cached upcoming meeting. One changed signal covers nearly all properties, so whatever can
 * alter a getter's result has to end in that signal. setStore wires the store's signals to it, and
 * updateNext refreshes m_next before emitting it.
 */
#include "Views/Main/Plenwick/AssistantPanel/ComposerModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Views/Main/Shell/ShellState.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using ComposerRules::Context;

// ---- file picker ------------------------------------------------------------------------------------

void FilePicker::setReplaced(bool replaced) {
    // Setting the same value again emits nothing, so bindings are not evaluated again for no
    // change.
    if (replaced == m_replaced) return;
    m_replaced = replaced;
    emit changed();
}

void FilePicker::setStandIn(const QUrl& url) {
    if (url == m_standIn) return;
    m_standIn = url;
    emit changed();
}

QStringList FilePicker::nameFilters() {
    return {
        u"Text files (*.txt *.text *.md *.markdown *.csv *.tsv *.json *.log *.xml *.yaml *.yml *.toml *.ini "
        u"*.c *.cc *.cpp *.h *.hpp *.m *.mm *.swift *.java *.kt *.go *.rs *.rb *.py *.js *.ts *.tsx *.jsx "
        u"*.sh *.qml *.html *.css *.sql)"_s};
}

// ---- composer ---------------------------------------------------------------------------------------

namespace {

// Read in both directions, by context() and setContext(). A Context without an entry here would
// read as "chat" and could not be set by name.
const std::array<std::pair<Context, QStringView>, 5> kComposerContexts{{{Context::cards, u"cards"},
                                                                        {Context::quiet, u"quiet"},
                                                                        {Context::chat, u"chat"},
                                                                        {Context::handled, u"handled"},
                                                                        {Context::page, u"page"}}};

}  // namespace

ComposerModel::ComposerModel(QObject* parent) : QObject(parent) {}

// Null before a store is set and again once the store is destroyed, since m_store is a QPointer;
// callers therefore check the result each time.
AssistantStore* ComposerModel::assistant() const { return m_store ? m_store->assistantPart() : nullptr; }

void ComposerModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store's connections go first, or a store no longer shown would keep triggering
    // updates here.
    for (const auto& c : m_connections) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (AssistantStore* a = assistant()) {
        // Both signals have the same signature, so one loop over member pointers connects them to
        // changed.
        for (void (AssistantChat::*changed)() : {&AssistantChat::draftChanged, &AssistantChat::isSendingChanged})
            m_connections << connect(a->chat(), changed, this, &ComposerModel::changed);
        m_connections << connect(a, &AssistantStore::availabilityChanged, this, &ComposerModel::changed);
        m_connections << connect(a->entries(), &AssistantEntries::doneChanged, this, &ComposerModel::changed);
        m_connections << connect(a->chat(), &AssistantChat::focusRequestChanged, this, [this] {
            // The pending flag is cleared before the signal goes out because this live composer
            // answers the request itself; left set, a later takePendingFocus() would take the same
            // request again.
            if (AssistantStore* s = assistant()) s->chat()->setComposerFocusPending(false);
            emit focusRequested();
        });
    }
    if (m_store) {
        // The clock matters as well as the agenda: a meeting stops being the next one once its
        // start is reached, with no change to the agenda.
        m_connections << connect(m_store, &AppStore::nowChanged, this, &ComposerModel::updateNext);
        if (CalendarEvents* events = m_store->eventsPart())
            m_connections << connect(events, &CalendarEvents::todaysAgendaChanged, this, &ComposerModel::updateNext);
    }
    emit storeChanged();
    // Runs for a null store too, where it clears m_next, and its changed signal makes QML read the
    // new store's draft, sending state and counts.
    updateNext();
}

void ComposerModel::setShell(ShellState* shell) {
    if (shell == m_shell) return;
    m_shell = shell;
    emit changed();
}

QString ComposerModel::context() const {
    for (const auto& [c, name] : kComposerContexts)
        if (c == m_context) return name.toString();
    return u"chat"_s;
}

void ComposerModel::setContext(const QString& name) {
    // A name outside the table matches nothing and leaves the context as it was, without a signal.
    for (const auto& [c, n] : kComposerContexts)
        if (n == name && c != m_context) {
            m_context = c;
            emit changed();
        }
}

QString ComposerModel::draft() const {
    AssistantStore* a = assistant();
    return a ? a->chat()->draft() : QString();
}

bool ComposerModel::sending() const {
    AssistantStore* a = assistant();
    return a && a->chat()->isSending();
}

bool ComposerModel::canSend() const {
    AssistantStore* a = assistant();
    return a && ComposerRules::canSend(a->chat()->draft(), a->chat()->isSending(), a->availabilityName());
}

int ComposerModel::doneCount() const {
    AssistantStore* a = assistant();
    return a ? a->entries()->doneCount() : 0;
}

bool ComposerModel::showsSuggestions() const {
    AssistantStore* a = assistant();
    return a && ComposerRules::showsSuggestions(m_context, a->availabilityName(), a->chat()->isSending(),
                                                a->chat()->draft());
}

QVariantList ComposerModel::prompts() const {
    if (!m_store) return {};
    QVariantList out;
    const QList<ComposerRules::Prompt> all = ComposerRules::prompts(m_store->now(), m_next);
    // The limit depends on the context, and the smaller of it and the list's size bounds the loop,
    // so a short list is never read past its end.
    for (qsizetype i = 0; i < std::min<qsizetype>(all.size(), ComposerRules::promptLimit(m_context)); ++i)
        out << QVariant::fromValue(all.at(i));
    return out;
}

QString ComposerModel::calendarHelp() const { return m_next ? ComposerRules::aboutHelp(*m_next) : QString(); }

ComposerRules::Layout ComposerModel::layout() const { return ComposerRules::layout(m_context); }

std::optional<ComposerRules::NextEvent> ComposerModel::nextEvent(AppStore& store) {
    CalendarEvents* events = store.eventsPart();
    if (!events) return std::nullopt;
    // Takes the first match in agenda order, so it is the earliest one as long as todaysAgenda()
    // is ordered by start. The comparison is strict: at 10:00 a meeting starting at 10:00 is
    // passed over.
    for (const CalendarEvent& e : events->todaysAgenda())
        if (e.start > store.now()) return ComposerRules::NextEvent{e.title, events->displayTitle(e), e.start};
    return std::nullopt;
}

void ComposerModel::updateNext() {
    // The signal follows even when m_next stays the same, because prompts() also reads the store's
    // clock.
    m_next = m_store ? nextEvent(*m_store) : std::nullopt;
    emit changed();
}

void ComposerModel::setDraft(const QString& text) {
    // Writing back the text the store already holds is skipped, which stops a field and the draft
    // from echoing each other's changes.
    if (AssistantStore* a = assistant(); a && a->chat()->draft() != text) a->chat()->setDraft(text);
}

void ComposerModel::send() {
    if (AssistantStore* a = assistant()) a->chat()->sendDraft();
}

void ComposerModel::stop() {
    if (AssistantStore* a = assistant()) a->chat()->cancelTurn();
}

void ComposerModel::sendPrompt(const QString& prompt) {
    if (AssistantStore* a = assistant()) a->chat()->send(prompt, std::nullopt, false);
}

void ComposerModel::insert(const QString& text) {
    // Builds on the store's current draft rather than on a copy held here, so the insert keeps
    // what was typed up to now.
    if (AssistantStore* a = assistant()) a->chat()->setDraft(ComposerRules::inserted(a->chat()->draft(), text));
}

void ComposerModel::insertAbout() {
    if (m_next) insert(ComposerRules::aboutInsert(*m_next));
}

bool ComposerModel::attachFile(const QUrl& url) {
    AssistantStore* a = assistant();
    // Only file URLs pass. A cancelled picker's empty URL is not local either and ends here with
    // false.
    if (!a || !url.isLocalFile()) return false;
    const QString path = url.toLocalFile();
    ComposerRules::FileRead read;
    read.name = QFileInfo(path).fileName();
    // The room depends on the file's name as well as the present draft, so the name has to be set
    // first. Without room for a single byte the file is not even opened.
    const qsizetype limit = ComposerRules::readLimit(ComposerRules::attachRoom(a->chat()->draft(), read.name));
    if (limit < 1) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // One byte more says whether the file goes on past what the draft can take.
    read.bytes = file.read(limit + 1);
    // With a limit of 100, up to 101 bytes are requested: getting 101 marks the read as cut and
    // trims it to 100, while a file of exactly 100 bytes counts as whole.
    read.cut = read.bytes.size() > limit;
    if (read.cut) read.bytes.truncate(limit);
    // The rules may still refuse the content; the draft is then left untouched and the caller gets
    // false.
    const std::optional<QString> next = ComposerRules::attach(a->chat()->draft(), read);
    if (!next) return false;
    a->chat()->setDraft(*next);
    return true;
}

void ComposerModel::review() {
    // Does nothing without a shell, or when the Done tab is already open.
    if (m_shell && m_shell->panelTab() != ShellState::PanelTab::Done) m_shell->setPanelTab(ShellState::PanelTab::Done);
}

// Reading the request also uses it up, so when several composers ask, the first gets true and the
// others false until a new request is made.
bool ComposerModel::takePendingFocus() {
    AssistantStore* a = assistant();
    if (!a || !a->chat()->composerFocusPending()) return false;
    a->chat()->setComposerFocusPending(false);
    return true;
}
