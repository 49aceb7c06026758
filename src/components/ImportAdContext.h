#pragma once
/// The ad a plug-in's component import names, as the import dialog starts
/// from it.
#include <wx/string.h>

struct ImportAdContext
{
    wxString prodGroupId;
    wxString adId;
    wxString customerId;
    wxString colourTypeId;  ///< empty for a preprint
    /// The service answered (with a row or none): without an answer the
    /// empty fields are not the ad's, and nothing may be imported for it.
    bool read = false;
};

/// The ad's production group, id, ordering customer and colour type, read by
/// its number; the fields stay empty when no row (or no answer) came back.
ImportAdContext LoadImportAdContext(const wxString& adNumber, bool preprint);
