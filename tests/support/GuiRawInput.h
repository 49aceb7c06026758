#pragma once
// Input sent to the X server as a hand gives it, without running the
// program's event loop: the toolkit's simulator runs the loop after every
// event it sends, which inside a wait would let the test, not the program,
// decide what becomes of the input. The program meets it when its own loop
// reads it. GUI tests only.
#include <wx/gdicmn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

/// A left click at a screen point, with Shift held when `shift`; false when
/// the server cannot take it.
bool SendRawClick(int x, int y, bool shift = false);
/// One key, with Alt held when `alt`; `key` is a lower-case letter.
bool SendRawKey(char key, bool alt);
/// One key with Ctrl held; `key` is a lower-case letter.
bool SendRawControlKey(char key);
/// A right click at a screen point.
bool SendRawRightClick(int x, int y);
/// A click of the middle button at a screen point (it pastes in a field).
bool SendRawMiddleClick(int x, int y);
/// Two left clicks at a screen point, as quick as a double click.
bool SendRawDoubleClick(int x, int y);
/// One key named as the X server names it ("Down", "Delete", "Home"), with
/// Shift held when `shift`.
bool SendRawNamedKey(const char* name, bool shift = false);
/// Keys held down together, in order, then let go the other way round
/// ({"Control_L", "Next"}: Ctrl+PgDn), each named as the X server names it.
bool SendRawChord(const std::vector<std::string>& names);
/// One turn of the wheel, up or down, with the pointer at a screen point.
bool SendRawWheel(int x, int y, bool down);
/// The left button pressed at the first screen point of `path`, the pointer
/// moved in a few steps through the others and the button released at the
/// last.
bool SendRawDrag(const std::vector<wxPoint>& path);
/// The left button pressed at a screen point and left down.
bool SendRawPress(int x, int y);
/// With the button down, the pointer moved in a few steps from the first
/// screen point of `path` through the others, and released at the last
/// (left down where not `release`).
bool SendRawDragOn(const std::vector<wxPoint>& path, bool release = true);

/// Runs `work` here while another thread gives `input` (raw input, above)
/// `afterMs` into it; whether the input was sent.
inline bool GiveInputDuring(const std::function<void()>& work, int afterMs, const std::function<bool()>& input)
{
    std::atomic<bool> sent{false};
    std::thread hand([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        sent = input();
    });
    work();
    hand.join();
    return sent;
}
/// Keys typed one after another, each named as the X server names its key
/// ("a", "1", "space", "BackSpace", "Return", "Tab", "Escape"); false when
/// the server cannot take one.
bool SendRawKeys(const std::vector<std::string>& names);
