#pragma once
/// EPS and PDF previews and sizes through Ghostscript: its interpreter
/// library renders pages to JPEG, its console program measures bounding
/// boxes. Both always run with -dSAFER -dBATCH -dNOPAUSE, in a child process
/// bounded by a time-out, by memory and by the size of what it writes, with
/// an environment and an empty temporary folder of its own, and permitted
/// its input and its output only. The calling thread's wait
/// (CChildProcess::ReplaceThreadWait) may end it, and a quitting program does.
/// Files are local names taken as they stand (the program's own files, the
/// import's private copy, the name CShareFileReader holds): nothing here
/// turns a share path into a local one.
#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

/// Finds an installation whose console program goes with its library and
/// makes it the process-wide one; `path` receives the library. False when
/// Ghostscript is missing.
bool LocateGhostscript(wxString& path);

/// Renders one page of an EPS or PDF file into a new temporary JPEG file
/// named in `jpegPath`. On failure `jpegPath` is cleared (and the file
/// removed); a page that declares itself larger than a picture may be
/// (PictureBounds.h) is not drawn, and logged in one line, also given in
/// `*tooLarge` when asked for. A page is drawn at the size it declares,
/// and one that still comes out larger than a picture may be is refused
/// the same way. The file is readable by the user alone.
bool RenderPageToJpeg(const wxString& source, wxString& jpegPath, int page, wxString* tooLarge = nullptr);

/// The upper-right corner of the page box of a PDF (from the file itself),
/// or of an EPS (measured by the console program): "0"/"0" when the file
/// cannot be opened, "-1"/"-1" when the measurement failed.
void GetBoundingBoxWithGhostscript(const wxString& path, wxString& width, wxString& height);

/// Size of an EPS from its own "%%BoundingBox:" comment (the trailer's when
/// it says "(atend)"), its four numbers each read whole and of any size.
/// False when there is none or it is no four numbers, and when the user
/// ended its reading in the thread's wait (ShareCancelled tells it).
bool ReadEpsBoundingBox(const wxString& path, double& height, double& width);

/// The page size an EPS or PDF file itself declares, in points: the EPS
/// comment or the PDF page box (the largest of the page tree's where the
/// page inherits one). False when it declares none that can be read.
bool DeclaredPageSize(const wxString& source, double& width, double& height);

/// A box's side as a component's record and the import dialog write it: its
/// whole points, the fraction dropped (612.5 is "612").
wxString WholePoints(double points);

/// The located installation and the seams tests use.
class CGhostscript
{
public:
    static wxString LibraryPath();
    static wxString ProgramPath();
    /// Sets the process-wide installation (empty texts: none).
    static void SetInstallation(const wxString& library, const wxString& program);

    /// The (library, program) pairs tried when the registry names none.
    static void SetStandardLocations(const std::vector<std::pair<wxString, wxString>>& locations);
    static std::vector<std::pair<wxString, wxString>> StandardLocations();
    /// Debian's places for the library and the program.
    static std::vector<std::pair<wxString, wxString>> DefaultLocations();
    /// The console program that goes with a library, or empty.
    static wxString ProgramBesideLibrary(const wxString& library);

    static void SetTimeoutMs(int ms);
    static int TimeoutMs();

    /// The interpreter's arguments for one page of `source` into `jpeg`,
    /// permitted to read the one and write the other, drawn at the size the
    /// file declares (`width` x `height` points, 0: not known).
    static std::vector<std::string> RenderArguments(const wxString& source, const wxString& jpeg, int page,
                                                    double width = 0, double height = 0);
    /// The console program's command for the bounding box of `file`.
    static std::vector<std::string> BoundingBoxArguments(const wxString& program, const wxString& file);

private:
    static std::vector<std::string> DrawArguments(const wxString& source, const wxString& jpeg, int page);
};
