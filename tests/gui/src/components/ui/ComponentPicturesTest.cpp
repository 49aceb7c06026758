// The component picture routines on tiny pictures made here.
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Files/ImageFolder.h"
#include "platform/AtomicFile.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "src/components/ui/ComponentPictures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>

#include <cstring>
#include <functional>
#include <ios>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Only the dimensions matter to the checks below; the one flat colour keeps the pictures cheap to
// make and to encode.
wxImage Filled(int w, int h, unsigned char r = 200, unsigned char g = 40, unsigned char b = 90)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    return image;
}

// Encodes in memory, so no file is needed. wxImage can write a TIFF only once its handler is
// registered, hence the call to EnsureImageHandlers first. EXPECT_TRUE is used because gtest's
// ASSERT macros cannot stand in a function that returns a value.
std::vector<unsigned char> TiffBytes(const wxImage& image)
{
    EnsureImageHandlers();
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_TIFF));
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Overwrites four bytes in place, lowest byte first, and never grows the vector, so at + 3 must
// already be inside it. 0x7FFFFFF0 is stored as F0 FF FF 7F.
void PutLE(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

/// A DOS EPS file: header, a line of PostScript, then the TIFF preview;
/// `offset` and `length` as the header states them.
std::vector<unsigned char> DosEps(const std::vector<unsigned char>& tiff, int64_t offset = -1, int64_t length = -1)
{
    const char postscript[] = "%!PS-Adobe-3.0 EPSF-3.0\n";
    std::vector<unsigned char> bytes(30, 0);
    const unsigned char magic[] = {0xC5, 0xD0, 0xD3, 0xC6};
    std::memcpy(bytes.data(), magic, 4);
    bytes.insert(bytes.end(), postscript, postscript + sizeof postscript - 1);
    // The preview starts after the 30 header bytes and the 24 characters of PostScript, the
    // closing zero being left out, so this is 54.
    const size_t at = bytes.size();
    bytes.insert(bytes.end(), tiff.begin(), tiff.end());
    // A negative argument means the true value. Zero is passed through as given, which lets a test
    // state a missing offset or length.
    PutLE(bytes, 20, static_cast<uint32_t>(offset < 0 ? at : offset));
    PutLE(bytes, 24, static_cast<uint32_t>(length < 0 ? tiff.size() : length));
    return bytes;
}

// Creates the file or empties an existing one. The wxFFile closes at the end of the function, so
// the bytes can be read back as soon as it returns.
void Write(const wxString& path, const std::vector<unsigned char>& bytes)
{
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
}

// A picture that cannot be loaded gives 0x0, which matches none of the sizes expected below, so a
// failed load shows as a wrong size.
wxSize SizeOf(const wxString& path)
{
    wxImage image;
    return LoadImageFromFile(path, image) ? image.GetSize() : wxSize();
}
} // namespace

TEST(ComponentPicturesTest, ShrinkKeepsProportionsAndNeverEnlarges)
{
    struct Case
    {
        int w, h, boxW, boxH, wantW, wantH;
    };
    // The side that exceeds its box by the larger factor sets the scale. 100x300 in 96x96 is bound
    // by its height, giving 100 * 96 / 300 = 32. For 97x10 the height is 10 * 96 / 97 = 9.9 and is
    // cut to 9, not rounded. 50x40 and the exact 96x96 stay as they are.
    const Case cases[] = {
        {200, 100, 96, 96, 96, 48}, {100, 300, 96, 96, 32, 96}, {50, 40, 96, 96, 50, 40},
        {97, 10, 96, 96, 96, 9},    {600, 400, 300, 400, 300, 200}, {96, 96, 96, 96, 96, 96},
    };
    for (const Case& c : cases)
    {
        wxImage image = Filled(c.w, c.h);
        ShrinkImageToFit(image, c.boxW, c.boxH);
        EXPECT_EQ(image.GetSize(), wxSize(c.wantW, c.wantH)) << c.w << "x" << c.h;
    }
}

