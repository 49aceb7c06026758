#pragma once
/// What a machine reads (a plug-in's message, an outsourcer's request, a file
/// name, a renderer's arguments and answers) is written and read in one fixed
/// form, whatever language the user runs: the full stop as the decimal
/// separator and the dates in the service's own pattern. Two workstations
/// in two languages thus send and name the same thing the same way. What the
/// user reads and types is another matter (the locale's forms).
#include <wx/datetime.h>
#include <wx/string.h>

#include <string>

/// "2026-12-21" of a wall time (WallTime.h); empty for an invalid date.
wxString MachineDate(const wxDateTime& date);
/// "2026-12-21 08:56:00"; empty for an invalid time.
wxString MachineDateTime(const wxDateTime& time);
/// Eight decimals of the value narrowed to single precision, with a full stop.
std::string MachineFloat8(double value);
/// Reads the `count` numbers `text` holds, separated by blanks, each whole
/// (ReadLeadingNumber) with a full stop as its decimal separator; false when
/// there are fewer or more, or one is no number.
bool ReadMachineNumbers(const std::string& text, double* values, int count);
