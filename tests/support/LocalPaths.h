#pragma once
// Where a path of a test's share lies on this machine: for planting the files
// a case starts from and for looking at what a road left there. The program
// itself cannot ask this (CPathMap keeps it to the file module).
#include <wx/string.h>

wxString LocalPathOf(const wxString& windowsPath);
/// The folder unmapped drives and shares lie in.
wxString LocalDrivesRoot();
