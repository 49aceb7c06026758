#pragma once
/// Turns the typed rows of the three search selects into search-result rows.
/// Fields the user's application settings switch off stay empty even when
/// the service sends a value.
#include "Common/Db/CInternetAdSearch.h"
#include "Common/Db/CPrintAdSearch.h"
#include "webservice/CDigitalSearchRow.h"
#include "webservice/CInternetSearchRow.h"
#include "webservice/CPrePrintSearchRow.h"

/// Where a print row comes from: the normal-ads search reads the stand-by
/// columns and the creation date, the joint-ads search does not.
enum class PrintRowSource
{
    Catalog,
    Joint
};

/// A print-ad row (kind 0).
CPrintAdSearch MakePrintAdRow(const CDigitalSearchRow& typed, PrintRowSource source);
/// A preprint row (kind 1, preprint flag set); sizes fall back on the
/// preprint-size table when the preprint has no override size.
CPrintAdSearch MakePrePrintRow(const CPrePrintSearchRow& typed);
/// An internet row (kind 2).
CInternetAdSearch MakeInternetRow(const CInternetSearchRow& typed);

/// "%Y-%m-%d" (a longer text: its date part) plus two hours; invalid when
/// empty or unreadable.
wxDateTime ReadSearchDate(const std::string& text);
/// "%Y-%m-%d %H:%M:%S"; invalid when empty or unreadable.
wxDateTime ReadSearchDateTime(const std::string& text);
/// A size text in the user's language form; its numeric beginning, 0 when
/// there is none.
double ReadSearchNumber(const std::string& text);
