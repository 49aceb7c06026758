/*
 * Tests address text for characters that could split a mail header and prunes address lists in
 * place. KeepSendableAddresses checks each entry with HoldsControlCharacter, spells out the
 * rejected ones through ShownWithControlCharacters for a single message box, and tells the caller
 * whether to go on. Both text functions rest on IsOutgoingControl, so whatever gets an address
 * rejected is also made visible in the box.
 */
#include "src/dblayer/OutgoingMail.h"

#include "Common/Base/Prompt.h"

#include <wx/intl.h>

#include <algorithm>

namespace
{
// C0, DEL, C1 (U+0085 among them) and the line and paragraph separators:
// mail and text libraries split header lines at all of these, not only at
// CR and LF.
bool IsOutgoingControl(wxUniChar::value_type value)
{
    return value < 0x20 || (value >= 0x7F && value <= 0x9F) || value == 0x2028 || value == 0x2029;
}
} // namespace

bool HoldsControlCharacter(const wxString& text)
{
    for (const wxUniChar c : text)
        if (IsOutgoingControl(c.GetValue()))
            return true;
    return false;
}

wxString ShownWithControlCharacters(const wxString& text)
{
    wxString shown;
    for (const wxUniChar c : text)
    {
        // The named cases are tested before the ranges that contain them: 0x09 gives <TAB>, while
        // 0x0B gives <0x0B>, 0x85 gives <U+0085> and 0x2028 gives <U+2028>.
        const wxUniChar::value_type value = c.GetValue();
        if (value == '\r')
            shown += "<CR>";
        else if (value == '\n')
            shown += "<LF>";
        else if (value == '\t')
            shown += "<TAB>";
        else if (value < 0x20 || value == 0x7F)
            shown += wxString::Format("<0x%02X>", static_cast<unsigned>(value));
        else if (IsOutgoingControl(value))
            shown += wxString::Format("<U+%04X>", static_cast<unsigned>(value));
        else
            shown += c;
    }
    return shown;
}

bool KeepSendableAddresses(const std::vector<COutgoingAddresses>& lists, const wxString& caption)
{
    wxString named;
    bool recipientsLeft = true;
    for (size_t i = 0; i < lists.size(); ++i)
    {
        std::vector<wxString>& addresses = *lists[i].addresses;
        const bool hadAny = !addresses.empty();
        // The partition keeps the sendable addresses in their order and the rejected ones intact
        // behind `out`, so these can still be named before the erase; remove_if would not preserve
        // them.
        const auto out = std::stable_partition(addresses.begin(), addresses.end(),
                                               [](const wxString& a) { return !HoldsControlCharacter(a); });
        for (auto left = out; left != addresses.end(); ++left)
            named << "\n" << lists[i].role << ": " << ShownWithControlCharacters(*left);
        addresses.erase(out, addresses.end());
        // Only the list at index 0 decides, and only when it loses its last address here: one that
        // came in empty does not turn the result false.
        if (i == 0 && hadAny && addresses.empty())
            recipientsLeft = false;
    }
    if (named.empty())
        return true;
    const wxString why = _("These addresses hold a line break or another control character and were left out:");
    if (recipientsLeft)
        ShowMessage(why + named, caption, wxOK | wxICON_WARNING);
    else
        ShowMessage(_("The mail was not sent: none of its recipients' addresses is left.") + "\n" + why + named,
                    caption, wxOK | wxICON_ERROR);
    return recipientsLeft;
}
