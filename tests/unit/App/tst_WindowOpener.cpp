/*
 * Checks which windows count as the main one and that opening it brings it back to the front. A
 * table gives the rule: an identifier containing main in small letters, or a title equal to the
 * application's name, letter case included. Two tests with real windows then call openMain() on a
 * closed and on a minimised window and look at visibility, state and focus.
 */
#include "App/WindowOpener.h"
#include "Support/AppActions.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

namespace tst_WindowOpener {
using namespace Qt::StringLiterals;

class TestWindowOpener : public QObject {
    Q_OBJECT

private slots:
    void isMainWindow_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("matches");
        QTest::newRow("identifier main") << u"main"_s << QString() << true;
        QTest::newRow("identifier containing main") << u"app-main-1"_s << u"Untitled"_s << true;
        QTest::newRow("identifier in capitals") << u"MAIN"_s << QString() << false;
        QTest::newRow("title") << QString() << u"Plenwick"_s << true;
        QTest::newRow("title with another identifier") << u"settings"_s << u"Plenwick"_s << true;
        QTest::newRow("title in other letter case") << QString() << u"plenwick"_s << false;
        QTest::newRow("longer title") << QString() << u"Plenwick Settings"_s << false;
        QTest::newRow("neither") << u"settings"_s << u"Settings"_s << false;
    }

    void isMainWindow() {
        QFETCH(QString, identifier);
        QFETCH(QString, title);
        QFETCH(bool, matches);
        QCOMPARE(WindowOpener::isMainWindow(identifier, title), matches);
    }

    void openMainReopensActivatesAndRaises() {
        int activations = 0;
        AppActions::setActivateApplication([&activations] { ++activations; });

        // It has no object name and its title is in small letters, so neither part of the rule
        // matches and it must not be taken for the main window.
        QWindow other;
        other.setTitle(u"plenwick"_s);
        other.show();
        QWindow main;
        main.setObjectName(u"scene-main"_s);
        main.setTitle(u"Untitled"_s);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Closed by the user.
        main.close();
        QVERIFY(!main.isVisible());
        // Focus moves away first, so the last check cannot pass on focus left over from before.
        other.requestActivate();
        QTRY_COMPARE(QGuiApplication::focusWindow(), &other);

        int reopened = 0;
        WindowOpener::openMain([&] {
            ++reopened;
            main.show();
        });
        QCOMPARE(reopened, 1);
        QCOMPARE(activations, 1);
        QVERIFY(main.isVisible());
        QTRY_COMPARE(QGuiApplication::focusWindow(), &main);

        // The hook captures the local counter by reference, so it is taken out before the counter
        // goes.
        AppActions::setActivateApplication({});
    }

    void minimisedMainWindowComesBack() {
        QWindow main;
        main.setTitle(u"Plenwick"_s);
        main.show();
        main.showMinimized();
        // With an empty callback, openMain() itself has to bring the window back.
        WindowOpener::openMain({});
        QVERIFY(!(main.windowStates() & Qt::WindowMinimized));
        QVERIFY(main.isVisible());
    }
};

QTEST_MAIN(TestWindowOpener)
}  // namespace tst_WindowOpener
#include "tst_WindowOpener.moc"
