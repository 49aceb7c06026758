#pragma once
/// Where the program keeps temporary files and per-user settings.
/// Tests point both at folders of their own.
#include <wx/string.h>

#include <vector>

class CSystemPaths
{
public:
    /// The user's temporary folder, without a trailing separator.
    static wxString TempFolder();
    /// Creates a new empty file in the temporary folder whose name starts
    /// with RunPrefix(`prefix`), readable by the user alone; returns its full
    /// path, or empty text on failure.
    static wxString NewTempFileName(const wxString& prefix);
    /// The start of the names of this run's temporary files and folders:
    /// `prefix` ("CL", "kvgs-", ...) and this process's id, so that what a
    /// run killed before it cleaned up is known as that run's.
    static wxString RunPrefix(const wxString& prefix);
    /// Removes from the temporary folder what runs of this program that no
    /// longer live left there: the user's own files and folders named by
    /// RunPrefix of one of `prefixes` and the id of a process that is gone,
    /// and those an earlier version named `prefix` and six letters or digits
    /// alone, once untouched for a day. A running instance's files stay.
    /// Returns how many went.
    static int RemoveEndedRunsFiles(const std::vector<wxString>& prefixes);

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
