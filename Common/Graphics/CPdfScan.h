#pragma once
/// A text-level reader of PDF files: it walks the file by the keywords "obj",
/// "stream" and "endobj" and looks at each object's dictionary text, for the
/// two questions the production asks of PDF components: does the file use
/// RGB colour, and what is the page box of its first page. Stream contents
/// are never examined. A file larger than kWholeScanBytes is not read whole:
/// its cross-reference table or stream (found from the trailer's
/// "startxref") leads to its objects, of which only the dictionaries are
/// read, within a fixed bound; one without either counts as unreadable.
/// Files are local names taken as they stand (the program's own files, the
/// import's private copy, the name CShareFileReader holds): nothing here
/// turns a share path into a local one.
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

/// The most a scan reads of one file: as large as a file copied off the
/// share may be (the scans read whole files into memory).
constexpr uint64_t kMaxScanBytes = uint64_t(1) << 30;
/// The largest PDF a scan reads whole; a larger one is read by its
/// cross-reference table, so that the window's thread neither waits for nor
/// holds a file of a gigabyte.
constexpr uint64_t kWholeScanBytes = uint64_t(64) << 20;

/// Appends what the file holds from its position to its end (a read error
/// ends the reading; what was read is kept). A file with more than
/// kMaxScanBytes left, or one that memory cannot hold, leaves `data` as it
/// was and gives false: nothing is scanned of it. `name`: the file, as the
/// window's wait names it while a large one is read.
bool ReadFileRest(FILE* file, std::string& data, const wxString& name);

/// Colour content of a PDF: 3 when an object uses RGB, 4 otherwise, -2 when
/// the file cannot be read, is not a PDF, or keeps its objects in compressed
/// object streams (whose dictionaries this reader cannot see).
int ScanPdfColorContent(const wxString& path);
/// The colour check of component files; the same codes as ScanPdfColorContent.
int GetPdfColorContent(const wxString& path);

/// Reads `file` from its position (the whole rest, or what its cross-reference
/// table leads to, as above) into `data` (appended) and finds
/// the first object that is a page (or page tree) carrying "/MediaBox"; its
/// text is left in `objectText`. The caller closes the file; `name` is the
/// file's, for the wait (ReadFileRest).
bool FindPdfPageObject(FILE* file, std::string& data, std::string& objectText, const wxString& name);

/// The objects of a file's text by their headers ("12 0 obj" at a line's
/// start; the first of each number counts), found in one pass over it:
/// looking many up takes time linear in the text, not in its square. Holds
/// at most twice the text's size; the text must outlive it.
class CPdfObjects
{
public:
    explicit CPdfObjects(const std::string& data);
    /// The text of the object with that header, from just after the header
    /// to its "stream" or "endobj"; empty when there is no such object.
    std::string Text(const std::string& header) const;
    /// The same by steps: the object's place among the file's objects
    /// (below Count()), or npos when there is no such object; its text.
    static constexpr size_t npos = size_t(-1);
    size_t Find(const std::string& header) const;
    size_t Count() const { return m_objects.size(); }
    std::string Text(size_t place) const;

private:
    struct Object
    {
        uint64_t key;
        uint32_t start;
        uint32_t end;
    };
    const std::string& m_data;
    std::vector<Object> m_objects;
};

/// Colour-content code of one object's text (with an ICC profile: its
/// component count).
int GetPdfObjectColorKind(const std::string& data, const std::string& objectText);
int GetPdfObjectColorKind(const CPdfObjects& objects, const std::string& objectText);
bool IsPdfPageWithMediaBox(const std::string& objectText);
/// "/MediaBox" occurs after the first character.
bool HasMediaBox(const std::string& objectText);
/// The header ("12 0 obj") of the object referenced after `key`, or empty.
std::string GetPdfReferenceAfterKey(const std::string& text, const std::string& key);
/// CPdfObjects(data).Text(header), for one look-up.
std::string FindPdfObjectText(const std::string& data, const std::string& header);
