/*
 * Combines the user's choice, the desktop's settings, the overrides and the OpenGL renderer's name
 * into three flags: dark, reduced motion and software scene. Each source stores its own input and
 * then calls update(), the one place where the flags are worked out and announced. The renderer's
 * name arrives later than the rest, from the render thread, once a watched window's scene graph
 * has started.
 */
#include "Views/Kit/KitAppearance.h"

#include "Support/Kit/Motion.h"
#include "Views/Kit/SystemAppearance.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickWindow>

KitAppearance& KitAppearance::instance() {
    static KitAppearance* appearance = new KitAppearance;  // lives as long as the process
    return *appearance;
}

KitAppearance::KitAppearance() : m_system(new SystemAppearance(QDBusConnection::sessionBus(), this)) {
    connect(m_system, &SystemAppearance::changed, this, &KitAppearance::update);
    update();
}

void KitAppearance::apply(Appearance appearance) {
    if (appearance == m_choice) return;
    m_choice = appearance;
    update();
}

void KitAppearance::setReduceMotionOverride(std::optional<bool> reduce) {
    m_reduceOverride = reduce;
    update();
}

void KitAppearance::setSoftwareSceneOverride(std::optional<bool> software) {
    m_softwareOverride = software;
    update();
}

void KitAppearance::watchRenderer(QQuickWindow* window) {
    // Once a name is known, further windows are not watched.
    if (!window || !m_glRenderer.isEmpty()) return;
    QPointer<QQuickWindow> guarded(window);
    // On the render thread, with the window's context current.
    connect(
        window, &QQuickWindow::sceneGraphInitialized, this,
        [this, guarded] {
            if (!guarded || guarded->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) return;
            QOpenGLContext* context = QOpenGLContext::currentContext();
            if (!context) return;
            const auto* name = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
            const QString renderer = name ? QString::fromLatin1(name) : QString();
            // The name is copied into a queued call because m_glRenderer and changed() belong to
            // this object's thread, not to the render thread this runs on.
            QMetaObject::invokeMethod(
                this,
                [this, renderer] {
                    // Several windows may have been watched before the first one reported; the
                    // first name to arrive stays.
                    if (renderer.isEmpty() || !m_glRenderer.isEmpty()) return;
                    m_glRenderer = renderer;
                    update();
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void KitAppearance::update() {
    bool dark = m_system->prefersDark();
    if (m_choice == Appearance::light) dark = false;
    if (m_choice == Appearance::dark) dark = true;
    // An override wins even when it holds false; an empty one lets the desktop's setting through.
    const bool reduce = m_reduceOverride.value_or(m_system->reduceMotion());
    const bool softwareBackend = QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
                                 QQuickWindow::sceneGraphBackend() == QLatin1StringView("software");
    const bool software = m_softwareOverride.value_or(kit::softwareScene(softwareBackend, m_glRenderer));
    // The flags are compared together and stored together before the signal, so a listener never
    // reads a mix of old and new, and an input that alters no flag causes no signal.
    if (dark == m_dark && reduce == m_reduceMotion && software == m_softwareScene) return;
    m_dark = dark;
    m_reduceMotion = reduce;
    m_softwareScene = software;
    emit changed();
}
