#pragma once
/// Stateless helpers shared by every part of the program: number and unit
/// texts, file checksums, base64, UTF-8/UTF-16 conversions and small text and
/// file functions. Any thread may call them.
///
/// Functions that produce text write into the string passed by reference and
/// return that reference.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Numbers and units
// ---------------------------------------------------------------------------

/// Unit codes of lengths shown to the user; lengths are stored in twips.
enum KvUnit
{
    KV_UNIT_CENTIMETERS = 1,
    KV_UNIT_INCHES = 2,
    KV_UNIT_POINTS = 5,
    KV_UNIT_PICAS = 6,
    KV_UNIT_MILLIMETERS = 7,
    KV_UNIT_PIXELS = 8 ///< 96 per inch; only ever converted to twips
};

/// `folder` and `name` joined by one "\\" (Windows-style paths as stored).
wxString JoinWindowsPath(const wxString& folder, const wxString& name);
/// Signed decimal ("-2147483648").
wxString& LongToString(wxString& out, int32_t value);
/// The same as a new text.
wxString DecimalText(int32_t value);
/// Unsigned decimal ("4294967295").
wxString& ULongToString(wxString& out, uint32_t value);
/// Eight decimals of the value narrowed to single precision first.
wxString& DoubleToString8(wxString& out, double value);
/// Eight decimals of the double as it is.
wxString& DoubleToString8Raw(wxString& out, double value);
/// Four decimals of the value narrowed to single precision first.
wxString& DoubleToString4(wxString& out, double value);

/// Rounds half up at `decimals` places, in single precision
/// (1.005 -> 1.01, -2.5 with 0 decimals -> -2).
double RoundToDecimalsFloat(double value, int decimals);
/// A length in the given unit as twips; 0 for an unknown unit code.
double ToTwips(int unit, double value);
/// Twips as a length in the given unit; unknown codes (pixels too) leave twips.
double FromTwips(double twips, int unit);

// ---------------------------------------------------------------------------
// Checksums, base64 and UTF conversions
// ---------------------------------------------------------------------------

/// Decodes base64 text (no line breaks) into a new buffer allocated with
/// malloc, which the caller frees with free(); the data is followed by a zero
/// byte. Returns the number of bytes; 0 and a null buffer when nothing decodes.
size_t Base64Decode(const char* text, unsigned char** out);
/// The same decoding into a vector: empty when nothing decodes.
std::vector<unsigned char> Base64DecodeBytes(const char* text);
/// Decodes text that is base64 and nothing else (the alphabet, then at most
/// two "=" completing the last group) in one pass; false, `bytes` empty, for
/// any other text, which the decoders above take.
bool Base64DecodeWellFormed(const char* text, std::vector<unsigned char>& bytes);
/// Three bytes from four base64 characters; characters outside the alphabet
/// are ignored, "=" counts as zero bits.
unsigned char* Base64DecodeQuantum(unsigned char out[3], const char in[4]);

/// UTF-16 (little-endian, or big-endian with `swap`) to UTF-8. Stops when the
/// output is full, never splitting a sequence. Returns the bytes written.
size_t ConvertUtf16ToUtf8(const unsigned char* src, size_t srcBytes, unsigned char* dst,
                          size_t dstBytes, bool swap);
/// UTF-8 to UTF-16 in host byte order. Stops at the first ill-formed or
/// truncated sequence. Returns the 16-bit units written.
size_t ConvertUtf8ToUtf16(const unsigned char* src, size_t srcBytes, uint16_t* dst,
                          size_t dstBytes);
/// Whether `length` bytes starting at `bytes` form one well-formed UTF-8 sequence.
bool IsLegalUtf8Sequence(const unsigned char* bytes, int length);
/// The temporary folder with its trailing separator as zero-terminated UTF-8
/// in `buffer`; null when the buffer is null or too small.
char* GetTempDirUtf8(char* buffer, size_t size);
/// Replaces `narrow` by the UTF-8 form of `text`.
std::string& AssignUtf8Text(const wxString& text, std::string& narrow);

// ---------------------------------------------------------------------------
// Text and file utilities
// ---------------------------------------------------------------------------

/// Syntax check of an RFC 822 address ("a@b.c").
bool IsValidEmailAddress(const char* address);
/// First occurrence of `pattern` in `data`; a zero byte in the pattern matches
/// any byte. Null when absent.
const unsigned char* FindBytes(const unsigned char* data, unsigned dataLength,
                               const unsigned char* pattern, unsigned patternLength);
/// Splits at "," keeping empty pieces between commas; nothing after the last comma.
void SplitCommaListInto(const wxString& text, wxArrayString& out);
/// Trims and drops the characters no file system accepts; a leading or
/// trailing "." removes every dot.
void SanitizeFileName(wxString& name);
/// "Present", "Archived", "Purged" (translated) or empty.
wxString& ArchiveStateText(wxString& out, int state);
/// "A-B-C" -> base "A-B", suffix "C"; a number with a single "-" is its own
/// base and leaves the suffix alone.
void SplitAdNumberSuffix(const wxString& number, wxString& base, wxString& suffix);
/// True when the ad number holds at least two "-".
bool HasAdNumberSuffix(const wxString& number);
