#pragma once
/// Where the program keeps temporary files and per-user settings.
/// Tests point both at folders of their own.
#include <wx/string.h>

#include <string>
#include <vector>

/// Paths are the bytes the system gives, whatever the locale: a name that
/// is UTF-8 reads as its text, any other byte is kept as a private-use
/// stand-in, so a name read here opens the same file again. Every path
/// taken from the environment comes through here, and every toolkit file
/// call converts names by the same rule (UseSystemBytes).
class CSystemPaths
{
public:
    /// Makes the toolkit's file-name conversion this one; called first thing
    /// by every program (the GUI toolkit's start sets its own, from the
    /// locale, which in "C" loses every name outside ASCII).
    static void UseSystemBytes();
    static wxString FromSystemBytes(const char* bytes);
    static std::string ToSystemBytes(const wxString& path);
    /// The folder an environment variable names, its bytes kept; empty when
    /// it is not set or empty.
    static wxString EnvironmentFolder(const char* name);
    /// The user's home folder: HOME, else the account's own.
    static wxString HomeFolder();
    /// The running program's own file, read from the system.
    static wxString ExecutablePath();

    /// The user's temporary folder, without a trailing separator: one only
    /// its user may enter, made by the program when missing, as the system's
    /// folder for temporary files is a user's own on the desktops the program
    /// was first made for. The system's folder (TMPDIR, TMP or TEMP, else
    /// /tmp) itself when it is private to the user (mode 0700, the user's);
    /// else "kestrovan-temp-<uid>" in it; else, when another account made
    /// that name first, "kestrovan/temp" in the user's cache folder.
    static wxString TempFolder();
    /// Makes TempFolder the temporary folder of what the program starts
    /// (TMPDIR), so the layout application's script finds the files the
    /// program leaves it there, where it looks for them. Called once at the
    /// start, before any other thread runs.
    static void UsePrivateTempFolder();
    /// Makes the folder `folder` when missing (0700); true when a folder of
    /// this user's that nobody else may enter stands there (never a link:
    /// one planted in a shared folder would lead elsewhere).
    static bool MakePrivateFolder(const wxString& folder);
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
