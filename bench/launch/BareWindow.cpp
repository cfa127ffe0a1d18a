// The yardstick of the launch benchmark: a bare Qt Quick window of the main
// window's size, made and shown the way the program makes its windows, and
// marked by the same launch times.
#include "App/LaunchTimes.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\n"
        "Window { width: 1400; height: 880; title: \"Bare\"\n"
        "  Rectangle { anchors.fill: parent; color: \"#f6f6f4\" } }\n",
        QUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window) {
        qCritical("%s", qUtf8Printable(component.errorString()));
        return 1;
    }
    // It has nothing to load: its first frame is its loaded one.
    if (LaunchTimes::wanted())
        new LaunchTimes(
            window, [] { return true; }, window);
    window->show();
    const int code = app.exec();
    delete window;
    return code;
}
