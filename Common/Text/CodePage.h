#pragma once
/// The 8-bit text of the program's peers and older files. Where the program
/// speaks of the system code page it means Windows-1252, whatever the
/// machine's locale, so that text moves between workstations unchanged. The
/// files the program keeps for itself are UTF-8; those older clients wrote
/// in Windows-1252 still read as they did.
#include <wx/string.h>
#include <string>
#include <string_view>

/// Wide text to Windows-1252 bytes; a character the code page lacks becomes "?".
std::string ToSystemCodePage(const wxString& text);
/// Windows-1252 bytes to wide text; every byte has a character, so nothing is lost.
wxString FromSystemCodePage(const std::string& bytes);

/// How the text of an XML file the program keeps for itself is spelled.
enum class FileTextEncoding
{
    Utf8,
    WindowsCodePage
};

/// The encoding of the XML file `bytes`: Windows-1252 when its declaration
/// names it (or Latin-1, its subset); otherwise UTF-8, unless its bytes that
/// belong to no UTF-8 sequence outnumber its sequences of more than one byte,
/// as in files older clients wrote in Windows-1252 under a declaration that
/// says UTF-8. A stray byte in a UTF-8 file leaves the file UTF-8.
FileTextEncoding XmlFileEncoding(const std::string& bytes);
/// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& bytes);
/// Text of such a file to wide text; in a UTF-8 one, a byte of no UTF-8
/// sequence is read as its Windows-1252 character.
wxString FromFileText(const std::string& bytes, FileTextEncoding encoding);

/// The UTF-8 text `utf8` (a document, or a text for one) without the
/// characters XML 1.0 has no place for, not even as a character reference:
/// the control characters other than tab, line feed and carriage return, and
/// U+FFFE and U+FFFF. A reader refuses a whole document for one (a vertical
/// tab or a form feed pasted from a word processor); markup holds none, so a
/// document written whole may be passed through too. Other text is kept
/// byte for byte.
std::string XmlCharactersOnly(const std::string& utf8);
/// Whether the UTF-8 document `xml` holds only characters XML 1.0 allows,
/// written as they are or as character references ("&#0;", "&#x1;" name
/// none). A reader that takes such a reference cuts the text at a NUL, and
/// "12&#0;34" would read as 12: a document holding one is not well formed.
bool HoldsOnlyXmlCharacters(std::string_view xml);
