/*
 * Each getter builds its light/dark pair and picks a side at the moment of the call, so no colour
 * is stored; the constructor forwards the appearance's change signal, which makes QML bindings
 * read the getters again.
 */
#include "Views/Main/Sidebar/SidebarTokens.h"

#include "Support/Kit/ColorPair.h"
#include "Views/Kit/KitAppearance.h"

using namespace Qt::StringLiterals;

namespace {

bool dark() { return KitAppearance::instance().dark(); }

}  // namespace

SidebarTokens::SidebarTokens(QObject* parent) : QObject(parent) {
    connect(&KitAppearance::instance(), &KitAppearance::changed, this, &SidebarTokens::appearanceChanged);
}

QColor SidebarTokens::well() const { return kit::ColorPair{kit::black(0.05), kit::white(0.09)}.resolve(dark()); }

QColor SidebarTokens::rowHover() const { return kit::ColorPair{kit::black(0.035), kit::white(0.06)}.resolve(dark()); }

QColor SidebarTokens::amber() const { return kit::ColorPair{kit::hex(u"B25E09"), kit::hex(u"FFB340")}.resolve(dark()); }
