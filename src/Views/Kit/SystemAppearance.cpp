/*
 * Settles two flags, dark and reduced motion, and emits changed() only when one of them really
 * flips. Portal replies and change signals both end in apply(), while followPalette() supplies
 * light or dark whenever the portal has stated no preference. m_portalScheme decides which source
 * rules: while it is set, palette changes are ignored.
 */
#include "Views/Kit/SystemAppearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kService = u"org.freedesktop.portal.Desktop"_s;
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kInterface = u"org.freedesktop.portal.Settings"_s;
const QString kAppearance = u"org.freedesktop.appearance"_s;
const QString kColorScheme = u"color-scheme"_s;
const QString kInterfaceSettings = u"org.gnome.desktop.interface"_s;
const QString kAnimations = u"enable-animations"_s;

// Read answers a variant inside a variant; SettingChanged one variant.
QVariant unwrap(QVariant v) {
    // Peels at most three layers, which covers both shapes and keeps the loop bounded.
    for (int i = 0; i < 3 && v.canConvert<QDBusVariant>() && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++i)
        v = v.value<QDBusVariant>().variant();
    return v;
}
}  // namespace

SystemAppearance::SystemAppearance(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {
    // Runs first so that there is an answer at once; the portal's replies arrive later through the
    // event loop.
    followPalette();
    if (qApp) qApp->installEventFilter(this);
    if (!m_bus.isConnected()) return;
    // Only the portal's own name may change the settings.
    m_bus.connect(kService, kPath, kInterface, u"SettingChanged"_s, this, SLOT(settingChanged(QDBusMessage)));
    // Read after subscribing, so a change made in between still arrives as a signal.
    read(kAppearance, kColorScheme);
    read(kInterfaceSettings, kAnimations);
}

std::optional<bool> SystemAppearance::darkFromColorScheme(uint value) {
    if (value == 1) return true;
    if (value == 2) return false;
    return std::nullopt;
}

void SystemAppearance::read(const QString& ns, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Read"_s);
    call << ns << key;
    // Doesn't block: the call gives up after 2000 ms and then finishes as an error. The watcher is
    // a child of this object, so it can't outlive it.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ns, key](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // No portal, or a portal without this setting: the fallback stays.
        if (reply.isError()) return;
        apply(ns, key, unwrap(QVariant::fromValue(reply.value())));
    });
}

void SystemAppearance::settingChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    // Expects namespace, key and value; a message of another shape is dropped.
    if (args.size() != 3 || args[0].metaType() != QMetaType::fromType<QString>() ||
        args[1].metaType() != QMetaType::fromType<QString>())
        return;
    apply(args[0].toString(), args[1].toString(), unwrap(args[2]));
}

void SystemAppearance::apply(const QString& ns, const QString& key, const QVariant& value) {
    if (ns == kAppearance && key == kColorScheme) {
        bool ok = false;
        const uint scheme = value.toUInt(&ok);
        if (!ok) return;
        m_portalScheme = true;
        const std::optional<bool> dark = darkFromColorScheme(scheme);
        // The flag must be cleared before followPalette(), which returns early while it is set.
        // Besides 0, an unknown value such as 3 also comes through here.
        if (!dark) {
            // No preference: the palette decides.
            m_portalScheme = false;
            followPalette();
            return;
        }
        if (*dark == m_prefersDark) return;
        m_prefersDark = *dark;
        emit changed();
    } else if (ns == kInterfaceSettings && key == kAnimations) {
        if (value.metaType() != QMetaType::fromType<bool>()) return;
        // The setting says whether to animate, so it is inverted: false turns reduceMotion on.
        const bool reduce = !value.toBool();
        if (reduce == m_reduceMotion) return;
        m_reduceMotion = reduce;
        emit changed();
    }
}

void SystemAppearance::followPalette() {
    if (m_portalScheme || !qGuiApp) return;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255, so a window colour at 127 counts as dark and one at 128 as
    // light.
    const bool dark = window.lightness() < 128;
    if (dark == m_prefersDark) return;
    m_prefersDark = dark;
    emit changed();
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees the events of other objects too, hence the test of
    // watched. The event is passed on, not consumed.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) followPalette();
    return QObject::eventFilter(watched, event);
}
