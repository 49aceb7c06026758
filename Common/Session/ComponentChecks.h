#pragma once
/// Checks and small writes about graphic components and the ads they belong
/// to: colour space against the ad's colour, camera-ready components, links
/// between ads and components, formats under the camera-ready check and the
/// layout application that created an ad's document.
///
/// Colour-content codes: 1 not yet determined, 2 greyscale, 3 RGB, 4 CMYK,
/// 0 other, -2 unreadable. 0, 1, 2 and 5 count as monochrome.
#include "Common/Db/WriteResult.h"
#include "Common/Files/ShareFiles.h"

#include <wx/string.h>
#include <cstddef>
#include <cstdint>
#include <optional>

/// True when the component may be used with the ad: the colours fit, or the
/// user answered Yes to going on. A component whose code is still 1 is
/// measured and stored first (`colorContent` gets the new code); when the
/// share module declined its file, the user is told why and asked whether to
/// go on; when the user ended its read, false without a word.
bool CheckComponentColorSpace(const wxString& adColorValue, bool colorFlag, const wxString& componentId,
                              const wxString& adColorName, int32_t productionGroupId, const wxString& extension,
                              int& colorContent);
/// Reads the colour content of the component's file and stores it (-2 for a
/// file that cannot be read); false, nothing stored, when the share module
/// declined the file (a link, one too large: `why` says which, when given)
/// or the user ended its read (`why` says cancelled).
bool RefreshComponentColorContent(const wxString& componentId, int32_t productionGroupId, const wxString& extension,
                                  int& colorContent, ShareBlock* why = nullptr);
/// Whether the first selected print ad (`adId`, `preprint`) has a
/// camera-ready component (that one, when an id is given); true at once
/// when `selectedCount` is 2 or more. None when the links could not be read
/// (the failure box told why).
std::optional<bool> HasCameraReadyComponent(const wxString& componentId, size_t selectedCount, const wxString& adId, bool preprint);
/// Whether the ad or preprint with that number is linked to the component;
/// none when the links could not be read (the failure box told why): an
/// unread link is no "not linked", whose write would reset its mark.
std::optional<bool> IsAdLinkedToComponent(bool preprint, const wxString& componentId, const wxString& adNumber);
/// "eps" or "pdf" files whose camera-ready check is switched on (exact case).
bool IsCameraReadyCheckFormat(const wxString& fileName);
/// Stores the creator code ("XPR3" QuarkXPress, "InDn" InDesign) of the ad's
/// document, quietly; refused when the id is not a number.
WriteResult SetFileCreator(const wxString& adId, const wxString& creator, bool preprint);
