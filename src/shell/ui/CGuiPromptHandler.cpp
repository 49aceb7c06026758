#include "src/shell/ui/CGuiPromptHandler.h"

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

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace
{
/// The pieces of a word wider than `width`, each as wide as fits: cut after
/// a path's separator or a dash in its second half, else where it is full.
std::vector<wxString> PiecesOf(const wxString& word, int width, wxDC& dc)
{
    std::vector<wxString> pieces;
    wxString rest = word;
    wxArrayInt extents;
    while (dc.GetTextExtent(rest).x > width && dc.GetPartialTextExtents(rest, extents))
    {
        size_t fits = 1;
        while (fits < rest.length() && fits < extents.size() && extents[fits] <= width)
            ++fits;
        size_t cut = fits;
        for (size_t i = fits; i > fits / 2; --i)
            if (wxString("/\\-_.").Find(rest[i - 1]) != wxNOT_FOUND)
            {
                cut = i;
                break;
            }
        pieces.push_back(rest.Left(cut));
        rest = rest.Mid(cut);
    }
    pieces.push_back(rest);
    return pieces;
}
}  // namespace

wxString CGuiPromptHandler::WrappedText(const wxString& text, int width)
{
    // Measured in the toolkit's dialog font; the box may come before any window.
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    wxString out;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t l = 0; l < lines.size(); ++l)
    {
        if (l > 0)
            out += '\n';
        wxString line;
        for (const wxString& word : wxSplit(lines[l], ' ', '\0'))
        {
            const wxString longer = line.empty() ? word : line + " " + word;
            if (dc.GetTextExtent(longer).x <= width)
            {
                line = longer;
                continue;
            }
            if (!line.empty())
                out += line + '\n';
            const std::vector<wxString> pieces = PiecesOf(word, width, dc);
            for (size_t p = 0; p + 1 < pieces.size(); ++p)
                out += pieces[p] + '\n';
            line = pieces.back();
        }
        out += line;
    }
    return out;
}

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

int CGuiPromptHandler::WrapWidth(const wxWindow* window)
{
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    // A line of a readable length, and on a small screen room for the icon,
    // the margins and the window's frame beside it.
    return std::max(200, std::min(600, screen.width - 200));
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
    // The generic box never wraps: a long text ran off the screen.
    dialog.SetMessage(WrappedText(message, WrapWidth(parent)));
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
