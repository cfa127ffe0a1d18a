#pragma once

// Whether the desktop draws windows through a compositor, so that a window's
// transparent pixels show what lies behind it: always under Wayland; on X11
// while a compositing manager holds the screen's _NET_WM_CM_S<n> selection;
// never elsewhere (the offscreen platform of tests included).
namespace DesktopCompositing {
bool active();
}
