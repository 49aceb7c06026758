#pragma once
/// How a screen reader names each control: by the label the window shows for
/// it. This toolkit names a control after the text, frame or radio box made
/// just before it among its siblings, so a label made after its control, a
/// note between a label and its control, or a frame's title named the wrong
/// one. The texts, frames and radio boxes made here name no control by their
/// place: a label names the one control it is made for, whatever the order
/// the two are made or stand in, and a control that shows no label (a
/// picture button, a field under a tab) is given its name. Windows make
/// their texts and frames only here (the build checks it).
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <initializer_list>
#include <utility>

class wxStaticBoxSizer;

/// A text that labels one control (see LabelFor and Names).
class CFieldLabel : public wxStaticText
{
public:
    CFieldLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    /// Names `control` by this label for a screen reader; the label's
    /// mnemonic, where it has one, takes the focus there.
    void Names(wxWindow* control);

protected:
    bool GTKWidgetNeedsMnemonic() const override { return false; }
};

/// A text that labels no control: a note, a value shown, a unit, a caption
/// under a picture button (which NameControl gives the button).
class CPlainText : public wxStaticText
{
public:
    CPlainText(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0);

protected:
    bool GTKWidgetNeedsMnemonic() const override { return false; }
};

/// A frame around a group of controls: its title names the group, not the
/// control made after it; or, where the frame holds one field, that field.
class CGroupBox : public wxStaticBox
{
public:
    CGroupBox(wxWindow* parent, wxWindowID id, const wxString& title);

    /// Names `control`, the one field in the frame, by the frame's title,
    /// whatever title the frame is given later.
    void Names(wxWindow* control);
    void SetLabel(const wxString& title) override;

protected:
    bool GTKWidgetNeedsMnemonic() const override { return false; }

private:
    wxWindow* m_named = nullptr;
};

/// A radio box: its title names its buttons' group, not the control made
/// after it.
class CRadioBox : public wxRadioBox
{
public:
    CRadioBox(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size, int n,
              const wxString choices[], int majorDimension, long style);

protected:
    bool GTKWidgetNeedsMnemonic() const override { return false; }
};

/// The label `text` of `control`, made on the control's parent, naming it.
CFieldLabel* LabelFor(wxWindow* control, const wxString& text, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxPoint& pos = wxDefaultPosition);

/// Names `control` for a screen reader where no label it shows does: a
/// picture button by its caption or its tip, a field by the tab or frame it
/// stands under.
void NameControl(wxWindow* control, const wxString& name);

/// A sizer in a frame (a CGroupBox) titled `title`, none when empty, on
/// `parent`.
wxStaticBoxSizer* GroupSizer(int orient, wxWindow* parent, const wxString& title = wxString());

/// Names `field`, the one field in the frame of `group` (made by
/// GroupSizer), by the frame's title.
void NameByFrame(wxStaticBoxSizer* group, wxWindow* field);

/// Names the controls of a window the toolkit makes and leaves unnamed (a
/// preview's bar, the portable page setup): each picture button by its tip,
/// and each of `fields` (a control's id, its name) by the name given, the
/// label the window shows for it where it shows one.
void NameToolkitControls(wxWindow* window, std::initializer_list<std::pair<wxWindowID, wxString>> fields);
