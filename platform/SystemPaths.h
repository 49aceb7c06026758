#pragma once
/// Where the program keeps temporary files and per-user settings.
/// Tests point both at folders of their own.
#include <wx/string.h>

class CSystemPaths
{
public:
    /// The user's temporary folder, without a trailing separator.
    static wxString TempFolder();
    /// Creates a new empty file in the temporary folder whose name starts
    /// with `prefix`; returns its full path, or empty text on failure.
    static wxString NewTempFileName(const wxString& prefix);

    static void ReplaceTempFolder(const wxString& folder);
    static void ReplaceUserConfigFolder(const wxString& folder);

private:
    // The folder holds the drives' folders, whose one spelling is the path
    // mapping's: the files beside them are named by their owners only.
    friend class CPathMap;
    friend class CFileRegistry;
    friend class CReadPrefs;

    /// The user's configuration folder for this program (created on demand).
    static wxString UserConfigFolder();
};
