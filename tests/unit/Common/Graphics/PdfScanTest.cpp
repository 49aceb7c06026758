#include "Common/Graphics/CPdfScan.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/PostScriptTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

namespace
{
// A small PDF whose objects are the given dictionaries, one per object.
std::string Pdf(const std::vector<std::string>& objects, const std::string& header = "%PDF-1.4\n")
{
    std::string s = header;
    int n = 1;
    for (const std::string& o : objects)
        s += std::to_string(n++) + " 0 obj\n" + o + "\nendobj\n";
    return s + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

class PdfScanTest : public ::testing::Test
{
protected:
    wxString Write(const std::string& bytes)
    {
        const wxString path = m_dir.File("file.pdf");
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    bool FindPage(const std::string& bytes, std::string& object)
    {
        const wxString path = Write(bytes);
        FILE* f = std::fopen(path.fn_str(), "rb");
        std::string data;
        const bool found = FindPdfPageObject(f, data, object, path);
        std::fclose(f);
        return found;
    }
    TempDir m_dir;
};
}

TEST_F(PdfScanTest, ColourContentOfHandWrittenFiles)
{
    const std::string page = "<< /Type /Page /MediaBox [0 0 595 842] >>";
    const std::string imageWithStream = "<< /Subtype /Image /ColorSpace /DeviceRGB /Length 3 >>\nstream\nabc\nendstream";
    struct Case
    {
        const char* name;
        std::string bytes;
        int code;
    };
    const std::vector<Case> cases = {
        {"rgb object", Pdf({page, "<< /ColorSpace /DeviceRGB >>"}), 3},
        {"rgb image with a stream", Pdf({page, imageWithStream}), 3},
        {"cmyk and grey only", Pdf({page, "<< /ColorSpace /DeviceCMYK >>", "<< /CS /DeviceGray >>"}), 4},
        {"no colour space", Pdf({page}), 4},
        {"icc profile with three components",
         Pdf({page, "<< /ColorSpace [/ICCBased 3 0 R] >>", "<< /N 3 /Alternate /DeviceRGB /Length 0 >>"}), 3},
        {"icc profile with four components",
         Pdf({page, "<< /ColorSpace [/ICCBased 3 0 R] >>", "<< /N 4 /Length 0 >>"}), 4},
        {"rgb only in a stream's data", Pdf({"<< /Length 20 >>\nstream\n/DeviceRGB\nendstream"}), 4},
        {"objects in compressed object streams", Pdf({"<< /Type /ObjStm /N 3 /First 9 >>\nstream\nxx\nendstream"}), -2},
        {"eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n", -2},
        {"header not within the first four bytes", "%abc%PDF-1.4\n1 0 obj << /ColorSpace /DeviceRGB >> endobj", -2},
        {"header at byte three", "abc%PDF-1.4\n1 0 obj << /ColorSpace /DeviceRGB >> endobj", 3},
        {"empty", "", -2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanPdfColorContent(Write(c.bytes)), c.code);
        EXPECT_EQ(GetPdfColorContent(Write(c.bytes)), c.code);
    }
    EXPECT_EQ(ScanPdfColorContent(m_dir.File("missing.pdf")), -2);
}

TEST_F(PdfScanTest, FilesOfManyObjectsGiveTheSameAnswers)
{
    // Thousands of small objects, some with streams, many sharing one profile
    // that is stored last; the deciding object comes at the very end.
    auto many = [](const std::string& last, const std::string& profile) {
        std::vector<std::string> objects;
        for (int i = 0; i < 4000; ++i)
        {
            if (i % 3 == 0)
                objects.push_back("<< /ColorSpace [/ICCBased 4002 0 R] >>");
            else if (i % 3 == 1)
                objects.push_back("<< /ColorSpace /DeviceCMYK /Length 2 >>\nstream\nab\nendstream");
            else
                objects.push_back("<< /CS /DeviceGray >>");
        }
        objects.push_back(last);
        objects.push_back(profile);
        return Pdf(objects);
    };
    EXPECT_EQ(ScanPdfColorContent(Write(many("<< /Other 1 >>", "<< /N 4 /Length 0 >>"))), 4);
    EXPECT_EQ(ScanPdfColorContent(Write(many("<< /ColorSpace /DeviceRGB >>", "<< /N 4 /Length 0 >>"))), 3);
    EXPECT_EQ(ScanPdfColorContent(Write(many("<< /Other 1 >>", "<< /N 3 /Length 0 >>"))), 3);
}

TEST_F(PdfScanTest, ObjectReferencesMatchOnlyWholeObjectNumbers)
{
    EXPECT_EQ(GetPdfReferenceAfterKey("[/ICCBased 12 0 R]", "/ICCBased"), "12 0 obj");
    EXPECT_EQ(GetPdfReferenceAfterKey("/N 3 /Alternate /DeviceRGB", "/N").substr(0, 1), "3");
    EXPECT_EQ(GetPdfReferenceAfterKey("<< /Other 1 >>", "/N"), "");

    const std::string data = "%PDF-1.4\n112 0 obj\n<< /N 4 >>\nendobj\n12 0 obj\n<< /N 3 >>\nendobj\n";
    EXPECT_EQ(FindPdfObjectText(data, "12 0 obj"), "<< /N 3 >>\n");
    EXPECT_EQ(FindPdfObjectText(data, "7 0 obj"), "");
    // An object that nothing ends ends where the next one begins: its text is
    // never the objects after it (each look-up then read the rest of the file).
    const std::string unended = "%PDF-1.4\n1 0 obj\n<< /N 4 >>\n2 0 obj\n<< /N 3 >>\nendobj\n";
    EXPECT_EQ(FindPdfObjectText(unended, "1 0 obj"), "<< /N 4 >>\n");
    EXPECT_EQ(FindPdfObjectText(unended, "2 0 obj"), "<< /N 3 >>\n");
    // The profile named is object 12, not 112.
    EXPECT_EQ(GetPdfObjectColorKind(data, "<< /ColorSpace [/ICCBased 12 0 R] >>"), 3);
    EXPECT_EQ(GetPdfObjectColorKind(data, "<< /ColorSpace [/ICCBased 99 0 R] >>"), -2);
}

// A file of many object headers that begin no line, and one "endobj" at its
// end, is looked up in time linear in its size; so is one whose objects refer
// to many profiles, each looked up once. A 4 MB file took minutes.
TEST_F(PdfScanTest, LookingUpObjectsTakesTimeLinearInTheFile)
{
    std::string data = "%PDF-1.4\n";
    while (data.size() < (4u << 20))
        data += " 12 0 obj";
    data += "\nendobj\n";
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(FindPdfObjectText(data, "12 0 obj"), "");
    EXPECT_EQ(GetPdfObjectColorKind(data, "<< /ColorSpace [/ICCBased 12 0 R] >>"), -2);

    std::vector<std::string> objects;
    for (int i = 0; i < 40000; ++i)
        objects.push_back("<< /ColorSpace [/ICCBased " + std::to_string(100000 + i) + " 0 R] >>");
    objects.push_back("<< /ColorSpace [/ICCBased 40002 0 R] >>");
    objects.push_back("<< /N 3 >>");
    EXPECT_EQ(ScanPdfColorContent(Write(Pdf(objects))), 3);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60));
    // A profile's count past the range is no count.
    EXPECT_EQ(GetPdfObjectColorKind(Pdf({"<< /N 99999999999 >>"}), "<< /ColorSpace [/ICCBased 1 0 R] >>"), -2);
}

