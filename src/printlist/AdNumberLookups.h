#pragma once
/// Look-ups that start from an ad number (or id) instead of a list row, for
/// commands that handle an ad other than the selected one: Apply Pickup,
/// Start Ad and the proof mails. Ad numbers go into the statements quoted.
#include <wx/string.h>
#include <cstdint>
#include <vector>

/// The folder of the ad (ending with "\"), laid out by its production group's
/// folder template and created level by level where missing; `archiveFolder`
/// gets the same folder under the group's archive root (never created).
/// Makes the ad's group current. Empty (archive untouched) for a number of
/// 3 characters or fewer, or when the ad's group or customer is not found;
/// `unread`, when given, is set when they could not be read (the box shown).
wxString MakeAdFolderForAdNumber(const wxString& adNumber, wxString& archiveFolder, bool preprint,
                                 bool* unread = nullptr);
/// Whether the ad may serve as a pickup source: 2 no layout document
/// (`application` 1 InDesign: ".qxd" then ".indd"; else ".qxp" then ".qxd"),
/// 0 its status forbids it (create-output, maintenance or final status),
/// 1 usable; -1 when its status, group or folder could not be read (the box
/// shown).
int32_t CheckPickupAd(const wxString& adNumber, int32_t application, wxString& archiveFolder, bool preprint);
/// The ad's gutter size name and size; both untouched when it has none.
/// False when they could not be read (the box shown; both untouched).
bool GetGutterSize(const wxString& adId, wxString& gutterName, wxString& gutterSize);
/// The production group (made current), the recipients (the sales rep's
/// address with `salesRep`, else the customer's), the preprint's sides and
/// page count, and the customer's name (untouched when none is found).
/// False when the group, the preprint's sides and pages, the recipients or
/// the customer's name could not be read: the user has seen why, and no mail
/// goes to a list a failed read left empty or on a group nobody read.
bool GetMailRecipients(const wxString& adNumber, bool preprint, wxString& customerName,
                       std::vector<wxString>& addresses, wxString& sides, int32_t& pageCount, bool salesRep);
