#pragma once
/// The one check every address takes as it leaves for the mail service (the
/// mails themselves and the queues the service mails from). The service puts
/// addresses into the mail's headers as they come: a line break in one would
/// start a header of its own ("Bcc: ..."), so an address holding any control
/// character never leaves, whoever stored it (another client, an import, a
/// hand edit of the database).
#include <wx/string.h>

#include <vector>

/// Whether `text` holds a control character: U+0000 to U+001F, U+007F to
/// U+009F (U+0085, the next line, among them), or the line or paragraph
/// separator U+2028, U+2029.
bool HoldsControlCharacter(const wxString& text);
/// `text` as a box can show it: each control character as "<CR>", "<LF>",
/// "<TAB>", "<0x..>" or "<U+....>".
wxString ShownWithControlCharacters(const wxString& text);

/// One list of addresses of a mail, by the name the user knows it by
/// ("To", "Cc", "Bcc", "From").
struct COutgoingAddresses
{
    const char* role;
    std::vector<wxString>* addresses;
};

/// Leaves out of each list the addresses holding a control character and
/// names them to the user in one box under `caption`. False when the first
/// list (the mail's recipients) is left empty by it: the box then says that
/// nothing was sent, and the road sends nothing.
bool KeepSendableAddresses(const std::vector<COutgoingAddresses>& lists, const wxString& caption);
