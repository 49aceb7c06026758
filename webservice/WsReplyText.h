#pragma once
/// The form in which the select wrappers hand over a text that the call read
/// as UTF-8: each character up to 255 as one byte, as the service contract
/// has it, and each higher one whole, as its UTF-8 bytes. The runtime's byte
/// mode would cut a higher one to its low eight bits ("\u013C" to "<"), which
/// garbles names and can even break the result XML.
#include <cstddef>
#include <string>

/// Rewrites `text` (UTF-8) in place into that form; it never grows. Bytes
/// that are not UTF-8 stay as they are.
void KeepReplyBytes(std::string& text);
/// The same from `utf8` (`length` bytes) into `out`.
void KeepReplyBytes(const char* utf8, size_t length, std::string& out);
