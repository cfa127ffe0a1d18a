// The palette's view state: the highlight wraps with the arrows, typing puts
// it back on the first row, a pointer that has not moved since never takes it,
// the footer follows the highlighted row, and a click runs its row after the
// palette closes. Without a store the rows are the fixed actions and the ask row.

#include "Views/Main/Shell/CommandPalette/CommandPaletteModel.h"
#include "Views/Main/Shell/ShellState.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_CommandPaletteModel {
using namespace Qt::StringLiterals;

class TestCommandPaletteModel : public QObject {
    Q_OBJECT

private slots:
    void arrowsWrap() {
        CommandPaletteModel model;
        model.setPointerSource([] { return QPointF(5, 5); });
        model.appear();
        QCOMPARE(model.count(), 12);
        model.moveHighlight(-1);
        QCOMPARE(model.highlighted(), 11);
        QVERIFY(model.keyed());
        model.moveHighlight(1);
        QCOMPARE(model.highlighted(), 0);
        model.moveHighlight(1);
        QCOMPARE(model.highlighted(), 1);
        // Typing puts the highlight back without the arrows' scrolling.
        model.setQuery(u"zzqx"_s);
        QCOMPARE(model.highlighted(), 0);
        QVERIFY(!model.keyed());
        QCOMPARE(model.count(), 1);
        model.moveHighlight(1);
        QCOMPARE(model.highlighted(), 0);
    }

    void aStillPointerKeepsTheHighlight() {
        CommandPaletteModel model;
        model.notePointer(QPointF(300, 380));
        model.appear();
        // The palette opened under a pointer that rests over its sixth row.
        model.hover(5, QPointF(300, 380));
        QCOMPARE(model.highlighted(), 0);
        model.notePointer(QPointF(300, 400));
        model.moveHighlight(1);
        model.moveHighlight(1);
        // The list moved under the pointer, which stayed where it was.
        model.hover(5, QPointF(300, 400));
        QCOMPARE(model.highlighted(), 2);
        // The pointer moves: the row under it takes the highlight, and so does the next.
        model.hover(5, QPointF(300, 430));
        QCOMPARE(model.highlighted(), 5);
        model.hover(6, QPointF(300, 430));
        QCOMPARE(model.highlighted(), 6);
        // Typing notes the pointer as well.
        model.setQuery(u"e"_s);
        model.hover(1, QPointF(300, 430));
        QCOMPARE(model.highlighted(), 0);
    }

    void rowsAndFooter() {
        CommandPaletteModel model;
        model.appear();
        const PaletteLine first = model.rows()->get(0).value<PaletteLine>();
        QCOMPARE(first.group, u"Actions"_s);
        QCOMPARE(first.keyText, u"Ctrl+N"_s);
        QCOMPARE(model.rows()->get(1).value<PaletteLine>().group, QString());
        QCOMPARE(model.rows()->get(8).value<PaletteLine>().keyText, QString());
        QCOMPARE(model.returnLabel(), u"Run"_s);
        QCOMPARE(model.tabLabel(), u"Ask Plenwick"_s);
        QSignalSpy labels(&model, &CommandPaletteModel::labelsChanged);
        model.moveHighlight(-4);  // "Open today's brief"
        QCOMPARE(model.returnLabel(), u"Open"_s);
        QCOMPARE(labels.size(), 1);
        model.setQuery(u"Settings plus words that match nothing"_s);
        model.moveHighlight(1);
        QCOMPARE(model.returnLabel(), u"Ask Plenwick"_s);
    }

    void aClickClosesThenRuns() {
        ShellState shell;
        shell.setPaletteOpen(true);
        CommandPaletteModel model;
        model.setShell(&shell);
        model.appear();
        QSignalSpy closed(&shell, &ShellState::paletteOpenChanged);
        model.click(1);  // New task
        QCOMPARE(model.highlighted(), 1);
        QVERIFY(!shell.paletteOpen());
        QCOMPARE(shell.dockTray(), ShellState::DockTray::New);
        QCOMPARE(shell.newKind(), QuickCreateKind::task);
        QCOMPARE(closed.size(), 1);

        shell.setPaletteOpen(true);
        model.submit();  // the highlighted row again
        QCOMPARE(shell.newKind(), QuickCreateKind::task);
        QCOMPARE(shell.newKindRequest(), 2);
        shell.setPaletteOpen(true);
        QVERIFY(!model.altReturn());
        QVERIFY(shell.paletteOpen());
        model.close();
        QVERIFY(!shell.paletteOpen());
    }
};

QTEST_MAIN(TestCommandPaletteModel)
}  // namespace tst_CommandPaletteModel
#include "tst_CommandPaletteModel.moc"
