// The main window's keys, as one table: which key acts, on what, in which order
// Escape closes things, and when a key passes on untouched (another view's
// sheet, an input method composing, the palette open, a modifier held).

#include "Views/Main/Shell/ShellKeyRouter.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_ShellKeyRouter {
using namespace Qt::StringLiterals;

namespace {

using Result = ShellKeyRouter::Result;

// The window around the shell: which surfaces are open, and what happened.
class Around final : public ShellKeyRouter::Surroundings, public ShellAssistant {
public:
    // The flags are plain fields so that Setup can write them directly, while the router reads
    // them through the overrides below, which return them unchanged.
    bool sheet = false;
    bool details = false;
    bool editable = false;
    // Open menus and popovers, topmost first.
    QList<escapestack::Popup> popups;
    // These three are the window's own reasons to leave Escape alone. stack() folds them, together
    // with Focus::ownsEscape, into one viewOfItsOwn layer.
    bool slot = false;
    bool floating = false;
    bool editing = false;
    // True by default, so a row needs a word only to take the assistant away.
    bool hasAssistant = true;
    // Calls are logged in the order they arrive, and the lists are compared in order. A router
    // that focused the composer before clearing the panel would fail the Ctrl+J rows.
    QStringList calls;

    bool sheetOpen() const override { return sheet; }
    bool eventDetailsOpen() const override { return details; }
    // Clears the flag as well as logging, so a further key routed against the same Setup finds the
    // details gone.
    void closeEventDetails() override {
        details = false;
        calls << u"close details"_s;
    }
    bool eventDetailsEditable() const override { return editable; }
    // Only logs: the details stay open behind their editor, so the rows for E expect this one word
    // and no closing.
    void editEventDetails() override { calls << u"edit details"_s; }
    QList<escapestack::Popup> openPopups() const override { return popups; }
    // The index is the router's own and counts from the top, so 0 is the topmost popup. It must
    // lie inside the list, because removeAt() requires a valid position.
    void closePopup(int index) override {
        popups.removeAt(index);
        calls << u"close popup %1"_s.arg(index);
    }
    bool slotPromptOpen() const override { return slot; }
    bool composerFloating() const override { return floating; }
    bool editingTaskTitle() const override { return editing; }
    // One object plays both the surroundings and the assistant, so calls through either interface
    // land in the same ordered log. A null pointer stands for a window without an assistant.
    ShellAssistant* assistant() override { return hasAssistant ? this : nullptr; }
    // Logged at once, with no delay imitated, so "new chat" shows where the router asked for it:
    // after the panel is cleared and the composer focused.
    void postNewChatSoon() override { calls << u"new chat"_s; }

    // No row expects "draft", so a key that touched the draft would add a word and fail its row.
    // The text itself is not kept.
    void setDraft(const QString&) override { calls << u"draft"_s; }
    void clearPanelForPlenwick() override { calls << u"clear panel"_s; }
    void requestComposerFocus() override { calls << u"focus composer"_s; }
};

// The open state of the shell and the window as words: "tray", "inbox",
// "palette", "notices" (the notices card), "find" (a find-time card without a key handler), "find+" / "find-"
// (with a handler that uses / ignores keys), "details", "panel-closed", "slot",
// "floating", "editing", "sheet", "no-assistant", "text", "composing", "clears" (a
// focused field that takes Escape itself), "editable" (the event details can open
// their editor), "menu" / "menu+" (a menu or popover on screen, under the ones
// named before it; "+": the keys are in it).
struct Setup {
    // A fresh shell has its panel open: with an empty setup Escape closes the panel, and only
    // "panel-closed" leaves nothing to close.
    ShellState shell;
    Around around;
    ShellKeyRouter::Focus focus;
    QStringList offered;  // the find-time keys the card was offered

