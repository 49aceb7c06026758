#pragma once
/// Which picture stands for a component in the lists: its converted preview,
/// its own image file, a type picture, the desktop's icon for its extension
/// or the no-preview picture. The window side loads what this names.
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/CComponentRow.h"

#include <wx/string.h>

enum class KvPicture
{
    Empty,      ///< no picture (a type id of 0)
    SystemIcon, ///< the desktop's icon for `path` as an extension
    File,       ///< the image file `path`
    Text,       ///< the text file `path`, rendered
    PdfType,
    EpsType,
    NoPreview
};

struct CPictureSource
{
    KvPicture kind = KvPicture::Empty;
    wxString path;
    /// What stands in when the file or icon does not load.
    KvPicture fallback = KvPicture::NoPreview;
};

/// The picture of a loaded row. Builds the component's live folders.
CPictureSource RowPictureSource(const CComponentRow& row);
/// The picture of a component just imported, made from `source`.
CPictureSource ImportedPictureSource(const CComponentFileInfo& info, const wxString& source);
