#pragma once
/// The folder of the program's run-time images. The build copies Images/ next
/// to the programs, so it is looked for beside the executable and in the
/// folders above it (a program in build/src finds build/Images), then as
/// "../Images" and "Images" of the working folder. Found once, then kept.
#include <wx/arrstr.h>
#include <wx/string.h>

wxString ImageFolder();
/// `name` inside the image folder (which may not exist: loading then fails quietly).
wxString ImagePath(const wxString& name);
/// Where to look, first to last, for an executable at `executablePath` and a
/// working folder `cwd`.
wxArrayString ImageFolderCandidates(const wxString& executablePath, const wxString& cwd);
