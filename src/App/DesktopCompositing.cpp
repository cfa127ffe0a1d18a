/*
 * Decides from the Qt platform's name, and on X11 from who owns one selection; nothing is cached,
 * so each call reflects a compositor started or stopped meanwhile.
 */
#include "App/DesktopCompositing.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <X11/Xlib.h>
#endif

namespace DesktopCompositing {

bool active() {
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return true;
#if QT_CONFIG(xcb)
    if (platform == QLatin1String("xcb")) {
        const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        Display* display = x11 ? x11->display() : nullptr;
        if (!display) return false;
        // Each screen has its own selection: screen 0 gives "_NET_WM_CM_S0". An unowned one means
        // no compositor runs there.
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
        const Atom selection = XInternAtom(display, name.constData(), False);
        return selection != None && XGetSelectionOwner(display, selection) != None;
    }
#endif
    return false;
}

}  // namespace DesktopCompositing
