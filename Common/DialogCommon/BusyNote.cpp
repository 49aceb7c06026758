#include "Common/DialogCommon/BusyNote.h"
#include "Common/DialogCommon/ControlNames.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <chrono>
#include <memory>

namespace
{
CBusyNote* g_current = nullptr;
}  // namespace

CBusyNote::CBusyNote(const wxString& text, wxWindow* parent) : m_text(text)
{
    if (!wxThread::IsMain() || !wxTheApp)
        return;
    m_outer = g_current;
    g_current = this;
    if (parent && !parent->IsShownOnScreen())
        parent = nullptr;
    m_window = new wxFrame(parent ? wxGetTopLevelParent(parent) : nullptr, wxID_ANY, wxString(), wxDefaultPosition,
                           wxDefaultSize,
                           wxSIMPLE_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP |
                               (parent ? wxFRAME_FLOAT_ON_PARENT : 0),
                           "BusyNote");
    auto* panel = new wxPanel(m_window);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new CPlainText(panel, wxID_ANY, text), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 24);
    panel->SetSizer(sizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    m_window->SetSizerAndFit(frameSizer);
    if (parent)
        m_window->CentreOnParent();
    else
        m_window->Centre();
    ShowDrawn();
}

CBusyNote::~CBusyNote()
{
    if (!m_window)
        return;
    g_current = m_outer;
    m_window->Hide();
    m_window->Destroy();
}

CBusyNote* CBusyNote::Get()
{
    return wxThread::IsMain() ? g_current : nullptr;
}

void CBusyNote::StepAside()
{
    if (m_window)
        m_window->Hide();
}

void CBusyNote::ComeBack()
{
    if (m_window && !m_window->IsShown())
        ShowDrawn();
}

void CBusyNote::ShowDrawn()
{
    m_window->Show();
    // Only drawing runs meanwhile (no timer, input or queued call): the
    // handler that made the note goes on as soon as the window is on the
    // screen and painted, or after a moment without a window manager's word.
    std::unique_ptr<wxEventLoopBase> own;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop)
    {
        own.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = own.get();
    }
    if (loop->IsYielding())
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int drawnPasses = 0;
    while (std::chrono::steady_clock::now() < until && drawnPasses < 3)
    {
        loop->YieldFor(wxEVT_CATEGORY_UI);
        m_window->Update();
        if (m_window->IsShownOnScreen())
            ++drawnPasses;
        else
            wxMilliSleep(10);
    }
}
