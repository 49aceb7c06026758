#pragma once
/// Whether QuarkXPress, InDesign or Photoshop is installed, and starting
/// QuarkXPress or InDesign. Everything is read from the registry (the
/// machine's keys, read only but for the one QuarkXPress 7 path) and the
/// class registrations on every call; nothing is cached. Nothing here shows
/// a message: the callers do.
///
/// Version codes: 0 any; QuarkXPress 6 to 9; InDesign 2 (CS2) to 9 (CC 2014).
#include <wx/string.h>

#include <cstdint>
#include <functional>

/// The InDesign automation ProgID of a version code 2..9; null for others.
const char* InDesignProgId(int32_t code);

bool FindQuarkXPress(int32_t code, int32_t* found);
bool FindInDesign(int32_t code, int32_t* found);
/// Looks only for code 0; any other code answers true without looking.
bool FindPhotoshop(int32_t code, int32_t* found);
/// Starts QuarkXPress of a found code (6..9) as a program with no
/// arguments, never through a shell; true when the process was created.
bool LaunchQuarkXPress(int32_t code);
bool StartInDesignByProgID(int32_t code);
/// True when the ProgID names a class and its local server could be
/// created (started when it does not run).
bool CreateLocalServerObject(const wxString& progId);

/// Asks the user for a program file: title, filter; false on Cancel. The
/// windowed program installs a file dialog; without one the answer is Cancel.
using CProgramChooser = std::function<bool(const wxString& title, const wxString& filter, wxString& path)>;
void SetProgramChooser(CProgramChooser chooser);

/// The size Windows reports for a text value: UTF-16 bytes with the
/// terminator (an empty text is 2 bytes).
uint32_t RegistryValueSize(const wxString& value);
