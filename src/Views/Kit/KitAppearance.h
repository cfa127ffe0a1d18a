#pragma once

#include "Models/Appearance.h"
#include <optional>

#include <QObject>
#include <QString>

class QQuickWindow;
class SystemAppearance;

// The appearance every token resolves against: the user's choice (system, light,
// dark) over what the desktop asks for. One per process; the application puts
// the store's setting into effect through it.
class KitAppearance : public QObject {
    Q_OBJECT

public:
    static KitAppearance& instance();

    // Puts the user's choice into effect; idempotent.
    void apply(Appearance appearance);
    Appearance choice() const { return m_choice; }

    bool dark() const { return m_dark; }
    bool reduceMotion() const { return m_reduceMotion; }
    // Overrides the desktop's animation setting (tests and screenshots); nullopt follows it again.
    void setReduceMotionOverride(std::optional<bool> reduce);

    // Whether frames are drawn in software (Qt's software renderer or OpenGL on a
    // software rasteriser, learnt from the first window whose scene graph starts).
    bool softwareScene() const { return m_softwareScene; }
    // Learns the OpenGL renderer once the window's scene graph is up.
    void watchRenderer(QQuickWindow* window);
    // Tests and screenshots: treat the scene as drawn in software or not; nullopt detects it again.
    void setSoftwareSceneOverride(std::optional<bool> software);

    SystemAppearance& system() const { return *m_system; }

signals:
    void changed();

private:
    KitAppearance();
    void update();

    SystemAppearance* m_system;
    Appearance m_choice = Appearance::system;
    std::optional<bool> m_reduceOverride;
    std::optional<bool> m_softwareOverride;
    QString m_glRenderer;
    bool m_softwareScene = false;
    bool m_dark = false;
    bool m_reduceMotion = false;
};
