#include "Common/DialogCommon/ControlNames.h"

#include <wx/bmpbuttn.h>
#include <wx/datectrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

namespace
{
wxTextCtrl* FirstTextIn(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
        if (wxTextCtrl* text = FirstTextIn(child))
            return text;
    }
    return nullptr;
}

// The widget of `control` that takes the focus, which is the one a screen
// reader tells: a text box's text view, a date field's entry.
GtkWidget* SpokenWidget(wxWindow* control)
{
    if (dynamic_cast<wxDatePickerCtrlBase*>(control))
        if (wxTextCtrl* entry = FirstTextIn(control))
            return SpokenWidget(entry);
    GtkWidget* widget = control->GetHandle();
    GtkWidget* connect = control->GetConnectWidget();
    if (widget && !gtk_widget_get_can_focus(widget) && connect && gtk_widget_get_can_focus(connect))
        return connect;
    return widget;
}
}  // namespace

CFieldLabel::CFieldLabel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxStaticText(parent, id, text, pos, size, style)
{
}

void CFieldLabel::Names(wxWindow* control)
{
    GtkWidget* widget = control ? SpokenWidget(control) : nullptr;
    if (widget && GetHandle())
        gtk_label_set_mnemonic_widget(GTK_LABEL(GetHandle()), widget);
}

CPlainText::CPlainText(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxStaticText(parent, id, text, pos, size, style)
{
}

CGroupBox::CGroupBox(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxStaticBox(parent, id, title)
{
}

void CGroupBox::Names(wxWindow* control)
{
    m_named = control;
    // The toolkit makes the title's label anew with each title.
    GtkWidget* title = GetHandle() ? gtk_frame_get_label_widget(GTK_FRAME(GetHandle())) : nullptr;
    GtkWidget* widget = control ? SpokenWidget(control) : nullptr;
    if (title && GTK_IS_LABEL(title) && widget)
        gtk_label_set_mnemonic_widget(GTK_LABEL(title), widget);
}

void CGroupBox::SetLabel(const wxString& title)
{
    wxStaticBox::SetLabel(title);
    if (m_named)
        Names(m_named);
}

CRadioBox::CRadioBox(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, int n, const wxString choices[], int majorDimension, long style)
    : wxRadioBox(parent, id, title, pos, size, n, choices, majorDimension, style)
{
}

CFieldLabel* LabelFor(wxWindow* control, const wxString& text, const wxSize& size, long style, const wxPoint& pos)
{
    auto* label = new CFieldLabel(control->GetParent(), wxID_STATIC, text, pos, size, style);
    label->Names(control);
    return label;
}

void NameControl(wxWindow* control, const wxString& name)
{
    if (GtkWidget* widget = control ? SpokenWidget(control) : nullptr)
        atk_object_set_name(gtk_widget_get_accessible(widget), name.utf8_str());
}

wxStaticBoxSizer* GroupSizer(int orient, wxWindow* parent, const wxString& title)
{
    return new wxStaticBoxSizer(new CGroupBox(parent, wxID_ANY, title), orient);
}

void NameByFrame(wxStaticBoxSizer* group, wxWindow* field)
{
    if (auto* frame = dynamic_cast<CGroupBox*>(group->GetStaticBox()))
        frame->Names(field);
}

void NameToolkitControls(wxWindow* window, std::initializer_list<std::pair<wxWindowID, wxString>> fields)
{
    if (!window)
        return;
    for (wxWindow* child : window->GetChildren())
    {
        if (dynamic_cast<wxBitmapButton*>(child) && child->GetLabel().empty() && !child->GetToolTipText().empty())
            NameControl(child, child->GetToolTipText());
        NameToolkitControls(child, {});
    }
    for (const auto& field : fields)
        if (wxWindow* control = window->FindWindow(field.first))
            NameControl(control, field.second);
}
