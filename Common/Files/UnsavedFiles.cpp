/*
 * Logs each failed settings write but shows a box only for a path not yet in a set shared by all
 * threads, and words write failures for other messages.
 */
#include "Common/Files/UnsavedFiles.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"

#include <wx/translation.h>

#include <cstring>
#include <mutex>
#include <set>

namespace
{
std::mutex g_unsavedLock;
// The files whose failed write the user has been told of, until one of
// their writes lands again.
std::set<wxString> g_toldUnsaved;
// The initialiser runs for its side effect at program start; the lock and the set stand above it
// so that they are constructed first.
const bool g_unsavedReset = (RegisterSessionReset([] {
                                 std::lock_guard<std::mutex> guard(g_unsavedLock);
                                 g_toldUnsaved.clear();
                             }),
                             true);
}  // namespace

void SettingsFileWritten(const wxString& path, bool landed, const wxString& why, const char* logText,
                         const wxString& message)
{
    // Decided under the lock but acted on after it, so an open box holds up no other thread's
    // write.
    bool tell = false;
    {
        std::lock_guard<std::mutex> guard(g_unsavedLock);
        // Fail, fail, land, fail on one path gives: told, silent, forgotten, told again.
        if (landed)
            g_toldUnsaved.erase(path);
        else
            tell = g_toldUnsaved.insert(path).second;
    }
    if (landed)
        return;
    KVLOG(logText, why);
    // `message` must take two strings, the path first and then the cause.
    if (tell)
        ShowMessage(wxString::Format(message, path, why), _("File Error"), wxOK | wxICON_EXCLAMATION);
}

wxString WriteFailurePhrase(const CWriteFailure& failure)
{
    // Text that is not valid UTF-8 converts to an empty cause.
    const wxString cause = wxString::FromUTF8(std::strerror(failure.code));
    if (failure.NoRoom())
        return wxString::Format(_("there is no room left in %s (%s)"), failure.folder, cause);
    return wxString::Format(_("a file could not be written in %s (%s)"), failure.folder, cause);
}

wxString WriteFailureText(const CWriteFailure& failure)
{
    const wxString cause = wxString::FromUTF8(std::strerror(failure.code));
    if (failure.NoRoom())
        return wxString::Format(_("There is no room left in %s (%s)."), failure.folder, cause);
    return wxString::Format(_("A file could not be written in %s (%s)."), failure.folder, cause);
}
