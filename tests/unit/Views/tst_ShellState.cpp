// The main window's shell state: its defaults, that a write of an equal value
// notifies nobody while the request counters always do, and its operations.

#include "Views/Main/Shell/ShellState.h"

#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>

namespace tst_ShellState {
using namespace Qt::StringLiterals;

namespace {

// Counts the notifications of every observed property.
class Watch {
public:
    // Starts at propertyOffset(), so the properties ShellState declares itself are covered while
    // those inherited from QObject, such as objectName, are left out. The spies attach here, which
    // means a change made before the Watch is built is not counted.
    explicit Watch(ShellState& shell) {
        const QMetaObject* meta = shell.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal()) continue;
            const QMetaMethod signal = property.notifySignal();
            // Two properties may name the same notify signal. A second spy on it would add
            // nothing, so the first one stays and each emission is counted once.
            if (m_spies.count(signal.name())) continue;
            m_spies[signal.name()] = std::make_unique<QSignalSpy>(&shell, signal);
        }
    }
    // at() throws for a name that no observed property notifies with, so a misspelled signal stops
    // the test instead of reading as a count of zero.
    int count(const char* signal) const { return int(m_spies.at(signal)->count()); }
    // The signals that fired, each with its count ("pageChanged×1").
    QStringList fired() const {
        QStringList out;
        for (const auto& [name, spy] : m_spies)
            if (spy->count()) out << QString::fromLatin1(name) + u'×' + QString::number(spy->count());
        // Expected lists have to follow this string order, not the order in which the signals
        // fired: findTimeChanged comes before pageChanged even when the page changed first.
        out.sort();
        return out;
    }

private:
    // Keyed by the bare signal name, without parameters. The spies sit behind unique_ptr because a
    // QSignalSpy cannot be copied.
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> m_spies;
};

// An assistant that writes down what ask() does to it.
class Assistant final : public ShellAssistant {
public:
    // Starts with text in it, so that a prompt which leaves the draft alone can be told from one
    // that replaces it with nothing.
    QString draft = u"half-typed"_s;
    // One shared list for the three overrides keeps their order, so comparing it catches a call
    // that is missing, doubled or out of turn.
    QStringList calls;
    void setDraft(const QString& text) override {
        draft = text;
        calls << u"draft"_s;
    }
    void clearPanelForPlenwick() override { calls << u"clear"_s; }
    void requestComposerFocus() override { calls << u"focus"_s; }
};

}  // namespace