    // Applies the words from left to right. Popups are appended, so the first "menu" is the
    // topmost; for other surfaces the order of the words does not matter, except that "tray" and
    // "inbox" write the same field and "composing" and "clears" replace the whole focus, so there
    // the later word wins. An unknown word aborts the run, so a typing slip can't quietly test a
    // different scene.
    explicit Setup(const QStringList& words) {
        for (const QString& word : words) {
            if (word == "tray"_L1) shell.setDockTray(ShellState::DockTray::New);
            else if (word == "inbox"_L1) shell.setDockTray(ShellState::DockTray::Inbox);
            else if (word == "palette"_L1) shell.setPaletteOpen(true);
            else if (word == "notices"_L1) shell.setNotificationsOpen(true);
            else if (word.startsWith("find"_L1)) openFindTime(word);
            else if (word == "details"_L1) around.details = true;
            else if (word == "editable"_L1) around.editable = true;
            else if (word == "menu"_L1) around.popups.append(escapestack::Popup{.holdsFocus = false});
            else if (word == "menu+"_L1) around.popups.append(escapestack::Popup{.holdsFocus = true});
            else if (word == "panel-closed"_L1) shell.setPanelOpen(false);
            else if (word == "slot"_L1) around.slot = true;
            else if (word == "floating"_L1) around.floating = true;
            else if (word == "editing"_L1) around.editing = true;
            else if (word == "sheet"_L1) around.sheet = true;
            else if (word == "no-assistant"_L1) around.hasAssistant = false;
            else if (word == "text"_L1) focus.textField = true;
            else if (word == "composing"_L1) focus = {.textField = true, .composing = true};
            else if (word == "clears"_L1) focus = {.textField = true, .ownsEscape = true};
            else qFatal("unknown setup word %s", qPrintable(word));
        }
    }

    // Opens the card for all three spellings. Plain "find" returns before a handler is set; the
    // other two install the same handler and differ only in its answer, true for "find+" and false
    // for "find-".
    void openFindTime(const QString& word) {
        // The id is random, so two Setups built from the same words hold different requests. That
        // is why effects() compares whether a request exists and not the requests themselves.
        shell.setFindTime(FindTimeRequest{.id = QUuid::createUuid(), .text = u"lunch"_s});
        if (word == "find"_L1) return;
        const bool uses = word == "find+"_L1;
        // The handler captures this and writes to offered, so a Setup has to stay at its address
        // for as long as its shell may call the handler.
        shell.setFindTimeKey([this, uses](ShellState::FindTimeKey key) {
            // Records the key by its enum name before answering, so a key the card declines still
            // shows up in the effects. The names are the card's, not the keyboard's: Return
            // arrives as "Submit" and Ctrl+E as "Edit".
            offered << QString::fromLatin1(QMetaEnum::fromType<ShellState::FindTimeKey>().valueToKey(int(key)));
            return uses;
        });
    }

    // What the key changed, in words.
    QStringList effects(const Setup& before) const {
        // The words come out in a fixed order: offered keys, tray, find time, panel, tab, then the
        // logged calls. Expected lists must follow this order, which is not the order in time
        // except within the offered keys and within the calls.
        QStringList out = offered;
        // Compared with an untouched twin, so what the setup itself opened does not count. Only
        // the end state is seen: going from New to Inbox gives the single word "tray Inbox".
        if (shell.dockTray() != before.shell.dockTray())
            out << u"tray "_s + QString::fromLatin1(
                                    QMetaEnum::fromType<ShellState::DockTray>().valueToKey(int(shell.dockTray())));
        // Reports closing only; a request that appeared would leave no word.
        if (!shell.hasFindTime() && before.shell.hasFindTime()) out << u"close find time"_s;
        if (shell.panelOpen() != before.shell.panelOpen())
            out << (shell.panelOpen() ? u"open panel"_s : u"close panel"_s);
        if (shell.panelTab() != before.shell.panelTab()) out << u"tab "_s + ShellState::rawValue(shell.panelTab());
        out << around.calls;
        return out;
    }
};

// Has no default case, so a compiler that checks enum switches can point at a newly added layer.
// The empty string at the end is reached only by a value outside the listed ones.
QString layerName(escapestack::Layer layer) {
    using escapestack::Layer;
    switch (layer) {
    case Layer::popup: return u"popup"_s;
    case Layer::palette: return u"palette"_s;
    case Layer::notices: return u"notices"_s;
    case Layer::dockTray: return u"dockTray"_s;
    case Layer::findTime: return u"findTime"_s;
    case Layer::eventDetails: return u"eventDetails"_s;
    case Layer::viewOfItsOwn: return u"viewOfItsOwn"_s;
    case Layer::panel: return u"panel"_s;
    }
    return {};
}

// Builds the aggregate by position, so the key has to stay the first member of Press and the
// modifiers the second.
ShellKeyRouter::Press press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {key, modifiers}; }

