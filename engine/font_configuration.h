#pragma once

// fontconfig reads the system's font configuration, tens of files, the first
// time any font is asked for, which on X11 is several milliseconds of the
// wait for the first frame. The host starts the reading on a thread while the
// platform connects to the display; the engine waits for it before the app
// library loads, so that nothing asks for a font while it is read. Where
// fonts come without fontconfig, and on the off-screen platforms, both calls
// do nothing.
namespace engine::font_configuration {

// At the start of the process, before the application object exists.
void beginReading();
// Before anything asks for a font; at once when nothing was begun or the
// reading is done. The process's exit waits for a reading never awaited.
void awaitReading();

}   // namespace engine::font_configuration
