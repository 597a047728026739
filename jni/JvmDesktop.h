#pragma once
// What a phone gives the library and a desktop Java VM does not: the app's folders, a drawing
// surface, sound. Here they come from system properties (or the environment), an offscreen
// context, and SDL's silent audio driver; a trace file lets a test read what the game did.
#include <jni.h>

#include <string>

#include "common/Session.h"

namespace jvmdesktop {

// Reads the folders and the trace's file from the settings, opens the trace, and gives the audio
// backend. False with `error` when the trace cannot be written.
bool readSettings(JNIEnv* env, platform::SessionSettings& out, std::string& error);
// When no graphics context is current, makes an offscreen one of w x h pixels. False with `error`
// when there is nothing to draw into.
bool makeSurface(int w, int h, std::string& error);
// The framebuffer frames are drawn into: the offscreen one, or 0 (the host surface's own).
unsigned framebuffer();
// A new surface on a phone comes with a new context; for our own offscreen surface make one too,
// so the re-creation path rebuilds the graphics state for real. Nothing to do on a host surface.
bool renewOwnSurface(std::string& error);
// Writes the offscreen surface's current frame as a PNG; false on a host surface or a write error.
bool saveFrame(const std::string& path);

}  // namespace jvmdesktop