// These are Qt's names for the modifiers. On macOS Qt by default reports the Command key as
// ControlModifier and the Control key as MetaModifier.
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kMeta = Qt::MetaModifier;

}  // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data. The class sits in a .cpp, so the generated moc code has to be included at the end,
// outside the namespace.
class TestShellKeyRouter : public QObject {
    Q_OBJECT

private slots:
    // The column names are what QFETCH and QTEST look up in route(), and the column types have to
    // match the types fetched there.
    void route_data() {
        QTest::addColumn<ShellKeyRouter::Press>("key");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<Result>("result");
        QTest::addColumn<QStringList>("effects");
        // Skipping empty parts makes "" an empty list, which is the default scene and not one
        // unknown empty word.
        const auto words = [](const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); };
        // Streams the values by position, so the parameters have to keep the order of the columns
        // above.
        const auto row = [&](const char* name, ShellKeyRouter::Press key, const char* setup, Result result,
                             const QStringList& effects) {
            QTest::newRow(name) << key << words(setup) << result << effects;
        };
        const QStringList none;
        // What Ctrl+J leaves behind. The tab comes first because effects() lists shell state
        // before calls, and "open panel" is missing because the panel is already open in these
        // rows.
        const QStringList ask{u"tab chat"_s, u"clear panel"_s, u"focus composer"_s};

        // Ctrl+Left and Ctrl+Right: the focused text field's before the menu's.
        row("ctrl-left in a text field", press(Qt::Key_Left, kCtrl), "text", Result::textFieldFirst, none);
        // Shift and Alt may join Ctrl and the field still comes first; Meta, in the next row,
        // takes the key away from it.
        row("ctrl-shift-alt-right in a text field", press(Qt::Key_Right, kCtrl | kShift | kAlt), "text",
            Result::textFieldFirst, none);
        row("ctrl-meta-left in a text field", press(Qt::Key_Left, kCtrl | kMeta), "text", Result::pass, none);
        row("ctrl-left without a text field", press(Qt::Key_Left, kCtrl), "", Result::pass, none);

        // The assistant.
        row("ctrl-shift-j", press(Qt::Key_J, kCtrl | kShift), "", Result::swallow, ask + QStringList{u"new chat"_s});
        // Without Shift the same steps run, but no new chat is posted.
        row("ctrl-j", press(Qt::Key_J, kCtrl), "", Result::swallow, ask);
        row("ctrl-j with the palette open", press(Qt::Key_J, kCtrl), "palette", Result::pass, none);
        row("ctrl-alt-j", press(Qt::Key_J, kCtrl | kAlt), "", Result::pass, none);
        // The effects are empty as well, so the tab must not switch when there is no assistant to
        // show.
        row("ctrl-j without an assistant", press(Qt::Key_J, kCtrl), "no-assistant", Result::pass, none);

        // The inbox tray takes the new-item tray's place, and goes again.
        row("ctrl-shift-i", press(Qt::Key_I, kCtrl | kShift), "", Result::swallow, {u"tray Inbox"_s});
        row("ctrl-shift-i over the new tray", press(Qt::Key_I, kCtrl | kShift), "tray", Result::swallow,
            {u"tray Inbox"_s});
        row("ctrl-shift-i with the inbox open", press(Qt::Key_I, kCtrl | kShift), "inbox", Result::swallow,
            {u"tray NoTray"_s});

