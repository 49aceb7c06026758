#include "src/shell/ui/CGuiPromptHandler.h"

#include "Common/DialogCommon/BoxText.h"
#include "Common/DialogCommon/BusyNote.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/dialog.h>
#include <wx/display.h>
// The generic box is built on the port's base: its header only after the toolkit's own.
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/arrstr.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/thread.h>

#include <chrono>
#include <future>
#include <memory>

CGuiPromptHandler::CGuiPromptHandler(Shower shower)
    : m_shower(shower ? std::move(shower) : Shower(&CGuiPromptHandler::ShowDialog))
{
}

wxWindow* CGuiPromptHandler::BoxParent()
{
    // The newest dialog on screen (a progress box, a modal dialog): a box
    // over the main window alone would open underneath it.
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
        if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsShown() && !dialog->IsBeingDeleted())
            return dialog;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

int CGuiPromptHandler::ShowDialog(const wxString& message, const wxString& caption, long style)
{
    // A busy note stands above every window and would hide the box's text;
    // the work it names goes on after the box, and so does the note.
    CBusyNote* const note = CBusyNote::Get();
    const bool noteShown = note && note->GetWindow() && note->GetWindow()->IsShown();
    if (noteShown)
        note->StepAside();
    struct NoteBack
    {
        CBusyNote* note;
        ~NoteBack()
        {
            if (note)
                note->ComeBack();
        }
    } const back{noteShown ? note : nullptr};
    wxWindow* parent = BoxParent();
    // The toolkit's own box is placed by the window manager, which may put
    // it in a corner of the screen; this one centres itself on its parent.
    wxGenericMessageDialog dialog(parent, message, caption, style);
    // The generic box never wraps: a long text ran off the screen. Cut and
    // wrapped, an address or a list of names of any length fits it.
    dialog.SetMessage(FitBoxText(message, parent));
    // Without a Cancel button the toolkit turns Escape (and the title bar's
    // close) into the affirmative answer: a question so left must mean No.
    if ((style & wxYES_NO) && !(style & wxCANCEL))
        dialog.SetEscapeId(wxID_NO);
    switch (dialog.ShowModal())
    {
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    case wxID_CANCEL:
        return wxCANCEL;
    default:
        return wxOK;
    }
}

int CGuiPromptHandler::Show(const wxString& message, const wxString& caption, long style)
{
    const int fallback = (style & wxYES_NO) ? wxNO : wxOK;
    if (wxIsMainThread())
        return m_shower(message, caption, style);
    if (!wxTheApp)
        return fallback;

    // The UI thread shows the box; the copies keep the texts alive for it.
    auto answer = std::make_shared<std::promise<int>>();
    std::future<int> result = answer->get_future();
    Shower shower = m_shower;
    const wxString text = message;
    const wxString title = caption;
    wxTheApp->CallAfter([answer, shower, text, title, style] { answer->set_value(shower(text, title, style)); });

    // Give up only if the application goes away while we wait.
    while (result.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
    {
        if (!wxTheApp)
            return fallback;
    }
    return result.get();
}
