// What the window says while changes cannot reach the disk: the words for each
// reason, and the store's line coming and going with the local store's writes.

#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Store/AppStoreSetup.h"
#include "Store/Errors/SaveProblem.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace tst_SaveProblem {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// The first test checks the wording for each error number. The second drives a real store through
// a failing write and its recovery, using the error the system itself reports.
class TestSaveProblem : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void init() {
        // Persistence keeps its state for the whole process, so each test starts from a reset one.
        // With the manual clock, a delayed write waits for advanceClock.
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path() + u"/data"_s);
    }

    void cleanupTestCase() { Persistence::Testing::reset(); }

    void words_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        // The ending shared by the reasons that have nothing to do with space. The full disk and
        // the quota name space as the condition instead.
        const QString keeps = u" It keeps them and saves them as soon as it can."_s;
        QTest::newRow("a full disk")
            << ENOSPC
            << u"Plenwick can’t save your changes: the disk is full. It keeps them and saves them as soon as there’s "
               u"space."_s;
        QTest::newRow("a used-up quota")
            << EDQUOT
            << u"Plenwick can’t save your changes: your disk quota is used up. It keeps them and saves them as soon as "
               u"there’s space."_s;
        QTest::newRow("a read-only disk")
            << EROFS << u"Plenwick can’t save your changes: the disk is read-only."_s + keeps;
        QTest::newRow("no right to write")
            << EACCES << u"Plenwick can’t save your changes: it may not write to its data folder."_s + keeps;
        // Reasons without words of their own show the system's text for the error number in
        // brackets.
        QTest::newRow("anything else") << EIO << u"Plenwick can’t save your changes (Input/output error)."_s + keeps;
    }
    void words() {
        QFETCH(int, error);
        QFETCH(QString, text);
        // The message "Could not write" appears in none of the expected texts: the error number
        // picks the words.
        QCOMPARE(saveProblemText(Persistence::WriteHealth{{u"tasks"_s}, u"Could not write"_s, error}), text);
        // A default health has nothing to report and gives no text at all, not an empty one.
        QCOMPARE(saveProblemText(Persistence::WriteHealth{}), std::nullopt);
    }

    // A write that fails shows on the store's line while it fails, and the line
    // goes once the kept change reaches the disk.
    void theLineFollowsTheWrites() {
        // Declared before the store, which holds a pointer to it.
        async::ManualClock clock;
        AppStore store(AppStore::Setup{.clock = &clock});
        QCOMPARE(store.saveProblem(), std::nullopt);

        // A data folder that cannot be made: its parent is a file.
        const QString blocker = m_root.path() + u"/blocker"_s;
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Making a folder below a plain file fails with "Not a directory" whatever rights the user
        // has, so the test does not depend on who runs it.
        AppPaths::setDataDirectoryForTesting(blocker + u"/Plenwick"_s);
        TaskItem task = TaskItem::created(clock.now());
        task.title = u"Kept while the disk says no"_s;
        store.setTasks({task});
        // Brings the delayed write due. The line is then awaited, since it need not appear within
        // this call.
        Persistence::Testing::advanceClock(400ms);
        QTRY_VERIFY(store.saveProblem().has_value());
        QCOMPARE(*store.saveProblem(),
                 u"Plenwick can’t save your changes (Not a directory). It keeps them and saves "
                 u"them as soon as it can."_s);
        // The failed write takes nothing from memory.
        QCOMPARE(store.tasks(), QList<TaskItem>{task});

        AppPaths::setDataDirectoryForTesting(m_root.path() + u"/data"_s);
        // No task is set again here: the kept change is retried by itself once time moves on and
        // the folder can be made.
        Persistence::Testing::advanceClock(1s);
        QTRY_COMPARE(store.saveProblem(), std::nullopt);
        QFile written(Persistence::filePath(QString(Persistence::Key::tasks)));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("Kept while the disk says no"));
    }
};

QTEST_GUILESS_MAIN(TestSaveProblem)
}  // namespace tst_SaveProblem
#include "tst_SaveProblem.moc"