        // Escape closes the innermost surface: tray, find time, event details, panel.
        row("escape: tray before details", press(Qt::Key_Escape), "tray details", Result::swallow, {u"tray NoTray"_s});
        // The panel is open here too, so this also checks that one press closes one surface and
        // does not run on to the next.
        row("escape: details before the panel", press(Qt::Key_Escape), "details", Result::swallow,
            {u"close details"_s});
        row("escape: the panel", press(Qt::Key_Escape), "", Result::swallow, {u"close panel"_s});
        row("escape: nothing open", press(Qt::Key_Escape), "panel-closed", Result::pass, none);
        row("escape: find time without a handler", press(Qt::Key_Escape), "find details", Result::swallow,
            {u"close find time"_s});
        // The handler answers false, yet the key is swallowed and both the card and the details
        // stay open: with a handler set, Escape is the card's business alone. Tab differs, since
        // an unused Tab passes on.
        row("escape: find time's handler, whatever it says", press(Qt::Key_Escape), "find- details", Result::swallow,
            {u"Escape"_s});
        // Passing here also means that none of the surfaces behind the palette may close.
        row("escape with the palette open", press(Qt::Key_Escape), "palette tray find details", Result::pass, none);
        row("escape with the notices card open", press(Qt::Key_Escape), "notices tray details", Result::pass, none);
        // Composing is checked ahead of the surfaces: even an open tray, which outranks a field
        // that clears itself, does not get this Escape.
        row("escape while composing, tray open", press(Qt::Key_Escape), "composing tray", Result::pass, none);
        row("escape while composing, details open", press(Qt::Key_Escape), "composing details", Result::pass, none);
        row("escape while composing in the panel", press(Qt::Key_Escape), "composing", Result::pass, none);
        row("escape in a text field", press(Qt::Key_Escape), "text", Result::swallow, {u"close panel"_s});
        row("escape in a field that clears itself", press(Qt::Key_Escape), "clears", Result::pass, none);
        // The tray lies in front of the focused field, so it closes first and the field gets a
        // later Escape. With the tray gone, the row above applies.
        row("escape in a field that clears itself, tray open", press(Qt::Key_Escape), "clears tray", Result::swallow,
            {u"tray NoTray"_s});
        row("escape with a slot prompt", press(Qt::Key_Escape), "slot", Result::pass, none);
        row("escape: a slot prompt before the event details", press(Qt::Key_Escape), "slot details", Result::pass,
            none);
        row("escape: a title being edited before the event details", press(Qt::Key_Escape), "editing details",
            Result::pass, none);
        row("escape with a floating composer", press(Qt::Key_Escape), "floating", Result::pass, none);
        row("escape while a title is edited", press(Qt::Key_Escape), "editing", Result::pass, none);
        row("shift-escape", press(Qt::Key_Escape, kShift), "tray details", Result::pass, none);
        row("alt-escape", press(Qt::Key_Escape, kAlt), "tray", Result::pass, none);

        // A menu or popover is innermost: Escape closes the topmost, unless the keys are in it.
        row("escape: a menu before the panel", press(Qt::Key_Escape), "menu", Result::swallow, {u"close popup 0"_s});
        // The popup wins although a tray and the details are open too; its rank comes from the
        // kind of surface, not from its place in the setup words.
        row("escape: a menu before the event details", press(Qt::Key_Escape), "menu details tray", Result::swallow,
            {u"close popup 0"_s});
        // Index 0 is the topmost. The log holds one entry, so the second menu has to stay for
        // another press.
        row("escape: the topmost of two menus", press(Qt::Key_Escape), "menu menu", Result::swallow,
            {u"close popup 0"_s});
        row("escape: a menu over a slot prompt", press(Qt::Key_Escape), "menu slot", Result::swallow,
            {u"close popup 0"_s});
        row("escape: a menu over a field that clears itself", press(Qt::Key_Escape), "menu clears", Result::swallow,
            {u"close popup 0"_s});
        row("escape: a menu over the find-time card", press(Qt::Key_Escape), "menu find+", Result::swallow,
            {u"close popup 0"_s});
        // Only the topmost popup decides. It holds the keys, so the router passes, and it must not
        // reach past it to close the second menu, which does not hold them.
        row("escape: a menu holding the keys closes itself", press(Qt::Key_Escape), "menu+ menu details", Result::pass,
            none);
        row("escape: a menu over the palette", press(Qt::Key_Escape), "menu palette", Result::swallow,
            {u"close popup 0"_s});
        row("escape while composing, a menu open", press(Qt::Key_Escape), "composing menu", Result::pass, none);
        row("shift-escape with a menu", press(Qt::Key_Escape, kShift), "menu", Result::pass, none);

        // E opens the editor of the event details in front.
        row("e: the details' editor", press(Qt::Key_E), "details editable", Result::swallow, {u"edit details"_s});
        // The editor needs both flags: this row has the details without "editable", the next one
        // has "editable" without the details.
        row("e: details the user may not change", press(Qt::Key_E), "details", Result::pass, none);
        row("e: no details open", press(Qt::Key_E), "editable", Result::pass, none);
        row("e in a text field", press(Qt::Key_E), "details editable text", Result::pass, none);
        // From here to the slot row, E acts only while the details are the front surface. A menu,
        // the palette, a tray or a slot prompt before them each makes it pass.
        row("e with a menu over the details", press(Qt::Key_E), "menu details editable", Result::pass, none);
        row("e with the palette open", press(Qt::Key_E), "palette details editable", Result::pass, none);
        row("e with a tray over the details", press(Qt::Key_E), "tray details editable", Result::pass, none);
        row("e with a quick-create card on the grid", press(Qt::Key_E), "slot details editable", Result::pass, none);
        row("shift-e", press(Qt::Key_E, kShift), "details editable", Result::pass, none);
        // Ctrl+E belongs to the find-time card. Without a card it must not fall through to the
        // details' editor, even though plain E would open it here.
        row("ctrl-e without find time", press(Qt::Key_E, kCtrl), "details editable", Result::pass, none);

