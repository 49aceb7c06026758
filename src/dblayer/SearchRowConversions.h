#pragma once
/// Makes search-result rows straight from the typed records of the three
/// search selects, while their call holds them (the one copy a row takes).
/// Texts are read as the select wrappers hand them over (DecodeReplyText);
/// 64-bit columns keep their low 32 bits.
/// Fields the user's application settings switch off stay empty even when
/// the service sends a value.
#include "Common/Db/CInternetAdSearch.h"
#include "Common/Db/CPrintAdSearch.h"

#include <optional>

class Kestrovan__Digital_USCORETableRow;
class Kestrovan__PrePrint_USCORETableRow;
class Kestrovan__Internet_USCORETableRow;

/// Where a print row comes from: the normal-ads search reads the stand-by
/// columns and the creation date, the joint-ads search does not.
enum class PrintRowSource
{
    Catalog,
    Joint
};

/// The application settings that show or hide fields of the rows. A fetch
/// reads them once, not for every row.
struct SearchRowSettings
{
    bool manuscript = false;
    bool sortText = false;
    bool bleed = false;
    bool external = false;
    bool customerAlias = false;
    bool payor = false;
    /// As the settings stand now (a setting is on unless it is "0").
    static SearchRowSettings Current();
};

/// A print-ad row (kind 0).
CPrintAdSearch MakePrintAdRow(const Kestrovan__Digital_USCORETableRow& typed, PrintRowSource source,
                              const SearchRowSettings& shown = SearchRowSettings::Current());
/// A preprint row (kind 1, preprint flag set); sizes fall back on the
/// preprint-size table when the preprint has no override size.
CPrintAdSearch MakePrePrintRow(const Kestrovan__PrePrint_USCORETableRow& typed,
                               const SearchRowSettings& shown = SearchRowSettings::Current());
/// An internet row (kind 2).
CInternetAdSearch MakeInternetRow(const Kestrovan__Internet_USCORETableRow& typed,
                                  const SearchRowSettings& shown = SearchRowSettings::Current());

/// "%Y-%m-%d" (a longer text: its date part) plus two hours; invalid when
/// null, empty or unreadable.
wxDateTime ReadSearchDate(const char* text);
/// "%Y-%m-%d %H:%M:%S"; invalid when null, empty or unreadable.
wxDateTime ReadSearchDateTime(const char* text);
/// A size text with a decimal point or comma (blanks around it allowed),
/// read whole; 0 for a null or empty text (no size); none, logged, when it
/// is no decimal number ("7.25in", "12 34").
std::optional<double> ReadSearchNumber(const char* text);
