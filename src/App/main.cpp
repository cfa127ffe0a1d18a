#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Plenwick"));
    QGuiApplication::setOrganizationName(QStringLiteral("Plenwick"));
    QGuiApplication::setOrganizationDomain(QStringLiteral("plenwick.app"));
    QGuiApplication::setDesktopFileName(QStringLiteral("app.plenwick.Plenwick"));

    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Plenwick/Views/Main/MainWindow.qml")));
    return app.exec();
}
