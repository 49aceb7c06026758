#include "Common/Graphics/CPdfScan.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Text/NumberText.h"
#include "webservice/CWsCallContext.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <vector>
#include <sys/stat.h>

#include <zlib.h>

namespace
{
const size_t npos = std::string::npos;

bool IsPdfHeader(const std::string& data)
{
    return data.substr(0, 8).find("%PDF-") != npos;
}

// Walks the objects in file order; `visit` gets each cut object text and
// returns false to stop the walk.
void WalkObjects(const std::string& data, std::string& objectText,
                 const std::function<bool(const std::string&)>& visit)
{
    // Each keyword's next place is kept until the walk passes it: searching
    // the rest of the file again at every object made large files of many
    // small objects take time in the square of their size.
    size_t p = 0;
    size_t o = 0, s = 0, e = 0;
    auto next = [&](size_t& at, const char* keyword, size_t from) {
        if (at != npos && at < from)
            at = data.find(keyword, from);
    };
    for (;;)
    {
        const size_t from = p + 6;
        next(o, "obj", from);
        next(s, "stream", from);
        next(e, "endobj", from);
        p = e;
        if (o == npos || (s == npos && e == npos))
            return;
        const size_t end = (s != npos && s < e) ? s : e;
        // Damaged files can put the keyword before the header; such a piece
        // carries no object.
        objectText = end > o ? data.substr(o, end - o) : std::string();
        if (!visit(objectText) || e == npos)
            return;
    }
}

// The count a "/N" names; -2 when it names none a reader could use.
int LeadingInteger(const std::string& text)
{
    const size_t digits = text.find_first_not_of(" \t\r\n");
    int value = 0;
    if (digits == npos || !ReadLeadingNumber(std::string_view(text).substr(digits), value))
        return -2;
    return value;
}

bool IsPdfSpace(char c)
{
    return c == ' ' || c == '\t';
}

// "N G obj" at `at`: the object's number and generation as one key, and
// where the header ends; false when it is not one.
bool ReadObjectHeader(std::string_view text, size_t at, uint64_t& key, size_t& after)
{
    uint32_t number = 0;
    uint16_t generation = 0;
    size_t used = 0;
    if (at >= text.size() || text[at] < '0' || text[at] > '9' ||
        !ReadLeadingNumber(text.substr(at), number, &used))
        return false;
    at += used;
    const size_t gap = at;
    while (at < text.size() && IsPdfSpace(text[at]))
        ++at;
    if (at == gap || at >= text.size() || text[at] < '0' || text[at] > '9' ||
        !ReadLeadingNumber(text.substr(at), generation, &used))
        return false;
    at += used;
    const size_t second = at;
    while (at < text.size() && IsPdfSpace(text[at]))
        ++at;
    if (at == second || text.compare(at, 3, "obj") != 0)
        return false;
    key = uint64_t(number) << 16 | generation;
    after = at + 3;
    return true;
}
}

CPdfObjects::CPdfObjects(const std::string& data) : m_data(data)
{
    if (data.size() >= UINT32_MAX)
        return;
    // Each keyword's next place is kept until the headers pass it, as the
    // walk keeps it: the file is read once, however many headers it holds.
    size_t s = 0, e = 0;
    auto next = [&](size_t& at, const char* keyword, size_t from) {
        if (at != npos && at < from)
            at = data.find(keyword, from);
    };
    for (size_t i = 1; i < data.size(); ++i)
    {
        if (data[i - 1] != '\r' && data[i - 1] != '\n')
            continue;
        uint64_t key = 0;
        size_t after = 0;
        if (!ReadObjectHeader(data, i, key, after))
            continue;
        // An object ends where the next begins, if no keyword ended it
        // before: texts that ran on over the objects after them made each
        // look-up cost the rest of the file.
        if (!m_objects.empty() && m_objects.back().end > i)
            m_objects.back().end = std::max(m_objects.back().start, uint32_t(i));
        next(s, "stream", after);
        next(e, "endobj", after);
        const size_t end = std::min(s, e);
        const size_t start = std::min(after + 1, data.size());
        m_objects.push_back({key, uint32_t(start), uint32_t(end == npos ? start : std::max(end, start))});
        i = after;
    }
    // The first object of each number counts, as a reader searching from the
    // file's start finds it.
    std::stable_sort(m_objects.begin(), m_objects.end(),
                     [](const Object& a, const Object& b) { return a.key < b.key; });
    m_objects.erase(std::unique(m_objects.begin(), m_objects.end(),
                                [](const Object& a, const Object& b) { return a.key == b.key; }),
                    m_objects.end());
    m_objects.shrink_to_fit();
}