        // The find-time card's keys.
        row("tab, used", press(Qt::Key_Tab), "find+", Result::swallow, {u"Tab"_s});
        // The effects still hold "Tab": the card was asked, declined, and the key went on.
        row("tab, not used", press(Qt::Key_Tab), "find-", Result::pass, {u"Tab"_s});
        row("tab without a handler", press(Qt::Key_Tab), "find", Result::pass, none);
        row("ctrl-e, used", press(Qt::Key_E, kCtrl), "find+", Result::swallow, {u"Edit"_s});
        row("return, used", press(Qt::Key_Return), "find+", Result::swallow, {u"Submit"_s});
        // Qt marks keypad keys with KeypadModifier. It must not count as a held modifier, or Enter
        // would pass the way Ctrl+Return does in the next row.
        row("keypad enter, used", press(Qt::Key_Enter, Qt::KeypadModifier), "find+", Result::swallow, {u"Submit"_s});
        // The empty effects show that the handler was not even asked, although "find+" would have
        // used the key.
        row("ctrl-return", press(Qt::Key_Return, kCtrl), "find+", Result::pass, none);
        row("return while composing", press(Qt::Key_Return), "find+ composing", Result::pass, none);
        row("tab with the palette open", press(Qt::Key_Tab), "find+ palette", Result::pass, none);

        // A sheet of the window owns every key.
        row("escape under a sheet", press(Qt::Key_Escape), "sheet tray", Result::pass, none);
        row("ctrl-shift-i under a sheet", press(Qt::Key_I, kCtrl | kShift), "sheet", Result::pass, none);
        // Shows that the sheet also comes before the text field's claim on Ctrl+Left, which wins
        // in the first row of the table.
        row("ctrl-left under a sheet", press(Qt::Key_Left, kCtrl), "sheet text", Result::pass, none);

