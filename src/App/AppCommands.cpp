/*
 * Builds a fixed set of menus once and keeps each command's title, presence and enabled state in
 * step with the store, the updater and the supplied operations. build() pairs every command with a
 * rule made of callables. update() runs those callables, caches the results in the commands and
 * signals only real differences. Triggering a command leads back to run(), which refreshes the
 * cached state before it decides whether to call the rule's action. Actions read the operations at
 * the moment they run, so replacing the operations needs a new update() but no rebuild.
 */
#include "App/AppCommands.h"

#include "App/WindowOpener.h"
#include "Services/Desktop/Updater.h"
#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/Kit/KeyGlyphs.h"
#include "Support/Logging.h"
#include "Support/NotificationCenter.h"
#include "Support/SafeLinks.h"
#include "Support/ServerAddress.h"

#include <QKeySequence>

using namespace Qt::StringLiterals;

// ---- AppCommand -------------------------------------------------------------------

AppCommand::AppCommand(AppCommands* owner, QString key, QString shortcut)
    : QObject(owner), m_owner(owner), m_key(std::move(key)), m_shortcut(std::move(shortcut)) {}

QString AppCommand::shortcutText() const {
    if (m_shortcut.isEmpty()) return {};
    return QKeySequence::fromString(m_shortcut, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

// Goes through the owner because the rules, and so the action, are stored there and not in the
// command.
bool AppCommand::trigger() { return m_owner->run(this); }

// ---- AppMenu ------------------------------------------------------------------------

QList<QObject*> AppMenu::items() const {
    // Built afresh on each call from the full list, which keeps the order of build(). Separators
    // have no rule and keep their initial present state, so they stay listed even when a command
    // beside them is hidden.
    QList<QObject*> items;
    for (AppCommand* command : m_all)
        if (command->isPresent()) items.append(command);
    return items;
}

// ---- AppCommands --------------------------------------------------------------------

AppCommands::AppCommands(AppStore& store, Updater& updater, Windows windows, async::Clock& clock, QObject* parent)
    : QObject(parent), m_store(store), m_updater(updater), m_windows(std::move(windows)), m_clock(clock) {
    // The rules must exist before the first update() can evaluate them. At that point the
    // operations are still empty, so commands that need one start out disabled.
    build();
    connect(&m_store, &AppStore::isSignedInChanged, this, &AppCommands::update);
    connect(&m_store, &AppStore::settingsChanged, this, &AppCommands::update);
    connect(&m_updater, &Updater::canCheckForUpdatesChanged, this, &AppCommands::update);
    connect(&m_updater, &Updater::coolingDownChanged, this, &AppCommands::update);
    update();
}

void AppCommands::setOperations(Operations operations) {
    // Replaces the whole set: a member left empty here clears one supplied earlier. To add to the
    // set, start from a copy of operations().
    m_ops = std::move(operations);
    update();
}

void AppCommands::setWebsite(const QUrl& website) {
    m_website = website;
    update();
}

QList<QObject*> AppCommands::menus() const {
    QList<QObject*> menus;
    for (AppMenu* menu : m_menus) menus.append(menu);
    return menus;
}

QList<QObject*> AppCommands::commandObjects() const {
    QList<QObject*> commands;
    for (AppCommand* command : m_commands)
        if (!command->isSeparator()) commands.append(command);
    return commands;
}

AppCommand* AppCommands::command(const QString& key) const {
    // Separators have empty keys, so without the separator test an empty key would return the
    // first separator instead of null.
    for (AppCommand* command : m_commands)
        if (!command->isSeparator() && command->key() == key) return command;
    return nullptr;
}

bool AppCommands::signedIn() const { return m_store.isSignedIn(); }

AppMenu* AppCommands::addMenu(const QString& title) {
    // The QObject parent owns the menu; the list holds plain pointers in the order in which the
    // menus are shown.
    auto* menu = new AppMenu(title, this);
    m_menus.append(menu);
    return menu;
}

void AppCommands::add(AppMenu* menu, const char* key, const char* shortcut, Rule rule) {
    // An empty literal becomes an empty string, which means the command has no shortcut.
    addCommand(menu, key, QString::fromLatin1(shortcut), std::move(rule));
}

void AppCommands::add(AppMenu* menu, const char* key, const char16_t* glyphs, Rule rule) {
    // Written as the key-cap glyphs, so the menu and every hint spell the same keys.
    addCommand(menu, key, kit::KeyGlyphs::portable(QStringView(glyphs)), std::move(rule));
}

void AppCommands::addCommand(AppMenu* menu, const char* key, const QString& shortcut, Rule rule) {
    auto* command = new AppCommand(this, QString::fromLatin1(key), shortcut);
    // The same pointer goes into three places: the flat list for lookup by key, the menu's list
    // for display order, and the rule table that update() and run() search.
    m_commands.append(command);
    menu->m_all.append(command);
    m_rules.insert(command, std::move(rule));
}

void AppCommands::separator(AppMenu* menu) {
    // The empty key is what marks a separator. No rule is stored for it, so update() passes over
    // it and run() refuses it.
    auto* command = new AppCommand(this, {}, {});
    m_commands.append(command);
    menu->m_all.append(command);
}

void AppCommands::update() {
    // Menus whose set of visible items changed. Being a set, it yields one itemsChanged per menu:
    // signing in flips both "signOut" and "signIn", yet their menu signals once.
    QSet<AppMenu*> reshaped;
    for (AppMenu* menu : std::as_const(m_menus)) {
        for (AppCommand* command : std::as_const(menu->m_all)) {
            const auto rule = m_rules.constFind(command);
            if (rule == m_rules.constEnd()) continue;
            const QString title = rule->title();
            // An empty presence callable means the command is always listed.
            const bool present = !rule->present || rule->present();
            // An absent command is never enabled, and its enabled callable isn't even called.
            const bool enabled = present && rule->enabled();
            // Has to be compared before the new value is stored below, or the change would go
            // unnoticed.
            if (present != command->m_present) reshaped.insert(menu);
            if (title == command->m_title && present == command->m_present && enabled == command->m_enabled) continue;
            command->m_title = title;
            command->m_present = present;
            command->m_enabled = enabled;
            emit command->changed();
        }
    }
    // Sent after the loop, so a listener that reads items() finds every command already settled.
    for (AppMenu* menu : std::as_const(reshaped)) emit menu->itemsChanged();
}

bool AppCommands::run(AppCommand* command) {
    // Some state the rules read, such as the selected event, has no signal connected here, so the
    // cached flags may be out of date until they are evaluated again.
    update();
    const auto rule = m_rules.constFind(command);
    if (rule == m_rules.constEnd() || !command->m_present || !command->m_enabled) return false;
    // The action may change what the rules read; keep a copy while it runs.
    const std::function<void()> action = rule->action;
    action();
    return true;
}

void AppCommands::openMainThenPost(const char* name, std::optional<QString> object) {
    // The window is opened first and the notification follows after kPostDelay, 250 ms, instead of
    // at once.
    WindowOpener::openMain(m_windows.openMain);
    postSoon(name, std::move(object));
}

void AppCommands::postNow(const char* name) { NotificationCenter::defaultCenter().post(QString::fromLatin1(name)); }

void AppCommands::postSoon(const char* name, std::optional<QString> object) {
    // Not kept: nothing cancels a post once scheduled.
    m_clock.startTimer(kPostDelay, [name, object = std::move(object)] {
        // The name is captured as a bare pointer, so it must stay valid until the timer fires.
        // Without an object the notification carries an invalid QVariant; with one, for example
        // "task", it carries that string.
        NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object ? QVariant(*object) : QVariant());
    });
}

void AppCommands::showCalendar(const std::function<void()>& move) {
    // The calendar's state changes before the page is asked to show. The callable is used only
    // during this call, so passing a temporary is fine.
    move();
    postNow(NotificationNames::showCalendarPage);
}

QUrl AppCommands::websitePage(const QString& path) const {
    // An address that fails the web link check gives an empty URL, so no path is ever joined to
    // it.
    if (!SafeLinks::isWebLink(m_website)) return {};
    return ServerAddress::join(m_website, path);
}

void AppCommands::openWebsitePage(const QString& path) const {
    const QUrl page = websitePage(path);
    if (!SafeLinks::openExternalLink(page)) DebugLog::log(u"Could not open the web site's %1 page"_s.arg(path));
}

void AppCommands::build() {
    // Wraps a constant title as a callable, since a rule asks for its title on every update.
    const auto fixed = [](const QString& text) { return [text] { return text; }; };
    const auto always = [] { return true; };
    const auto whenSignedIn = [this] { return signedIn(); };
    // Signed in and the store operation `op` is available.
    const auto signedInWith = [this](auto member) {
        // The member is looked up on each call, not when the menu is built, so a command becomes
        // enabled once setOperations() supplies its operation.
        return [this, member] { return signedIn() && bool(m_ops.*member); };
    };
    using Ops = Operations;

    AppMenu* app = addMenu(u"Plenwick"_s);
    // Rules are filled by position: title, enabled, present, action. The {} in third place leaves
    // presence empty. Both conditions used here have change signals connected in the constructor.
    add(app, "checkForUpdates", "",
        {fixed(u"Check for Updates\u2026"_s),
         [this] { return m_updater.canCheckForUpdates() && !m_updater.coolingDown(); },
         {},
         [this] { m_updater.checkForUpdates(); }});
    add(app, "settings", "Ctrl+,",
        {fixed(u"Settings\u2026"_s),
         [this] { return bool(m_windows.showSettings); },
         {},
         [this] { m_windows.showSettings(); }});
    // Where the desktop has no tray, the menu-bar panel opens from here.
    add(app, "showPanel", "",
        {fixed(u"Open Menu-Bar Panel"_s),
         [this] { return bool(m_windows.showPanel); },
         {},
         [this] { m_windows.showPanel(); }});
    separator(app);
    // Presence follows the sign-in state, while enabled depends on the operation being supplied.
    // The action hands its task to async::detach, so trigger() returning true doesn't mean that
    // signing out has finished.
    add(app, "signOut", "",
        {fixed(u"Sign Out"_s), [this] { return bool(m_ops.signOut); }, whenSignedIn,
         [this] { async::detach(m_ops.signOut(), lcApp, u"Sign-out"_s); }});
    // The presence test is the opposite of the one for "signOut", so exactly one of the two is
    // listed at any time.
    add(app, "signIn", "",
        {fixed(u"Sign In\u2026"_s), always, [this] { return !signedIn(); },
         [this] { WindowOpener::openMain(m_windows.openMain); }});
    separator(app);
    add(app, "quit", "Ctrl+Q",
        {fixed(u"Quit Plenwick"_s), [this] { return bool(m_windows.quit); }, {}, [this] { m_windows.quit(); }});

    AppMenu* file = addMenu(u"File"_s);
    // Shares its notification with "newTask"; the object, "event" or "task", tells them apart.
    add(file, "newEvent", "Ctrl+N", {fixed(u"New Event\u2026"_s), whenSignedIn, {}, [this] {
                                         openMainThenPost(NotificationNames::openNewTray, u"event"_s);
                                     }});
    add(file, "newTask", "Ctrl+Shift+N", {fixed(u"New Task\u2026"_s), whenSignedIn, {}, [this] {
                                              openMainThenPost(NotificationNames::openNewTray, u"task"_s);
                                          }});
    add(file, "findTime", "Ctrl+Alt+F", {fixed(u"Find a Time\u2026"_s), whenSignedIn, {}, [this] {
                                             openMainThenPost(NotificationNames::openFindTime, std::nullopt);
                                         }});

    AppMenu* view = addMenu(u"View"_s);
    add(view, "biggerText",
        "Ctrl+=", {fixed(u"Bigger Text"_s), signedInWith(&Ops::zoomEventText), {}, [this] { m_ops.zoomEventText(1); }});
    add(view, "smallerText", "Ctrl+-",
        {fixed(u"Smaller Text"_s), signedInWith(&Ops::zoomEventText), {}, [this] { m_ops.zoomEventText(-1); }});
    add(view, "actualSizeText", "Ctrl+0",
        {fixed(u"Actual Size Text"_s), signedInWith(&Ops::zoomEventText), {}, [this] { m_ops.zoomEventText(0); }});
    separator(view);
    // The u"" literal selects the char16_t overload of add(), which converts the glyphs to
    // portable form.
    add(view, "toggleSidebar", u"⌃⌘S",
        {fixed(u"Toggle Sidebar"_s), whenSignedIn, {}, [this] { postNow(NotificationNames::toggleSidebar); }});
    // The title depends on a setting: collapsed gives "Show", otherwise "Hide". The
    // settingsChanged connection keeps it current.
    add(view, "toggleMiniMonth", u"⌃⌘M",
        {[this] {
             return m_store.settings().miniMonthCollapsed ? u"Show Month in Sidebar"_s : u"Hide Month in Sidebar"_s;
         },
         whenSignedIn,
         {},
         [this] { postNow(NotificationNames::toggleMiniMonth); }});
    add(view, "search", "Ctrl+F",
        {fixed(u"Search"_s),
         [this] { return signedIn() && m_ops.openTaskList && m_ops.setShowTaskSearch; },
         {},
         [this] {
             // The task list and its search field are requested first, so that the focus
             // notification comes last.
             m_ops.openTaskList();
             m_ops.setShowTaskSearch(true);
             postNow(NotificationNames::focusSearch);
         }});
    add(view, "toggleTaskPanel", u"⌃⌘T",
        {fixed(u"Toggle Panel"_s), whenSignedIn, {}, [this] { postNow(NotificationNames::toggleTaskPanel); }});
    add(view, "todaysTasks", "Ctrl+Shift+T",
        {fixed(u"Today's Tasks"_s), signedInWith(&Ops::showToday), {}, [this] { m_ops.showToday(); }});
    add(view, "eventDetails", "Ctrl+Alt+I",
        {fixed(u"Event Details"_s),
         [this] {
             // The four callables are tested before two of them are called, because calling an
             // empty std::function throws. Keep the tests in front.
             return signedIn() && m_ops.hasSelectedEvent && m_ops.hasComposer && m_ops.showInspector &&
                    m_ops.setShowInspector && m_ops.hasSelectedEvent() && !m_ops.hasComposer();
         },
         {},
         [this] { m_ops.setShowInspector(!m_ops.showInspector()); }});
    separator(view);
    add(view, "day", "Ctrl+1", {fixed(u"Day"_s), signedInWith(&Ops::setMode), {}, [this] {
                                    showCalendar([this] { m_ops.setMode(CalendarMode::day); });
                                }});
    add(view, "week", "Ctrl+2", {fixed(u"Week"_s), signedInWith(&Ops::setMode), {}, [this] {
                                     showCalendar([this] { m_ops.setMode(CalendarMode::week); });
                                 }});
    add(view, "month", "Ctrl+3", {fixed(u"Month"_s), signedInWith(&Ops::setMode), {}, [this] {
                                      showCalendar([this] { m_ops.setMode(CalendarMode::month); });
                                  }});
    separator(view);
    // The operation is passed on directly because it already has the signature that showCalendar()
    // expects.
    add(view, "today", "Ctrl+T",
        {fixed(u"Today"_s), signedInWith(&Ops::goToToday), {}, [this] { showCalendar(m_ops.goToToday); }});
    add(view, "previous", "Ctrl+Left",
        {fixed(u"Previous"_s), signedInWith(&Ops::step), {}, [this] { showCalendar([this] { m_ops.step(-1); }); }});
    add(view, "next", "Ctrl+Right",
        {fixed(u"Next"_s), signedInWith(&Ops::step), {}, [this] { showCalendar([this] { m_ops.step(1); }); }});
    separator(view);
    add(view, "refresh", "Ctrl+R", {fixed(u"Refresh"_s), signedInWith(&Ops::refreshAll), {}, [this] {
                                        async::detach(m_ops.refreshAll(/*userInitiated=*/true, /*catchUp=*/false),
                                                      lcApp, u"Refresh"_s);
                                    }});

    AppMenu* help = addMenu(u"Help"_s);
    add(help, "sendFeedback", "", {fixed(u"Send Feedback\u2026"_s), whenSignedIn, {}, [this] {
                                       // Sets state on the store's selection part instead of
                                       // posting a notification, so it doesn't go through the
                                       // delayed post.
                                       WindowOpener::openMain(m_windows.openMain);
                                       m_store.selectionPart()->setShowFeedback(true);
                                   }});
    add(help, "replayTour", "", {fixed(u"Replay the Tour\u2026"_s), whenSignedIn, {}, [this] {
                                     WindowOpener::openMain(m_windows.openMain);
                                     m_store.selectionPart()->setConfirmReplayTour(true);
                                 }});
    separator(help);
    // Available whether or not anyone is signed in. The site's address plays no part in the
    // enabled state; it is checked when the page is opened.
    add(help, "help", "", {fixed(u"Plenwick Help & FAQ"_s), always, {}, [this] { openWebsitePage(u"/faq"_s); }});
    add(help, "contact", "", {fixed(u"Contact Us"_s), always, {}, [this] { openWebsitePage(u"/contact"_s); }});
}