TEST(ComponentPicturesTest, DosEpsPreviewIsReadOnlyFromAWholeSection)
{
    const std::vector<unsigned char> tiff = TiffBytes(Filled(12, 8));
    const std::vector<unsigned char> good = DosEps(tiff);
    wxImage image;
    ASSERT_TRUE(LoadEpsPreviewFromBuffer(good.data(), good.size(), image));
    EXPECT_EQ(image.GetSize(), wxSize(12, 8));

    std::vector<unsigned char> badMagic = good;
    badMagic[3] = 0xC7;
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    // Each entry spoils one thing in an otherwise readable file. 29 bytes is one short of the
    // header, and the overlong section claims one byte more than the file holds. Offset 0x7FFFFFF0
    // plus 16 is 0x80000000, which no longer fits a signed 32-bit sum, so the bounds check must
    // not be fooled by wrapping. The last section lies within the file but holds nothing to
    // decode.
    const Case cases[] = {
        {"bad magic", badMagic},
        {"shorter than the header", std::vector<unsigned char>(good.begin(), good.begin() + 29)},
        {"section past the end", DosEps(tiff, -1, static_cast<int64_t>(tiff.size()) + 1)},
        {"offset past the end", DosEps(tiff, 0x7FFFFFF0, 16)},
        {"no length", DosEps(tiff, -1, 0)},
        {"no offset", DosEps(tiff, 0, -1)},
        {"no TIFF in the section", DosEps(std::vector<unsigned char>(40, 'x'))},
    };
    for (const Case& c : cases)
    {
        // The picture handed in has a size no preview here has, so the second check shows that a
        // refused file leaves the caller's image alone.
        wxImage untouched = Filled(3, 3);
        EXPECT_FALSE(LoadEpsPreviewFromBuffer(c.bytes.data(), c.bytes.size(), untouched)) << c.what;
        EXPECT_EQ(untouched.GetSize(), wxSize(3, 3)) << c.what;
    }

    TempDir dir;
    Write(dir.File("a.eps"), good);
    EXPECT_TRUE(LoadEpsPreviewFromFile(dir.File("a.eps"), image));
    EXPECT_FALSE(LoadEpsPreviewFromFile(dir.File("missing.eps"), image));
}

