#pragma once
// Acting on the program's modal dialogs from a GUI test: finding the shown
// one, running a step inside its modal loop, pressing its buttons and
// picking a choice entry as the user would. GUI tests only.
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

#include <functional>

/// The open dialog of this class; null when none is shown.
template <typename Dialog>
Dialog* Shown()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsShown())
            return dialog;
    return nullptr;
}

/// Runs `action` once a dialog of this class shows (at most 10 s), from
/// inside its modal loop.
template <typename Dialog>
class WhenShown : public wxTimer
{
public:
    explicit WhenShown(std::function<void(Dialog&)> action) : m_action(std::move(action)) { Start(100); }
    void Notify() override
    {
        Dialog* dialog = ::Shown<Dialog>();
        if (!dialog && ++m_ticks < 100)
            return;
        Stop();
        if (dialog)
            m_action(*dialog);
    }

private:
    std::function<void(Dialog&)> m_action;
    int m_ticks = 0;
};

inline void Press(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

/// Selects entry `index` and sends the choice's event.
inline void ChooseIndex(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
    picked.SetEventObject(choice);
    picked.SetInt(index);
    picked.SetString(choice->GetString(index));
    choice->GetEventHandler()->ProcessEvent(picked);
}

/// Selects the entry with this text and sends the choice's event.
inline void Choose(wxChoice* choice, const wxString& item)
{
    ChooseIndex(choice, choice->FindString(item, true));
}
