#pragma once
/// What the component-import dialog remembers of its inputs, handed as a
/// whole to the components pane for the files dropped after it.
#include <wx/arrstr.h>
#include <wx/string.h>
#include <cstdint>
#include <vector>

struct CComponentImportSettings
{
    wxString name;
    /// At most 128 characters, as the dialog keeps them.
    wxString notes;
    wxString description;
    /// The translated "None" or empty: no status.
    wxString selectedStatus;
    wxString productionGroupId;
    wxString productionGroupName;
    /// The associated ads, in dialog order; the lists below run parallel.
    wxArrayString adNumbers;
    /// Customers to associate, each once.
    wxArrayString customerAccountIds;
    /// Passed through from the dialog to the import unchanged.
    wxString spareText;
    std::vector<int32_t> isPreprintFlags;
    std::vector<int32_t> isCameraReadyFlags;
    std::vector<int32_t> isInternetFlags;
    std::vector<wxString> adIds;
    std::vector<wxString> colorTexts;
    int32_t statusId = 0;
    int32_t neverDeleteFlag = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
};
