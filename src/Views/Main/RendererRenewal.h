#pragma once

// A window's scene renderer made afresh at its next frame. The renderer keeps
// every batch it has drawn in a pool for later frames, each batch's vertex and
// index buffers at the largest size they ever took, and gives none of them
// back while it lives: each new content of a long-lived window (a sign-out,
// another user's first run, a sign-in) adds to what is kept. A new renderer
// starts with no pool and draws the same scene. Main thread only.

#include <functional>

class QQuickWindow;

namespace RendererRenewal {

// The window's current renderer and its pool go at the start of its next
// scene sync, on the render thread, and that sync makes a new one; a frame is
// asked for. `done` (may be empty) runs on the main thread once the frame
// drawn by the new renderer is on screen. A window not yet drawing does not
// wait: its first frame makes its first renderer anyway.
void renew(QQuickWindow& window, std::function<void()> done = {});

}  // namespace RendererRenewal
