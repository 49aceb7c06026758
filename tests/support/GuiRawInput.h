#pragma once
// Input sent to the X server as a hand gives it, without running the
// program's event loop: the toolkit's simulator runs the loop after every
// event it sends, which inside a wait would let the test, not the program,
// decide what becomes of the input. The program meets it when its own loop
// reads it. GUI tests only.
#include <string>
#include <vector>

/// A left click at a screen point; false when the server cannot take it.
bool SendRawClick(int x, int y);
/// One key, with Alt held when `alt`; `key` is a lower-case letter.
bool SendRawKey(char key, bool alt);
/// Keys typed one after another, each named as the X server names its key
/// ("a", "1", "space", "BackSpace", "Return", "Tab", "Escape"); false when
/// the server cannot take one.
bool SendRawKeys(const std::vector<std::string>& names);