TEST_F(PdfScanTest, FirstPageObjectWithItsBox)
{
    std::string object;
    ASSERT_TRUE(FindPage(Pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Page /MediaBox [0 0 595 842] /Resources 4 0 R >>"}),
                         object));
    EXPECT_NE(object.find("/MediaBox [0 0 595 842]"), std::string::npos);

    object = "untouched";
    EXPECT_FALSE(FindPage("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n", object));
    EXPECT_EQ(object, "untouched");

    EXPECT_FALSE(FindPage(Pdf({"<< /Type /Page >>", "<< /Other 1 >>"}), object));
    EXPECT_NE(object.find("/Other 1"), std::string::npos); // the last object cut
}

TEST_F(PdfScanTest, FilesWrittenByGhostscript)
{
    const wxString rgb = m_dir.File("rgb.pdf");
    const wxString cmyk = m_dir.File("cmyk.pdf");
    const wxString grey = m_dir.File("grey.pdf");
    ASSERT_TRUE(WritePdfWithGhostscript(m_dir, PagesProgram({{200, 100}, {300, 150}}, "DeviceRGB"), rgb));
    ASSERT_TRUE(WritePdfWithGhostscript(m_dir, PagesProgram({{200, 100}}, "DeviceCMYK"), cmyk));
    ASSERT_TRUE(WritePdfWithGhostscript(m_dir, PagesProgram({{200, 100}}, "DeviceGray"), grey));
    EXPECT_EQ(ScanPdfColorContent(rgb), 3);
    EXPECT_EQ(ScanPdfColorContent(cmyk), 4);
    EXPECT_EQ(ScanPdfColorContent(grey), 4);

    FILE* f = std::fopen(rgb.fn_str(), "rb");
    std::string data, object;
    EXPECT_TRUE(FindPdfPageObject(f, data, object, rgb));
    std::fclose(f);
    EXPECT_NE(object.find("[0 0 200 100]"), std::string::npos);
}

