// The main window's choice between the first-run flow and the shell, its
// minimum size, and when the welcome curtain comes up.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Support/AsyncClock.h"
#include "Views/Kit/KitPlatform.h"
#include "Views/Main/MainWindowModel.h"
#include "Views/Main/Shell/ShellLayoutModel.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Onboarding/Flow/OnboardingFlowModel.h"

#include <QRect>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_MainWindowModel {
using namespace Qt::StringLiterals;
using namespace readmodel;

class TestMainWindowModel : public QObject {
    Q_OBJECT

    QTemporaryDir m_defaults;
    std::optional<ScratchData> m_data;
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<MainWindowModel> m_model;

private slots:
    void initTestCase() { UserDefaults::useFileForTesting(m_defaults.filePath(u"defaults.ini"_s)); }
    void cleanupTestCase() { UserDefaults::useFileForTesting(QString()); }

    void init() {
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(at("2025-03-04T10:00:00+01:00"));
        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = m_clock.get()});
        m_model = std::make_unique<MainWindowModel>();
    }
    void cleanup() {
        m_model.reset();
        m_store.reset();
        m_data.reset();
    }

    void showsShell_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("authenticating");
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("needsConnect");
        QTest::addColumn<bool>("shell");
        QTest::newRow("signed out") << false << false << false << true << false << false;
        QTest::newRow("signed in, no first-run flow") << true << false << false << false << true << true;
        QTest::newRow("no first-run flow, signing in") << true << true << false << false << false << true;
        QTest::newRow("first run not finished") << true << false << true << false << false << false;
        QTest::newRow("finished, a calendar to connect") << true << false << true << true << true << false;
        QTest::newRow("finished and connected") << true << false << true << true << false << true;
        // The first sync after a sign-in decides whether a calendar is missing.
        QTest::newRow("finished, the sign-in still syncing") << true << true << true << true << false << false;
    }
    void showsShell() {
        QFETCH(bool, signedIn);
        QFETCH(bool, authenticating);
        QFETCH(bool, firstRun);
        QFETCH(bool, finished);
        QFETCH(bool, needsConnect);
        QTEST(MainWindowModel::showsShell(signedIn, authenticating, firstRun, finished, needsConnect), "shell");
    }

    // Another user's sign-in wipes the earlier user's data; the first run's
    // flags go with it, so the new user is walked through from the start.
    // They are kept aside for the earlier user, who finds them again on her
    // return, with the shell's layout flags and the page she left.
    void anotherUserStartsTheFirstRunAfresh() {
        UserDefaults& defaults = UserDefaults::instance();
        const QString rail = QString::fromLatin1(ShellLayoutModel::kRailOpenKey);
        const QString frame = u"windowFrame.main"_s;
        defaults.setValue(QString::fromLatin1(OnboardingFlags::kStarted), true);
        defaults.setValue(QString::fromLatin1(OnboardingFlags::kFinished), true);
        defaults.setValue(rail, true);
        defaults.setValue(frame, QRect(10, 20, 1400, 880));
        ShellState shell;
        shell.setPage(ShellState::Page::Tasks);
        shell.setPaletteOpen(true);
        m_model->setStore(m_store.get());
        m_model->setShell(&shell);
        QSignalSpy railReaders(&defaults, &UserDefaults::changed);

        emit m_store->userSwitched(u"ana"_s, u"ben"_s);
        QVERIFY(!OnboardingFlags::started());
        QVERIFY(!OnboardingFlags::finished());
        QVERIFY(!defaults.flag(rail, false));
        QVERIFY(railReaders.contains(QVariantList{rail}));
        QCOMPARE(shell.page(), ShellState::Page::Calendar);
        QVERIFY(!shell.paletteOpen());
        // The window's frame is this computer's, whoever uses it.
        QCOMPARE(defaults.value(frame).toRect(), QRect(10, 20, 1400, 880));

        defaults.setValue(QString::fromLatin1(OnboardingFlags::kStarted), true);
        shell.setPage(ShellState::Page::Today);
        emit m_store->userSwitched(u"ben"_s, u"ana"_s);
        QVERIFY(OnboardingFlags::started());
        QVERIFY(OnboardingFlags::finished());
        QVERIFY(defaults.flag(rail, false));
        QCOMPARE(shell.page(), ShellState::Page::Tasks);

        // Ben, back once more, finds his own: started, not finished.
        emit m_store->userSwitched(u"ana"_s, u"ben"_s);
        QVERIFY(OnboardingFlags::started());
        QVERIFY(!OnboardingFlags::finished());
        QCOMPARE(shell.page(), ShellState::Page::Today);
    }

    // Opening on the shell raises no curtain; arriving later does, once per
    // arrival; leaving never does. The minimum size follows the branch.
    void curtainOnArrival() {
        m_store->setSession(ana());
        m_model->setStore(m_store.get());
        m_model->noteEntry(true);
        QVERIFY(m_model->showsShell());
        QCOMPARE(m_model->minimumSize(), MainWindowModel::kShellMinimum);
        QVERIFY(!m_model->showWelcome());

        m_store->setSession(std::nullopt);
        QVERIFY(!m_model->showsShell());
        QCOMPARE(m_model->minimumSize(), MainWindowModel::kFirstRunMinimum);
        QVERIFY(!m_model->showWelcome());

        m_store->setSession(ana());
        QVERIFY(m_model->showWelcome());
        // No calendar account yet: the curtain has no data to wait for.
        QVERIFY(!m_model->curtainWaitsForData());
        m_model->curtainFinished();
        QVERIFY(!m_model->showWelcome());

        // Leaving the shell while the curtain is up takes it down with it.
        m_store->setSession(std::nullopt);
        m_store->setSession(ana());
        QVERIFY(m_model->showWelcome());
        m_store->setSession(std::nullopt);
        QVERIFY(!m_model->showWelcome());
    }

    // A window that opens while the keyring is still asked shows neither branch,
    // and the restored session is how it opens, not an arrival.
    void restoredSessionIsNoArrival() {
        m_store->setIsRestoringSession(true);
        m_model->setStore(m_store.get());
        m_model->noteEntry(true);
        QVERIFY(m_model->restoring());
        QVERIFY(!m_model->showsShell());

        QSignalSpy shell(m_model.get(), &MainWindowModel::showsShellChanged);
        m_store->setSession(ana());
        m_store->setIsRestoringSession(false);
        QVERIFY(!m_model->restoring());
        QVERIFY(m_model->showsShell());
        QCOMPARE(shell.count(), 1);
        QVERIFY(!m_model->showWelcome());

        // Later arrivals still raise it.
        m_store->setSession(std::nullopt);
        m_store->setSession(ana());
        QVERIFY(m_model->showWelcome());
    }

    // What an old content held is given back after a swap of the window's
    // content; the state the window opens on replaced nothing, and dropping the
    // renderer's caches then would only have them all made again.
    void givesBackMemoryAfterSwapsOnly_data() {
        QTest::addColumn<bool>("restoring");
        QTest::newRow("session restored as the window opens") << true;
        QTest::newRow("signed in before the window opens") << false;
    }
    void givesBackMemoryAfterSwapsOnly() {
        QFETCH(bool, restoring);
        if (restoring) {
            m_store->setIsRestoringSession(true);
            m_model->setStore(m_store.get());
            m_model->noteEntry(true);
            m_store->setSession(ana());
            m_store->setIsRestoringSession(false);
        } else {
            m_store->setSession(ana());
            m_model->setStore(m_store.get());
            m_model->noteEntry(true);
        }
        QVERIFY(m_model->showsShell());
        QVERIFY(!m_model->givesBackMemorySoon());

        m_store->setSession(std::nullopt);
        QVERIFY(m_model->givesBackMemorySoon());
        // Back in the shell, once the curtain has played.
        m_store->setSession(ana());
        QVERIFY(m_model->showWelcome());
        m_model->curtainFinished();
        QVERIFY(m_model->givesBackMemorySoon());
    }

    // Nothing stored: the restore ends signed out, and a sign-in then is an arrival.
    void restoreEndingSignedOut() {
        m_store->setIsRestoringSession(true);
        m_model->setStore(m_store.get());
        m_model->noteEntry(true);
        m_store->setIsRestoringSession(false);
        QVERIFY(!m_model->showsShell());
        m_store->setSession(ana());
        QVERIFY(m_model->showWelcome());
    }
};

QTEST_GUILESS_MAIN(TestMainWindowModel)
}  // namespace tst_MainWindowModel
#include "tst_MainWindowModel.moc"
