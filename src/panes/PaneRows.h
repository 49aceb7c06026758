#pragma once
/// What the detail pages and the preview read of a row of the print or
/// internet list. The lists sit above the panes, so the shell fills these
/// from the lists' controllers (one implementation, installed with the
/// pages); tests install their own rows.
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>

/// A print ad or preprint row.
struct CPrintRowFacts
{
    /// The row's column texts by field number (1 ad number, 17 order
    /// number, 30 database id, 36 order id ...), as the print list reads them.
    std::map<int, wxString> fields;
    bool preprint = false;
    /// Its run dates are standby dates.
    bool standby = false;
    int32_t salesRepId = 0;
    int32_t orderTakerId = 0;
    int32_t prodGroupId = 0;
    /// A preprint's pages; 1 for a print ad.
    int pageCount = 1;

    wxString Field(int field) const
    {
        const auto found = fields.find(field);
        return found == fields.end() ? wxString() : found->second;
    }
};

/// An internet ad row.
struct CInternetRowFacts
{
    wxString orderNumber, firstRun, customerName, campaignNumber;
    int32_t campaignTypeId = 0, internetUnitId = 0, unitWidth = 0, unitHeight = 0, statusId = 0, productId = 0;
    int32_t salesRepId = 0, orderTakerId = 0, customerAccountId = 0, campaignId = 0, orderKey = 0;
    int32_t campaignUnitId = 0;
    wxDateTime rowDate, createDate;
};

class IPaneRows
{
public:
    virtual ~IPaneRows() = default;
    /// False for a row the list doesn't hold.
    virtual bool GetPrintRow(int row, CPrintRowFacts& facts);
    virtual bool GetInternetRow(int row, CInternetRowFacts& facts);
    /// The ad's folder of a print row (a Windows path ending in "\") under
    /// the current production group; empty when unknown.
    virtual wxString GetOutputFolder(int row);
    /// The first selected row of the print list, -1 when none, and its ad number.
    virtual int GetFirstSelectedPrintRow(wxString& adNumber);
    /// The catalog's kind of ad: 0 print, 1 preprint, 2 internet, -1 none.
    virtual int GetCurrentAdKind();
    /// The detail notebook's page on show; -1 when there is none.
    virtual int GetDetailPage();

    static IPaneRows& Instance();
    /// Null puts back the one that knows no rows.
    static void Replace(std::shared_ptr<IPaneRows> rows);
};