TEST(ComponentPicturesTest, JpegThumbnailsAndTypePictures)
{
    EnsureImageHandlers();
    TempDir dir;
    // The save shrinks as well as encodes: 600x400 comes back at half its size.
    ASSERT_TRUE(SaveImageAsJpeg(dir.File("big.jpg"), Filled(600, 400)));
    EXPECT_EQ(SizeOf(dir.File("big.jpg")), wxSize(300, 200));

    ASSERT_TRUE(Filled(200, 100).SaveFile(dir.File("large.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(SaveImageFileScaled(dir.File("scaled.jpg"), dir.File("large.png"), 96, 96));
    EXPECT_EQ(SizeOf(dir.File("scaled.jpg")), wxSize(96, 48));
    // A picture that fits is copied as it is.
    ASSERT_TRUE(Filled(20, 10).SaveFile(dir.File("small.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(SaveImageFileScaled(dir.File("copy.jpg"), dir.File("small.png"), 96, 96));
    // Equal byte counts stand for an unchanged copy, so copy.jpg holds PNG data under a .jpg name
    // and readers must go by content.
    EXPECT_EQ(wxFileName::GetSize(dir.File("copy.jpg")), wxFileName::GetSize(dir.File("small.png")));
    EXPECT_FALSE(SaveImageFileScaled(dir.File("none.jpg"), dir.File("missing.png"), 96, 96));

    // The type pictures are the installation's own files.
    EXPECT_EQ(MakeTypeThumbnail(dir.File("t.png"), dir.File("doc.PDF")), ImagePath("pdf.gif"));
    // The path returned above was only compared as text, and doc.PDF was never created: the type
    // is taken from the extension, whatever its case. These two checks show that the pictures
    // named really exist.
    EXPECT_TRUE(wxFileExists(ImagePath("pdf.gif")));
    EXPECT_TRUE(wxFileExists(ImagePath("eps.gif")));
    // An .eps without a readable preview falls back to the type picture.
    Write(dir.File("plain.eps"), std::vector<unsigned char>(64, 'x'));
    EXPECT_EQ(MakeTypeThumbnail(dir.File("t.png"), dir.File("plain.eps")), ImagePath("eps.gif"));
    Write(dir.File("art.eps"), DosEps(TiffBytes(Filled(300, 150))));
    // The thumbnail is written as a JPEG, so the name asked for, t.png, becomes t.jpg. Callers
    // must use the returned path. 300x150 is scaled to 96x48.
    const wxString thumbnail = MakeTypeThumbnail(dir.File("t.png"), dir.File("art.eps"));
    EXPECT_EQ(thumbnail, dir.File("t.jpg"));
    EXPECT_EQ(SizeOf(thumbnail), wxSize(96, 48));
    // For a .jpg the given thumbnail name comes back unchanged, though neither file exists here.
    EXPECT_EQ(MakeTypeThumbnail(dir.File("t.png"), dir.File("photo.jpg")), dir.File("t.png"));
}

// A picture is encoded in memory and written whole where it goes: a full
// temporary folder costs nothing, and a target folder without room for it
// gets no file, nor an empty one, and the save says it failed.
TEST(ComponentPicturesTest, APictureIsSavedWholeOrNotAtAll)
{
    EnsureImageHandlers();
    TempDir dir, temp;
    // The temporary folder is a setting of the whole process, so it is replaced here and reset at
    // the end of the test.
    CSystemPaths::ReplaceTempFolder(temp.Path());
    {
        const CTestFolderRoom full(temp.Path(), 0);
        ASSERT_TRUE(SaveImageAsJpeg(dir.File("big.jpg"), Filled(600, 400)));
        EXPECT_EQ(SizeOf(dir.File("big.jpg")), wxSize(300, 200));
    }
    {
        // The tables in a JPEG alone take more than 100 bytes, so the picture cannot fit. The
        // watch is set up before the save so that it can tell that lack of room was the cause of
        // the failure.
        const CTestFolderRoom full(dir.Path(), 100);
        const CWriteWatch writes;
        EXPECT_FALSE(SaveImageAsJpeg(dir.File("none.jpg"), Filled(600, 400)));
        EXPECT_TRUE(writes.NoRoom());
    }
    EXPECT_FALSE(wxFileName::Exists(dir.File("none.jpg")));
    CSystemPaths::ReplaceTempFolder("");
}

TEST(ComponentPicturesTest, TextIsDrawnLineByLineInADoubleFrame)
{
    wxImage image;
    // The 60 letters break after 51, leaving 9 for the second line. The return and line feed count
    // as one break, so the last words stand on the third line.
    const wxString text = wxString('W', 60) + "\r\n" + "second\tline";
    CreateComponentThumbnail(image, text, static_cast<int>(text.length()));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(304, 404));
    // The three pixels are two opposite corners and one in the second column, so the frame is seen
    // to be two pixels thick on the left.
    EXPECT_EQ(image.GetRed(0, 0), 22);
    EXPECT_EQ(image.GetGreen(303, 403), 22);
    EXPECT_EQ(image.GetBlue(1, 200), 22);
    // Ink in the first three lines (51 characters, the rest, the line after
    // the return), none further down.
    const auto inkInRows = [&](int from, int to) {
        // Columns 0, 1, 302 and 303 are skipped because the frame's value of 22 is below 128 and
        // would count as ink. Rows run from `from` up to but not including `to`.
        for (int y = from; y < to; ++y)
            for (int x = 2; x < 302; ++x)
                if (image.GetRed(x, y) < 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkInRows(2, 20));
    EXPECT_TRUE(inkInRows(22, 40));
    EXPECT_TRUE(inkInRows(42, 60));
    // Stops at row 400, short of the bottom frame. Were the return and line feed taken as two
    // breaks, the third band would be empty and its words would turn up here.
    EXPECT_FALSE(inkInRows(62, 400));
}

TEST(ComponentPicturesTest, PictureSourcesFallBack)
{
    TempDir dir;
    ASSERT_TRUE(Filled(40, 20).SaveFile(dir.File("p.png"), wxBITMAP_TYPE_PNG));
    Write(dir.File("notes.txt"), {'a', 'b', '\r', '\n', 'c', 0, 'z'});
    CPictureSet set;
    // The two stand-by pictures differ in size from each other and from the real ones, so the size
    // alone tells which picture was returned.
    set.noPreview = Filled(5, 5);
    set.epsType = Filled(7, 7);
    const struct
    {
        CPictureSource source;
        wxSize size;
    } cases[] = {
        {{KvPicture::File, dir.File("p.png"), KvPicture::NoPreview}, {40, 20}},
        {{KvPicture::File, dir.File("missing.jpg"), KvPicture::EpsType}, {7, 7}},
        {{KvPicture::File, dir.File("missing.jpg"), KvPicture::NoPreview}, {5, 5}},
        {{KvPicture::Text, dir.File("notes.txt"), KvPicture::NoPreview}, {304, 404}},
        {{KvPicture::Text, dir.File("missing.txt"), KvPicture::NoPreview}, {5, 5}},
        {{KvPicture::SystemIcon, "no-such-extension-kv", KvPicture::NoPreview}, {5, 5}},
        {{KvPicture::Empty, "", KvPicture::Empty}, {0, 0}},
    };
    for (const auto& c : cases)
    {
        const wxImage image = LoadPicture(c.source, set);
        // wxImage asserts when an invalid image is asked for its size, so the empty source's
        // result is mapped to 0x0 instead.
        EXPECT_EQ(image.IsOk() ? image.GetSize() : wxSize(0, 0), c.size) << c.source.path;
    }
}

// A picture written to the share goes through the share module: a link
// where the picture goes, or in place of its folder, is replaced or refused,
// never written through (the image writer alone would truncate and fill
// what a link points at, and the mode given after would open it to all).
TEST(ComponentPicturesTest, PicturesOnTheShareNeverGoThroughALink)
{
    EnsureImageHandlers();
    TempDir share, mine, sources;
    CPathMap::SetTable({{"S:\\", share.Path()}});
    ASSERT_TRUE(Filled(200, 100).SaveFile(sources.File("large.png"), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(Filled(20, 10).SaveFile(sources.File("small.png"), wxBITMAP_TYPE_PNG));
    Write(sources.File("art.eps"), DosEps(TiffBytes(Filled(300, 150))));
    const std::string rc = "the user's own .bashrc";
    // Run before each case, so that damage done by one case cannot fail the next. The mode is set
    // again too, since it is one of the things checked.
    const auto plantMine = [&] {
        Write(mine.File(".bashrc"), std::vector<unsigned char>(rc.begin(), rc.end()));
        ::chmod(mine.File(".bashrc").fn_str(), 0600);
    };
    struct Case
    {
        const char* what;
        const char* at;      // the link in the share
        const char* target;  // below the user's folder, "" for itself
        std::function<void()> write;
        const char* written; // the picture then in the share, "" for none
    };
    // The writers' results are ignored: the outcome is judged from what is on disk afterwards. The
    // EPS case asks for 12.eps but its link sits at 12.jpg, because the thumbnail's extension is
    // changed before writing. The dangling link would create new.jpg if it were written through.
    const std::vector<Case> cases = {
        {"a shrunk thumbnail onto a link to a file", "LowRes/12.jpg", ".bashrc",
         [&] { SaveImageFileScaled("S:\\LowRes\\12.jpg", sources.File("large.png"), 96, 96); }, "LowRes/12.jpg"},
        {"a copied thumbnail onto a dangling link", "LowRes/12.jpg", "new.jpg",
         [&] { SaveImageFileScaled("S:\\LowRes\\12.jpg", sources.File("small.png"), 96, 96); }, "LowRes/12.jpg"},
        {"a preview onto a link to a file", "HighRes/12.jpg", ".bashrc",
         [&] { SaveImageAsJpeg("S:\\HighRes\\12.jpg", Filled(600, 400)); }, "HighRes/12.jpg"},
        {"an EPS thumbnail onto a link to a file", "LowRes/12.jpg", ".bashrc",
         [&] { MakeTypeThumbnail("S:\\LowRes\\12.eps", sources.File("art.eps")); }, "LowRes/12.jpg"},
        {"a thumbnail into a linked folder", "LowRes", "",
         [&] { SaveImageFileScaled("S:\\LowRes\\12.jpg", sources.File("large.png"), 96, 96); }, ""},
        {"a preview into a linked folder", "HighRes", "",
         [&] { SaveImageAsJpeg("S:\\HighRes\\12.jpg", Filled(600, 400)); }, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        plantMine();
        // Removes the share's own folder as well, which is why the folders are made again with
        // wxPATH_MKDIR_FULL. The previous case's link was already unlinked, so this recursive
        // removal does not meet it.
        wxFileName::Rmdir(share.Path(), wxPATH_RMDIR_RECURSIVE);
        ASSERT_TRUE(wxFileName::Mkdir(share.File("LowRes"), 0777, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(share.File("HighRes"), 0777, wxPATH_MKDIR_FULL));
        ::rmdir(share.File(c.at).fn_str());
        const wxString target = *c.target ? mine.File(c.target) : mine.Path();
        // symlink fails if the name is taken. The rmdir above clears the empty folder when the
        // link is to replace one, and does nothing when it is to stand for a file.
        ASSERT_EQ(::symlink(target.fn_str(), share.File(c.at).fn_str()), 0);

        c.write();

        EXPECT_EQ(ReadFileBytes(mine.File(".bashrc")), rc);
        struct stat st;
        ASSERT_EQ(::stat(mine.File(".bashrc").fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        wxArrayString left;
        // wxDIR_HIDDEN is needed for .bashrc itself to be counted.
        wxDir::GetAllFiles(mine.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        EXPECT_EQ(left.size(), 1u) << "nothing new beside the user's file";
        if (*c.written)
        {
            // lstat looks at the entry itself; stat would follow a surviving link and report its
            // target as a regular file.
            ASSERT_EQ(::lstat(share.File(c.written).fn_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself was replaced";
            EXPECT_TRUE(SizeOf(share.File(c.written)).GetWidth() > 0);
        }
        ::unlink(share.File(c.at).fn_str());
    }
    // A thumbnail drawn here is a new file with the process's mask applied,
    // never one the whole world may write.
    wxFileName::Rmdir(share.Path(), wxPATH_RMDIR_RECURSIVE);
    ASSERT_TRUE(wxFileName::Mkdir(share.File("LowRes"), 0777, wxPATH_MKDIR_FULL));
    struct stat st;
    // The masks give 0644 and then 0664. The second pass writes over the first one's file, so its
    // mode must come from the current mask and not from the file it replaces.
    for (const mode_t mask : {mode_t(022), mode_t(002)})
    {
        const mode_t before = ::umask(mask);
        // An EXPECT, so that the process's mask is restored even if the save fails.
        EXPECT_TRUE(SaveImageFileScaled("S:\\LowRes\\12.jpg", sources.File("large.png"), 96, 96));
        ::umask(before);
        ASSERT_EQ(::stat(share.File("LowRes/12.jpg").fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask) << std::oct << mask;
    }

    // A list row's picture is read from the share's own file, not through a link.
    ASSERT_TRUE(Filled(40, 20).SaveFile(mine.File("p.png"), wxBITMAP_TYPE_PNG));
    // The link leads to a readable 40x20 picture, so getting the 5x5 stand-by shows that the link
    // was refused, not that loading failed.
    ASSERT_EQ(::symlink(mine.File("p.png").fn_str(), share.File("LowRes/p.png").fn_str()), 0);
    CPictureSet set;
    set.noPreview = Filled(5, 5);
    EXPECT_EQ(LoadPicture({KvPicture::File, "S:\\LowRes\\p.png", KvPicture::NoPreview}, set).GetSize(),
              wxSize(5, 5));
    CPathMap::SetTable({});
}
