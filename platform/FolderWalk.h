#pragma once
/// Folders reached part by part without following a link below their root:
/// the ground the share's files (Common/Files/ShareFiles.h) and the main log
/// stand on. Only descriptors come out of here, never a local path.
///
/// A path is a Windows path the program keeps or a local one. Its root is
/// the user's own setting (a mapped folder, a drive's or share's folder, the
/// temporary folder), opened as it stands; the parts below it come from stored
/// data and from whoever writes the share, and are opened one at a time, each
/// without following a link. A part ".." is refused; empty and "." parts are
/// passed over. A path without a root (empty, relative, or a share's without
/// its host and share) names nothing, and so does one whose text does not
/// become the same bytes (a NUL in it).
///
/// A local path is a share path as soon as it reaches the folder a share
/// starts from, whatever the way there: the part of it before that is the
/// user's own and is followed as the system follows it, links and ".."
/// included; nothing after it is. A local path that reaches no share is the
/// user's own file: its folder is where its links lead.
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ShareBlock;
enum class ShareEntry;

class CFolderWalk
{
public:
    /// The folder `path` names, opened for the *at calls (O_PATH); -1 when a
    /// part below the root is missing, a link or no folder. `make` makes the
    /// missing folders on the way (the root too). The caller closes it.
    static int Open(const wxString& path, bool make);
    /// The folder that holds the entry `path` names, with that entry's name
    /// in `name`. -1 and `name` empty when the path names its root itself (a
    /// drive, a share, a mapped folder) or no root at all; -1 with `name` set
    /// when its folder can't be opened.
    static int OpenParent(const wxString& path, wxString& name, bool make);
    /// The subfolder `name` of the open folder `folder`, not through a link;
    /// made when missing and `make`. -1 otherwise.
    static int Sub(int folder, const std::string& name, bool make);
    /// Whether the walk to the entry `path` names meets what it does not
    /// follow: a link below the root (on the way or at the name itself), a
    /// part "..", or no root at all. A part that is simply not there stops
    /// nothing.
    static bool MeetsLink(const wxString& path);

private:
    // Only the share's files judge each step themselves; a caller elsewhere
    // could join the parts again and open them in one call, through links.
    friend ShareBlock ShareBlockOf(const wxString& path, ShareEntry wanted, uint64_t bound);

    /// The root `path` starts from, opened (O_PATH), and the parts below it
    /// in `parts`, for a caller that takes each step itself (Sub) and judges
    /// what it meets there. False, nothing opened, when the path names no
    /// root or steps out with ".."; otherwise `root` is -1 (errno told why)
    /// when the root can't be opened. The caller closes it.
    static bool Start(const wxString& path, int& root, std::vector<std::string>& parts);
    static bool Locate(const wxString& path, std::string& root, std::vector<std::string>& parts);
};

/// While one lives, every folder a walk on this thread (Open, OpenParent) goes
/// through is opened once and taken again by the later walks of the thread:
/// a fill that reaches many files below one store walks the store's folders
/// once. Each stays the folder it was when first opened, never a link put in
/// its place later. Scopes may nest; the innermost one holds the folders.
class CFolderWalkScope
{
public:
    CFolderWalkScope();
    ~CFolderWalkScope();
    CFolderWalkScope(const CFolderWalkScope&) = delete;
    CFolderWalkScope& operator=(const CFolderWalkScope&) = delete;

    /// The folders it holds (FolderWalk.cpp).
    struct Folders;

private:
    std::unique_ptr<Folders> m_folders;
    Folders* m_outer = nullptr;
};
