#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <wx/string.h>

#include <vector>

class TempDir
{
public:
    TempDir();
    ~TempDir();
    const wxString& Path() const { return m_path; }
    /// Path() + "/" + name
    wxString File(const wxString& name) const;
    /// The names of what the folder holds (files and folders), sorted.
    std::vector<wxString> Entries() const;

private:
    wxString m_path;
};

/// Reads a whole file as bytes (empty when missing).
std::string ReadFileBytes(const wxString& path);
/// Writes bytes to a file, replacing it.
bool WriteFileBytes(const wxString& path, const std::string& bytes);