TEST_F(PdfScanTest, DamagedFilesNeverCrash)
{
    const std::vector<std::string> seeds = {
        Pdf({"<< /Type /Page /MediaBox [0 0 595 842] >>", "<< /ColorSpace [/ICCBased 3 0 R] >>", "<< /N 4 >>"}),
        Pdf({"<< /Length 3 >>\nstream\nabc\nendstream", "<< /ColorSpace /DeviceCMYK >>"}),
    };
    const std::vector<std::string> words = {"obj", "endobj", "stream", "/ICCBased 1 0 R", "/N", "\n", "/MediaBox",
                                            "/Page", "R", "["};
    std::mt19937 random(1234567);
    for (int i = 0; i < 2000; ++i)
    {
        std::string bytes = seeds[random() % seeds.size()];
        for (int e = 0, edits = 1 + int(random() % 6); e < edits && !bytes.empty(); ++e)
        {
            const size_t at = random() % bytes.size();
            switch (random() % 4)
            {
            case 0: bytes[at] = char(random()); break;
            case 1: bytes.erase(at, random() % 16); break;
            case 2: bytes.resize(at); break;
            default: bytes.insert(at, words[random() % words.size()]); break;
            }
        }
        SCOPED_TRACE(i);
        const wxString path = Write(bytes);
        ScanPdfColorContent(path);
        FILE* f = std::fopen(path.fn_str(), "rb");
        std::string data, object;
        FindPdfPageObject(f, data, object, path);
        std::fclose(f);
        ASSERT_LE(object.size(), bytes.size());
    }
}