// Each slot builds its own ShellState, so the slots can run in any order and a counter read in one
// of them starts from zero.
class TestShellState : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        const ShellState shell;
        QCOMPARE(shell.page(), ShellState::Page::Calendar);
        QVERIFY(shell.panelOpen());
        QCOMPARE(shell.panelTab(), ShellState::PanelTab::NeedsYou);
        QVERIFY(!shell.paletteOpen());
        QVERIFY(!shell.notificationsOpen());
        QVERIFY(!shell.findTimeMorph());
        QCOMPARE(shell.dockTray(), ShellState::DockTray::NoTray);
        QCOMPARE(shell.newKind(), QuickCreateKind::event);
        QCOMPARE(shell.newKindRequest(), 0);
        QCOMPARE(shell.taskSearchFocusRequest(), 0);
        QCOMPARE(shell.newTaskFocusRequest(), 0);
        QVERIFY(!shell.findTime());
        QVERIFY(!shell.findTimeKey());
    }

    // Every write of the value a property already holds is silent.
    void equalWritesNotifyNobody() {
        ShellState shell;
        const Watch watch(shell);
        // This write and those below repeat the values that defaults() pins. If a default changes,
        // the matching line here has to follow, or the write becomes a real change and shows up in
        // fired().
        shell.setPage(ShellState::Page::Calendar);
        shell.setPanelOpen(true);
        shell.setPanelTab(ShellState::PanelTab::NeedsYou);
        shell.setPaletteOpen(false);
        shell.setNotificationsOpen(false);
        shell.setFindTimeMorph(false);
        shell.setDockTray(ShellState::DockTray::NoTray);
        // There is no separate inbox flag behind this call: with the tray at NoTray, closing the
        // inbox leaves the tray as it is, so nothing is announced.
        shell.setInboxOpen(false);
        shell.setNewKind(QuickCreateKind::event);
        shell.setFindTime(std::nullopt);
        QCOMPARE(watch.fired(), QStringList());

        shell.setPage(ShellState::Page::Tasks);
        shell.setPage(ShellState::Page::Tasks);
        // The same object is written twice, so the id matches as well as the text and the second
        // write counts as equal. openFindTime() differs here: it makes a new id on each call.
        const FindTimeRequest request{.id = QUuid::createUuid(), .text = u"lunch"_s};
        shell.setFindTime(request);
        shell.setFindTime(request);
        // The Watch has been counting since the top of the test, so the ×1 entries also confirm
        // that the block of equal writes added nothing.
        QCOMPARE(watch.fired(), (QStringList{u"findTimeChanged×1"_s, u"pageChanged×1"_s}));
    }

    // A request is a step of a counter rather than a flag, so asking for focus a second time is a
    // new value and notifies again: two calls give 2 and two signals.
    void countersNotifyEveryStep() {
        ShellState shell;
        const Watch watch(shell);
        shell.requestTaskSearchFocus();
        shell.requestTaskSearchFocus();
        shell.requestNewTaskFocus();
        QCOMPARE(shell.taskSearchFocusRequest(), 2);
        QCOMPARE(shell.newTaskFocusRequest(), 1);
        QCOMPARE(watch.count("taskSearchFocusRequestChanged"), 2);
        QCOMPARE(watch.count("newTaskFocusRequestChanged"), 1);
    }

    // The same kind twice: the kind stays, the request counter moves twice.
    void openNewTwice() {
        ShellState shell;
        shell.setPaletteOpen(true);
        // Built after the palette is opened, so the one paletteOpenChanged it reports is the
        // closing done by openNew().
        const Watch watch(shell);
        shell.openNew(QuickCreateKind::event);
        shell.openNew(QuickCreateKind::event);
        QCOMPARE(shell.newKind(), QuickCreateKind::event);
        QCOMPARE(shell.newKindRequest(), 2);
        QVERIFY(!shell.paletteOpen());
        QCOMPARE(shell.dockTray(), ShellState::DockTray::New);
        // The first call closes the palette and opens the New tray; the second finds both that way
        // already, so only the counter notifies again. newKindChanged is absent because event is
        // the default kind.
        QCOMPARE(watch.fired(),
                 (QStringList{u"dockTrayChanged×1"_s, u"newKindRequestChanged×2"_s, u"paletteOpenChanged×1"_s}));
        shell.openNew(u"task"_s);
        QCOMPARE(shell.newKind(), QuickCreateKind::task);
    }

    // The calls column fixes an order too: the draft is written before the panel is cleared, and
    // the focus request comes last. An empty prompt skips the draft step but still clears and
    // focuses.
    void ask_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("draft");
        QTest::addColumn<QStringList>("calls");
        // A half-typed message survives an empty prompt; a prompt replaces it exactly.
        QTest::newRow("empty prompt") << QString() << u"half-typed"_s << QStringList{u"clear"_s, u"focus"_s};
        QTest::newRow("prompt with spaces")
            << u"  plan my week "_s << u"  plan my week "_s << QStringList{u"draft"_s, u"clear"_s, u"focus"_s};
    }
    void ask() {
        QFETCH(QString, prompt);
        ShellState shell;
        // Opening the palette and the inbox first gives ask() something to close; on a fresh state
        // both checks below would hold without it.
        shell.setPaletteOpen(true);
        shell.setInboxOpen(true);
        Assistant assistant;
        shell.ask(prompt, assistant);
        QTEST(assistant.draft, "draft");
        QTEST(assistant.calls, "calls");
        QVERIFY(!shell.paletteOpen());
        QCOMPARE(shell.dockTray(), ShellState::DockTray::NoTray);
        QCOMPARE(shell.panelTab(), ShellState::PanelTab::Chat);
        QVERIFY(shell.panelOpen());
    }

    // With the panel already open on the chat, asking again tells neither of them.
    void askWithThePanelOnChat() {
        ShellState shell;
        // Set before the Watch exists, so the move to the chat tab is not counted. The panel
        // itself is open by default.
        shell.setPanelTab(ShellState::PanelTab::Chat);
        Assistant assistant;
        const Watch watch(shell);
        shell.ask(QString(), assistant);
        QCOMPARE(watch.fired(), QStringList());
        QCOMPARE(assistant.calls, (QStringList{u"clear"_s, u"focus"_s}));
    }

    // The flag is decided anew on each call: the first, made with the palette and the New tray
    // open, sets findTimeMorph, and the second, made with neither, clears it.
    void openFindTime() {
        ShellState shell;
        shell.setPaletteOpen(true);
        shell.setDockTray(ShellState::DockTray::New);
        shell.openFindTime(u"lunch with Bo"_s);
        QVERIFY(shell.findTimeMorph());
        QVERIFY(!shell.paletteOpen());
        QCOMPARE(shell.dockTray(), ShellState::DockTray::NoTray);
        QCOMPARE(shell.findTime()->text, u"lunch with Bo"_s);
        const QUuid first = shell.findTime()->id;

        // Again from elsewhere with the same text: no morph, a new request.
        QSignalSpy changed(&shell, &ShellState::findTimeChanged);
        shell.openFindTime(u"lunch with Bo"_s);
        QVERIFY(!shell.findTimeMorph());
        QVERIFY(shell.findTime()->id != first);
        // The text is unchanged, yet the request differs by its id, so the write is not an equal
        // one and observers hear of it.
        QCOMPARE(changed.count(), 1);
    }

    void inboxOpen_data() {
        QTest::addColumn<ShellState::DockTray>("before");
        QTest::addColumn<bool>("open");
        QTest::addColumn<ShellState::DockTray>("after");
        using T = ShellState::DockTray;
        QTest::newRow("open replaces the new tray") << T::New << true << T::Inbox;
        QTest::newRow("open from none") << T::NoTray << true << T::Inbox;
        // Closing the inbox touches the tray only if the inbox is what it shows; otherwise a late
        // close would take away a tray opened in the meantime.
        QTest::newRow("close leaves the new tray") << T::New << false << T::New;
        QTest::newRow("close the inbox") << T::Inbox << false << T::NoTray;
    }
    void inboxOpen() {
        QFETCH(ShellState::DockTray, before);
        QFETCH(bool, open);
        ShellState shell;
        shell.setDockTray(before);
        shell.setInboxOpen(open);
        QTEST(shell.dockTray(), "after");
        // inboxOpen() is a view of the dock tray, so the two have to agree after every row.
        QCOMPARE(shell.inboxOpen(), shell.dockTray() == ShellState::DockTray::Inbox);
    }

    void rawValues_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isPage");
        QTest::addColumn<int>("page");
        QTest::newRow("plenwick") << u"plenwick"_s << true << int(ShellState::Page::Plenwick);
        QTest::newRow("today") << u"today"_s << true << int(ShellState::Page::Today);
        // The lookup is case-sensitive. The 0 in the rows without a page is filler, as rawValues()
        // compares the page only when one was found.
        QTest::newRow("capital C") << u"Calendar"_s << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
    }
    void rawValues() {
        QFETCH(QString, text);
        QFETCH(bool, isPage);
        QFETCH(int, page);
        const std::optional<ShellState::Page> found = ShellState::pageFromRawValue(text);
        QCOMPARE(found.has_value(), isPage);
        if (found) {
            QCOMPARE(int(*found), page);
            // Checks the way back as well, so the text and the page have to map to each other in
            // both directions.
            QCOMPARE(ShellState::rawValue(*found), text);
        }
    }

    void notificationObjects_data() {
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<ShellState::PanelTab>("tab");
        QTest::addColumn<QuickCreateKind>("kind");
        using Tab = ShellState::PanelTab;
        QTest::newRow("none") << QVariant() << Tab::NeedsYou << QuickCreateKind::event;
        QTest::newRow("chat") << QVariant(u"chat"_s) << Tab::Chat << QuickCreateKind::event;
        QTest::newRow("toSchedule") << QVariant(u"toSchedule"_s) << Tab::ToSchedule << QuickCreateKind::event;
        QTest::newRow("task") << QVariant(u"task"_s) << Tab::NeedsYou << QuickCreateKind::task;
        QTest::newRow("another type") << QVariant(2) << Tab::NeedsYou << QuickCreateKind::event;
    }
    // One object goes through both functions. A name that means a tab leaves the kind at event,
    // one that means a kind leaves the tab at NeedsYou, and a value that is no string gives both
    // fallbacks.
    void notificationObjects() {
        QFETCH(QVariant, object);
        QTEST(ShellState::panelTabFromObject(object), "tab");
        QTEST(ShellState::newKindFromObject(object), "kind");
    }
};

QTEST_GUILESS_MAIN(TestShellState)
}  // namespace tst_ShellState
#include "tst_ShellState.moc"