size_t CPdfObjects::Find(const std::string& header) const
{
    uint64_t key = 0;
    size_t after = 0;
    if (!ReadObjectHeader(header, 0, key, after) || after != header.size())
        return npos;
    const auto found = std::lower_bound(m_objects.begin(), m_objects.end(), key,
                                        [](const Object& o, uint64_t k) { return o.key < k; });
    if (found == m_objects.end() || found->key != key)
        return npos;
    return size_t(found - m_objects.begin());
}

std::string CPdfObjects::Text(size_t place) const
{
    if (place >= m_objects.size())
        return std::string();
    const Object& found = m_objects[place];
    return m_data.substr(found.start, found.end - found.start);
}

std::string CPdfObjects::Text(const std::string& header) const
{
    return Text(Find(header));
}

bool ReadFileRest(FILE* file, std::string& data, const wxString& name)
{
    const size_t before = data.size();
    // A file whose rest is past the bound is not read at all.
    struct stat st;
    const long at = std::ftell(file);
    if (::fstat(::fileno(file), &st) == 0 && at >= 0 &&
        static_cast<uint64_t>(st.st_size) > static_cast<uint64_t>(at) + kMaxScanBytes)
        return false;
    try
    {
        std::string block(102400, '\0');
        uint64_t total = 0;
        size_t n;
        // A file near the bound reads for seconds: the window's wait shows it.
        CLocalWorkWait wait(ShareWaitSubject("Reading %s...", name));
        while ((n = std::fread(&block[0], 1, block.size(), file)) > 0)
        {
            if (!wait.GoOn())
            {
                data.resize(before);
                return false;
            }
            total += n;
            if (total > kMaxScanBytes)
            {
                data.resize(before);
                return false;
            }
            data.append(block, 0, n);
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // The program goes on without the scan, whatever the file's size.
        data.resize(before);
        data.shrink_to_fit();
        return false;
    }
}

namespace
{
// Reads `length` bytes at `offset` (fewer at the file's end) into `out`,
// counting them against `budget`; false past the budget or on an error.
bool ReadWindow(FILE* file, uint64_t offset, size_t length, uint64_t& budget, std::string& out)
{
    out.clear();
    if (length > budget || ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    out.resize(length);
    const size_t n = std::fread(&out[0], 1, length, file);
    out.resize(n);
    budget -= n;
    return !std::ferror(file);
}

size_t SkipSpace(const std::string& text, size_t at)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The unsigned number at `at` (after blanks); `at` moves past it.
bool ReadNumber(const std::string& text, size_t& at, uint64_t& value)
{
    at = SkipSpace(text, at);
    const size_t start = at;
    value = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 19)
        value = value * 10 + uint64_t(text[at++] - '0');
    return at > start;
}

// The number after `key` in a dictionary's text (a direct number only).
bool NumberAfterKey(const std::string& text, const std::string& key, uint64_t& value)
{
    const size_t at = text.find(key);
    if (at == npos)
        return false;
    size_t from = at + key.size();
    return ReadNumber(text, from, value);
}

// The numbers of the array after `key` ("/W [1 3 1]"), at most `most` of them.
bool ArrayAfterKey(const std::string& text, const std::string& key, size_t most, std::vector<uint64_t>& values)
{
    values.clear();
    const size_t at = text.find(key);
    if (at == npos)
        return false;
    size_t from = SkipSpace(text, at + key.size());
    if (from >= text.size() || text[from] != '[')
        return false;
    ++from;
    uint64_t value = 0;
    while (values.size() < most && ReadNumber(text, from, value))
        values.push_back(value);
    from = SkipSpace(text, from);
    return from < text.size() && text[from] == ']';
}

// Inflates `packed` into `out`, at most `bound` bytes; a stream cut short
// keeps what it gave (its table rows are checked against their count).
bool Inflate(const std::string& packed, size_t bound, std::string& out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    out.assign(std::min<size_t>(bound, 1 << 20), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    size_t produced = 0;
    while (result == Z_OK)
    {
        if (produced == out.size())
        {
            if (out.size() >= bound)
                break;
            out.resize(std::min(bound, out.size() * 2));
        }
        z.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        z.avail_out = static_cast<uInt>(out.size() - produced);
        result = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - z.avail_out;
    }
    inflateEnd(&z);
    out.resize(produced);
    return result == Z_STREAM_END || result == Z_BUF_ERROR;
}

// Undoes the PNG predictors (10 to 15) of rows of `columns` bytes, each led
// by its filter's byte.
bool UndoPngPredictor(const std::string& in, size_t columns, std::string& out)
{
    out.clear();
    if (columns == 0 || in.size() % (columns + 1) != 0)
        return false;
    std::vector<unsigned char> previous(columns, 0), row(columns);
    for (size_t at = 0; at < in.size(); at += columns + 1)
    {
        const int filter = static_cast<unsigned char>(in[at]);
        for (size_t i = 0; i < columns; ++i)
        {
            const int x = static_cast<unsigned char>(in[at + 1 + i]);
            const int a = i > 0 ? row[i - 1] : 0, b = previous[i], c = i > 0 ? previous[i - 1] : 0;
            int value = 0;
            switch (filter)
            {
            case 0: value = x; break;
            case 1: value = x + a; break;
            case 2: value = x + b; break;
            case 3: value = x + (a + b) / 2; break;
            case 4:
            {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                value = x + ((pa <= pb && pa <= pc) ? a : pb <= pc ? b : c);
                break;
            }
            default: return false;
            }
            row[i] = static_cast<unsigned char>(value);
        }
        out.append(reinterpret_cast<const char*>(row.data()), columns);
        previous = row;
    }
    return true;
}

// The most entries the cross-reference sections may name, free ones
// included. Each object in use costs the object scan at least a window of its
// budget, so a file naming more could not be read within it anyway; what a
// section says is the writer's word, and millions of one-byte rows inflated
// from a few kilobytes must not take gigabytes.
constexpr size_t kMostXrefEntries = size_t(1) << 18;

// A cross-reference stream (PDF 1.5) whose object text starts `text`: its
// /W, /Index and Flate data (with or without a PNG predictor) give the
// entries of objects stored in the file; those kept in object streams are
// passed over, as a whole-file scan cannot see their dictionaries either.
bool ReadXrefStream(FILE* file, uint64_t base, uint64_t offset, uint64_t& budget, std::string& text,
                    std::map<uint64_t, uint64_t>& objects, uint64_t& previous)
{
    constexpr size_t kLargestXrefStream = size_t(16) << 20;
    size_t stream = npos, endstream = npos;
    for (size_t length = std::max<size_t>(text.size(), 1); endstream == npos; length *= 4)
    {
        if (length > text.size() && !ReadWindow(file, base + offset, length, budget, text))
            return false;
        stream = text.find("stream");
        endstream = stream == npos ? npos : text.find("endstream", stream + 6);
        if (endstream == npos && (text.size() < length || length >= kLargestXrefStream))
            return false;
    }
    const std::string dictionary = text.substr(0, stream);
    size_t p = 0;
    uint64_t number = 0, generation = 0;
    if (!ReadNumber(text, p, number) || !ReadNumber(text, p, generation) ||
        text.compare(SkipSpace(text, p), 3, "obj") != 0 || dictionary.find("/XRef") == npos)
        return false;
    size_t data = stream + 6;
    if (data < text.size() && text[data] == '\r')
        ++data;
    if (data < text.size() && text[data] == '\n')
        ++data;
    std::string packed = text.substr(data, endstream - data);

    std::vector<uint64_t> widths, index;
    uint64_t size = 0;
    if (!ArrayAfterKey(dictionary, "/W", 3, widths) || widths.size() != 3 || !NumberAfterKey(dictionary, "/Size", size))
        return false;
    const size_t row = size_t(widths[0] + widths[1] + widths[2]);
    if (widths[0] > 4 || widths[1] > 8 || widths[2] > 4 || row == 0)
        return false;
    if (!ArrayAfterKey(dictionary, "/Index", 2 * 1024, index))
        index = {0, size};
    if (index.empty() || index.size() % 2 != 0)
        return false;

    // Only Flate is read; another filter is a table this reader cannot see.
    std::string rows;
    const bool flate = dictionary.find("/FlateDecode") != npos;
    if (dictionary.find("/Filter") != npos && !flate)
        return false;
    if (flate)
    {
        if (!Inflate(packed, static_cast<size_t>(std::min<uint64_t>(budget, kLargestXrefStream)), rows))
            return false;
        budget -= std::min<uint64_t>(budget, rows.size());
    }
    else
        rows.swap(packed);
    uint64_t predictor = 1;
    NumberAfterKey(dictionary, "/Predictor", predictor);
    if (predictor >= 10)
    {
        uint64_t columns = 1;
        NumberAfterKey(dictionary, "/Columns", columns);
        std::string plain;
        if (columns != row || !UndoPngPredictor(rows, row, plain))
            return false;
        rows.swap(plain);
    }
    else if (predictor != 1)
        return false;

    auto field = [&](size_t at, uint64_t width, uint64_t fallback) {
        if (width == 0)
            return fallback;
        uint64_t value = 0;
        for (uint64_t i = 0; i < width; ++i)
            value = (value << 8) | static_cast<unsigned char>(rows[at + i]);
        return value;
    };
    size_t at = 0;
    for (size_t i = 0; i < index.size(); i += 2)
        for (uint64_t n = 0; n < index[i + 1]; ++n, at += row)
        {
            if (at + row > rows.size())
                return false;
            const uint64_t type = field(at, widths[0], 1);
            const uint64_t where = field(at + widths[0], widths[1], 0);
            // Type 2 lives in an object stream; types past 2 are to be ignored.
            if (type == 0 || type == 1)
            {
                if (objects.size() >= kMostXrefEntries)
                    return false;
                objects.emplace(index[i] + n, type == 1 ? where : 0);
            }
        }
    previous = 0;
    return dictionary.find("/Prev") == npos || NumberAfterKey(dictionary, "/Prev", previous);
}

// One cross-reference section at `offset` ("xref", its subsections, then the
// trailer, or a cross-reference stream): entries not yet known go into
// `objects` (a free entry as 0, so that an older section does not bring the
// object back); `previous` gets the trailer's /Prev, or 0.
bool ReadXrefSection(FILE* file, uint64_t base, uint64_t offset, uint64_t& budget,
                     std::map<uint64_t, uint64_t>& objects, uint64_t& previous)
{
    std::string text;
    constexpr size_t kFirstWindow = 64 * 1024;
    if (!ReadWindow(file, base + offset, kFirstWindow, budget, text))
        return false;
    size_t at = SkipSpace(text, 0);
    if (text.compare(at, 4, "xref") != 0)
        return ReadXrefStream(file, base, offset, budget, text, objects, previous);
    // The section is read a window at a time until its trailer is in sight.
    size_t trailer = text.find("trailer");
    for (size_t length = kFirstWindow * 4; trailer == npos; length *= 4)
    {
        if (text.size() < length / 4 || !ReadWindow(file, base + offset, length, budget, text))
            return false;
        trailer = text.find("trailer");
    }
    at += 4;
    for (;;)
    {
        at = SkipSpace(text, at);
        if (at >= trailer)
            break;
        uint64_t first = 0, count = 0;
        if (!ReadNumber(text, at, first) || !ReadNumber(text, at, count))
            return false;
        for (uint64_t i = 0; i < count; ++i)
        {
            uint64_t where = 0, generation = 0;
            if (!ReadNumber(text, at, where) || !ReadNumber(text, at, generation))
                return false;
            at = SkipSpace(text, at);
            if (at >= trailer || (text[at] != 'n' && text[at] != 'f'))
                return false;
            if (objects.size() >= kMostXrefEntries)
                return false;
            objects.emplace(first + i, text[at] == 'n' ? where : 0);
            ++at;
        }
    }
    previous = 0;
    const size_t prev = text.find("/Prev", trailer);
    size_t from = prev + 5;
    return prev == npos || ReadNumber(text, from, previous);
}

// What the scans need of a PDF too large to read whole: its header line and
// the dictionaries of the objects its cross-reference sections name, in file
// order, each as "N G obj ... endobj" (a stream's dictionary ends at its
// "stream", its data is not read). False when the file has no
// cross-reference table or stream that leads to its objects, or needs more
// than the bounds: what is unread is never taken for read.
bool ReadPdfObjectsByXref(FILE* file, uint64_t base, uint64_t size, std::string& data)
{
    constexpr size_t kTail = 64 * 1024;
    constexpr size_t kObjectWindow = 4 * 1024;
    constexpr size_t kLargestObject = 256 * 1024;
    constexpr int kMostSections = 64;
    uint64_t budget = uint64_t(64) << 20;

    std::string window;
    if (!ReadWindow(file, base, 1024, budget, window) || !IsPdfHeader(window))
        return false;
    const size_t eol = window.find_first_of("\r\n");
    const std::string header = window.substr(0, eol == npos ? window.size() : eol) + "\n";

    const uint64_t tail = std::min<uint64_t>(kTail, size);
    if (!ReadWindow(file, base + size - tail, size_t(tail), budget, window))
        return false;
    const size_t startxref = window.rfind("startxref");
    if (startxref == npos)
        return false;
    size_t at = startxref + 9;
    uint64_t offset = 0;
    // The header stands at 0: a table there is none.
    if (!ReadNumber(window, at, offset) || offset == 0)
        return false;

    std::map<uint64_t, uint64_t> objects;
    std::set<uint64_t> seen;
    for (int n = 0; offset != 0; ++n)
    {
        if (n == kMostSections || offset >= size || !seen.insert(offset).second)
            return false;
        uint64_t previous = 0;
        if (!ReadXrefSection(file, base, offset, budget, objects, previous))
            return false;
        offset = previous;
    }

    std::vector<std::pair<uint64_t, uint64_t>> byPlace;
    for (const auto& entry : objects)
        if (entry.second != 0)
            byPlace.emplace_back(entry.second, entry.first);
    std::sort(byPlace.begin(), byPlace.end());
    std::string out = header;
    for (const auto& place : byPlace)
    {
        if (place.first >= size)
            return false;
        size_t end = npos;
        for (size_t length = kObjectWindow; end == npos && length <= kLargestObject; length *= 4)
        {
            if (!ReadWindow(file, base + place.first, length, budget, window))
                return false;
            const size_t s = window.find("stream");
            const size_t e = window.find("endobj");
            end = std::min(s, e);
            if (end == npos && window.size() < length)
                break;
        }
        // The entry must lead to the object it names.
        size_t p = 0;
        uint64_t number = 0, generation = 0;
        if (end == npos || !ReadNumber(window, p, number) || number != place.second ||
            !ReadNumber(window, p, generation) || window.compare(SkipSpace(window, p), 3, "obj") != 0)
            return false;
        out += "\n";
        out.append(window, 0, end);
        out += "\nendobj\n";
    }
    data += out;
    return true;
}

// What a scan reads of the file from its position: the whole rest when it
// is small, else only what its cross-reference sections lead to.
bool ReadPdfForScan(FILE* file, std::string& data, const wxString& name)
{
    struct stat st;
    const off_t at = ::ftello(file);
    if (::fstat(::fileno(file), &st) != 0 || at < 0 || st.st_size < at)
        return false;
    const uint64_t rest = static_cast<uint64_t>(st.st_size - at);
    if (rest <= kWholeScanBytes)
        return ReadFileRest(file, data, name);
    try
    {
        return ReadPdfObjectsByXref(file, static_cast<uint64_t>(at), rest, data);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

int ScanPdfFileColours(const wxString& path)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return -2;
    std::string data;
    ReadPdfForScan(file, data, path);
    std::fclose(file);
    if (!IsPdfHeader(data))
        return -2;
    int result = 4;
    std::string objectText;
    // Objects sharing a profile look it up once; the profiles are found by
    // their numbers, read once from the file when the first is needed.
    std::map<std::string, int> profileKinds;
    std::unique_ptr<CPdfObjects> objects;
    auto kindOf = [&](const std::string& text) {
        if (text.find("ICCBased") == npos)
            return GetPdfObjectColorKind(data, text);
        const auto known = profileKinds.emplace(GetPdfReferenceAfterKey(text, "/ICCBased"), 0);
        if (known.second)
        {
            if (!objects)
                objects = std::make_unique<CPdfObjects>(data);
            known.first->second = GetPdfObjectColorKind(*objects, text);
        }
        return known.first->second;
    };
    WalkObjects(data, objectText, [&](const std::string& text) {
        if (!text.empty() && kindOf(text) == 3)
        {
            result = 3;
            return false;
        }
        return true;
    });
    // Without RGB in sight, a file that hides its dictionaries in object
    // streams cannot be called CMYK.
    if (result == 4 && data.find("/ObjStm") != npos)
        return -2;
    return result;
}
}  // namespace

int ScanPdfColorContent(const wxString& path)
{
    // A file memory cannot hold is one that cannot be read: the program goes on.
    try
    {
        return ScanPdfFileColours(path);
    }
    catch (const std::bad_alloc&)
    {
        return -2;
    }
}

int GetPdfColorContent(const wxString& path)
{
    return ScanPdfColorContent(path);
}

bool FindPdfPageObject(FILE* file, std::string& data, std::string& objectText, const wxString& name)
{
    if (!ReadPdfForScan(file, data, name) || !IsPdfHeader(data))
        return false;
    bool found = false;
    try
    {
        WalkObjects(data, objectText, [&](const std::string& text) {
            found = IsPdfPageWithMediaBox(text);
            return !found;
        });
    }
    catch (const std::bad_alloc&)
    {
        objectText.clear();
        return false;
    }
    return found;
}

int GetPdfObjectColorKind(const std::string& data, const std::string& text)
{
    if (text.find("ICCBased") == npos)
        return GetPdfObjectColorKind(CPdfObjects(std::string()), text);
    return GetPdfObjectColorKind(CPdfObjects(data), text);
}

int GetPdfObjectColorKind(const CPdfObjects& objects, const std::string& text)
{
    if (text.find("ICCBased") != npos)
    {
        const std::string ref = GetPdfReferenceAfterKey(text, "/ICCBased");
        if (ref.empty())
            return -2;
        const std::string profile = objects.Text(ref);
        if (profile.empty())
            return -2;
        const std::string n = GetPdfReferenceAfterKey(profile, "/N");
        if (n.empty())
            return -2;
        return LeadingInteger(n);
    }
    if (text.find("DeviceRGB") != npos)
        return 3;
    if (text.find("DeviceCMYK") != npos)
        return 4;
    if (text.find("DeviceGray") != npos)
        return 2;
    return -2;
}

bool HasMediaBox(const std::string& text)
{
    const size_t at = text.find("/MediaBox");
    return at != npos && at > 0;
}

bool IsPdfPageWithMediaBox(const std::string& text)
{
    const size_t page = text.find("/Page");
    return page != npos && page > 0 && HasMediaBox(text);
}

std::string GetPdfReferenceAfterKey(const std::string& text, const std::string& key)
{
    const size_t at = text.find(key);
    if (at == npos)
        return std::string();
    const size_t start = at + key.size() + 1;
    if (start >= text.size())
        return std::string();
    const size_t r = text.find('R', start);
    std::string piece = text.substr(start, r == npos ? npos : r - start);
    if (piece.find(' ') != npos || piece.find('R') != npos)
    {
        piece.pop_back();
        piece += " obj";
    }
    return piece;
}

std::string FindPdfObjectText(const std::string& data, const std::string& header)
{
    return CPdfObjects(data).Text(header);
}