        // Anything else passes.
        row("a letter", press(Qt::Key_A), "tray details find+", Result::pass, none);
    }

    void route() {
        QFETCH(ShellKeyRouter::Press, key);
        QFETCH(QStringList, setup);
        // Both are built from the same words and only the second is routed, so every difference
        // between them is the key's doing.
        const Setup before(setup);
        Setup after(setup);
        // QTEST compares with the named column and leaves the function on a mismatch, so the
        // effects are checked only once the result is right.
        QTEST(ShellKeyRouter::route(key, after.focus, after.shell, after.around), "result");
        QTEST(after.effects(before), "effects");
    }

    // The shortcut check that comes before the key press asks the same question
    // and changes nothing.
    void textFieldFirstBeforeShortcuts() {
        Setup setup({u"text"_s, u"tray"_s});
        // The question is asked with the focus and the surroundings alone. The surroundings are
        // needed because a sheet on the window overrides the text field.
        QVERIFY(ShellKeyRouter::textFieldFirst(press(Qt::Key_Right, kCtrl), setup.focus, setup.around));
        QVERIFY(!ShellKeyRouter::textFieldFirst(press(Qt::Key_Right, kCtrl | kMeta), setup.focus, setup.around));
        QVERIFY(!ShellKeyRouter::textFieldFirst(press(Qt::Key_Escape), setup.focus, setup.around));
        QCOMPARE(setup.shell.dockTray(), ShellState::DockTray::New);
    }

    // Escape on the New tray cancels its card (the card drops its line); the inbox has none to tell.
    void escapeCancelsTheNewTraysCard_data() {
        QTest::addColumn<QString>("tray");
        QTest::addColumn<int>("cancelled");
        QTest::newRow("new tray") << u"tray"_s << 1;
        QTest::newRow("inbox tray") << u"inbox"_s << 0;
    }
    // The text focus is there to show that an ordinary field does not keep Escape from the tray.
    void escapeCancelsTheNewTraysCard() {
        QFETCH(QString, tray);
        Setup setup({tray, u"text"_s});
        // Created after the Setup, so signals from opening the tray are not counted, and before
        // the key is routed, so the cancel is not missed.
        QSignalSpy cancelled(&setup.shell, &ShellState::newCancelled);
        QCOMPARE(ShellKeyRouter::route(press(Qt::Key_Escape), setup.focus, setup.shell, setup.around), Result::swallow);
        QCOMPARE(setup.shell.dockTray(), ShellState::DockTray::NoTray);
        // QTEST reads the column by the type of the value it is given, so the count is cast to the
        // column's int.
        QTEST(int(cancelled.count()), "cancelled");
    }

    // What is open, innermost first, as words: a popup's "+" when the keys are
    // in it, and "*" after whatever takes Escape itself.
    void stack_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QStringList>("stack");
        const auto words = [](const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); };
        QTest::newRow("nothing open") << words("panel-closed") << QStringList();
        QTest::newRow("the panel alone") << words("") << words("panel");
        // The setup names "slot" last, yet viewOfItsOwn comes out before the event details: the
        // ranking is the stack's own. Only the popups keep their given order, numbered from the
        // top, so "menu+ menu" becomes popup0* and popup1.
        QTest::newRow("everything") << words("menu+ menu palette notices tray find details slot")
                                    << words(
                                           "popup0* popup1 palette* notices* dockTray findTime viewOfItsOwn* "
                                           "eventDetails panel");
        QTest::newRow("a field that clears itself, over the details")
            << words("clears details panel-closed") << words("viewOfItsOwn* eventDetails");
        QTest::newRow("a composer, the panel closed") << words("floating panel-closed") << words("viewOfItsOwn*");
    }
    void stack() {
        QFETCH(QStringList, setup);
        const Setup open(setup);
        // The scene is put together here by hand and no key is routed, so this checks the ranking
        // by itself. Any one of four causes is enough for viewOfItsOwn, and they give one layer
        // between them.
        const escapestack::Scene scene{
            .popups = open.around.popups,
            .paletteOpen = open.shell.paletteOpen(),
            .noticesOpen = open.shell.notificationsOpen(),
            .dockTrayOpen = open.shell.dockTray() != ShellState::DockTray::NoTray,
            .findTimeOpen = open.shell.hasFindTime(),
            .viewOfItsOwn = open.focus.ownsEscape || open.around.slot || open.around.floating || open.around.editing,
            .eventDetailsOpen = open.around.details,
            .panelOpen = open.shell.panelOpen(),
        };
        QStringList out;
        for (const escapestack::Open& layer : escapestack::stack(scene)) {
            QString word = layerName(layer.layer);
            // Only popups can occur more than once, so only they carry their index in the word.
            if (layer.layer == escapestack::Layer::popup) word += QString::number(layer.index);
            out << word + (layer.takesEscape ? u"*"_s : QString());
        }
        QTEST(out, "stack");
        // innermost() must agree with the head of stack(): empty exactly when the stack is empty,
        // otherwise the same entry. The if keeps first() from being called on an empty list.
        const std::optional<escapestack::Open> top = escapestack::innermost(scene);
        QCOMPARE(top.has_value(), !out.isEmpty());
        if (top) QCOMPARE(*top, escapestack::stack(scene).first());
    }

    // A second Escape goes on to the next surface.
    void escapeTwice() {
        // Both presses go to the same Setup, so the second one meets the state the first one left.
        Setup setup({u"tray"_s, u"details"_s});
        QCOMPARE(ShellKeyRouter::route(press(Qt::Key_Escape), setup.focus, setup.shell, setup.around), Result::swallow);
        // The tray is shell state and leaves no call, so an empty log shows that the first press
        // did not touch the details.
        QCOMPARE(setup.around.calls, QStringList());
        QCOMPARE(ShellKeyRouter::route(press(Qt::Key_Escape), setup.focus, setup.shell, setup.around), Result::swallow);
        QCOMPARE(setup.around.calls, QStringList{u"close details"_s});
        // Two surfaces, two presses: the panel would take a third.
        QVERIFY(setup.shell.panelOpen());
    }
};

QTEST_GUILESS_MAIN(TestShellKeyRouter)
}  // namespace tst_ShellKeyRouter
#include "tst_ShellKeyRouter.moc"