TEST_F(PdfScanTest, AFilePastTheScanBoundIsNotReadAtAll)
{
    // A PDF of an RGB page followed by a hole past the bound: read whole it
    // would take a gigabyte of memory; it is not read, and counts as unreadable.
    const std::string page = Pdf({"<< /Type /Page /MediaBox [0 0 10 10] /ColorSpace /DeviceRGB >>"});
    const SparseFile huge(std::string(m_dir.File("huge.pdf").fn_str()), kMaxScanBytes + 1, page);
    EXPECT_EQ(ScanPdfColorContent(m_dir.File("huge.pdf")), -2);
    FILE* f = std::fopen(m_dir.File("huge.pdf").fn_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string data = "kept";
    EXPECT_FALSE(ReadFileRest(f, data, m_dir.File("huge.pdf")));
    std::fclose(f);
    EXPECT_EQ(data, "kept");
    // The same page whole is read.
    EXPECT_EQ(ScanPdfColorContent(Write(page)), 3);
}

TEST_F(PdfScanTest, ALargeFileIsReadByItsCrossReferenceTable)
{
    // Past the old bound, its objects in a hole's middle and the table at its
    // end: what the table leads to is read, and nothing else.
    const uint64_t size = kMaxScanBytes + (uint64_t(64) << 20);
    const uint64_t middle = uint64_t(600) << 20;
    // How the cross-reference is kept: a table, or (PDF 1.5) a compressed
    // stream, plain or with the PNG predictor writers use.
    enum Xref { kTable, kStream, kPredictedStream };
    auto write = [&](const char* colour, uint64_t pageOffset, bool withTable, Xref kind = kTable) {
        const std::vector<std::pair<uint64_t, std::string>> objects = {
            {16, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"},
            {middle, "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"},
            {middle + 4096, "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>\nendobj\n"},
            {middle + 8192, std::string("4 0 obj\n<< /Length 9 /ColorSpace /") + colour +
                                " >>\nstream\n/DeviceRGB\nendstream\nendobj\n"},
        };
        std::string table = "xref\n0 5\n0000000000 65535 f \n";
        char entry[32];
        for (const auto& object : objects)
        {
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                          static_cast<unsigned long long>(&object == &objects[2] ? pageOffset : object.first));
            table += entry;
        }
        const uint64_t tableAt = size - 4096;
        table += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(withTable ? tableAt : 0) + "\n%%EOF\n";
        if (kind != kTable)
        {
            // Entries of 1 + 4 + 2 bytes; object 5 is the stream itself.
            std::string rows, previous(7, '\0');
            auto entry = [&](int type, uint64_t where) {
                std::string row(7, '\0');
                row[0] = char(type);
                for (int i = 0; i < 4; ++i)
                    row[1 + i] = char((where >> (8 * (3 - i))) & 0xff);
                if (kind == kPredictedStream)
                {
                    std::string up(1, '\2');
                    for (int i = 0; i < 7; ++i)
                        up += char(static_cast<unsigned char>(row[i]) - static_cast<unsigned char>(previous[i]));
                    previous = row;
                    row = up;
                }
                rows += row;
            };
            entry(0, 0);
            for (const auto& object : objects)
                entry(1, &object == &objects[2] ? pageOffset : object.first);
            entry(1, tableAt);
            uLongf packedSize = compressBound(rows.size());
            std::string packed(packedSize, '\0');
            EXPECT_EQ(compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                               reinterpret_cast<const Bytef*>(rows.data()), rows.size()),
                      Z_OK);
            packed.resize(packedSize);
            table = "5 0 obj\n<< /Type /XRef /Size 6 /W [1 4 2] /Index [0 6] /Root 1 0 R /Filter /FlateDecode" +
                    std::string(kind == kPredictedStream ? " /DecodeParms << /Columns 7 /Predictor 12 >>" : "") +
                    " /Length " + std::to_string(packed.size()) + " >>\nstream\n" + packed +
                    "\nendstream\nendobj\nstartxref\n" + std::to_string(withTable ? tableAt : 0) + "\n%%EOF\n";
        }
        const wxString path = m_dir.File("large.pdf");
        const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        std::vector<std::pair<uint64_t, std::string>> pieces = objects;
        pieces.emplace_back(0, kind == kTable ? "%PDF-1.4\n" : "%PDF-1.5\n");
        pieces.emplace_back(tableAt, table);
        for (const auto& piece : pieces)
            EXPECT_EQ(::pwrite(fd, piece.second.data(), piece.second.size(), off_t(piece.first)),
                      ssize_t(piece.second.size()));
        EXPECT_EQ(::ftruncate(fd, off_t(size)), 0);
        ::close(fd);
        return path;
    };
    struct Case
    {
        const char* name;
        const char* colour;
        uint64_t pageOffset;
        bool withTable;
        int code;
        bool page;
        Xref kind = kTable;
    };
    const Case cases[] = {
        {"rgb", "DeviceRGB", middle + 4096, true, 3, true},
        {"cmyk", "DeviceCMYK", middle + 4096, true, 4, true},
        // A table that leads into the hole is no table: nothing is guessed.
        {"entry off its object", "DeviceCMYK", middle + 2048, true, -2, false},
        {"no table", "DeviceCMYK", middle + 4096, false, -2, false},
        {"rgb by a stream", "DeviceRGB", middle + 4096, true, 3, true, kStream},
        {"cmyk by a predicted stream", "DeviceCMYK", middle + 4096, true, 4, true, kPredictedStream},
        {"stream entry off its object", "DeviceCMYK", middle + 2048, true, -2, false, kPredictedStream},
    };
    const auto started = std::chrono::steady_clock::now();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = write(c.colour, c.pageOffset, c.withTable, c.kind);
        EXPECT_EQ(ScanPdfColorContent(path), c.code);
        FILE* f = std::fopen(path.fn_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string data, object;
        EXPECT_EQ(FindPdfPageObject(f, data, object, path), c.page);
        std::fclose(f);
        if (c.page)
        {
            EXPECT_NE(object.find("/MediaBox [0 0 200 300]"), std::string::npos);
        }
        // Dictionaries only: the scan holds kilobytes, not the file.
        EXPECT_LT(data.size(), 4096u);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

// A cross-reference stream is the writer's word on how many objects there
// are: rows of one byte each, inflated from a few kilobytes, in sections
// chained by /Prev, are no reason to hold millions of entries. The scan gives
// up within its bounds, in memory and in time.
TEST_F(PdfScanTest, AHostileCrossReferenceStreamIsGivenUpWithinItsBounds)
{
    const uint64_t size = kWholeScanBytes + (uint64_t(16) << 20);
    constexpr uint64_t kRows = uint64_t(16) << 20;
    const std::string rows(kRows, '\1');
    uLongf packedSize = compressBound(rows.size());
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                        rows.size(), 9),
              Z_OK);
    packed.resize(packedSize);
    const wxString path = m_dir.File("hostile.pdf");
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "%PDF-1.5\n", 9, 0), 9);
    // Four sections, each naming 16 M objects of its own, the last pointing at the first.
    std::vector<uint64_t> at;
    for (int i = 0; i < 4; ++i)
        at.push_back(size - (uint64_t(4 - i) << 20));
    for (int i = 0; i < 4; ++i)
    {
        const std::string section =
            std::to_string(100 + i) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(kRows * 4) +
            " /W [1 0 0] /Index [" + std::to_string(kRows * i) + " " + std::to_string(kRows) + "] /Prev " +
            std::to_string(at[(i + 1) % 4]) + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
            " >>\nstream\n" + packed + "\nendstream\nendobj\n";
        ASSERT_EQ(::pwrite(fd, section.data(), section.size(), off_t(at[i])), ssize_t(section.size()));
    }
    const std::string tail = "startxref\n" + std::to_string(at[0]) + "\n%%EOF\n";
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), off_t(size - tail.size())), ssize_t(tail.size()));
    ::close(fd);

    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ScanPdfColorContent(path), -2);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(seconds, 30.0);
    // The peak the scan added (kilobytes): the inflated rows, not a node per row.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);
}
