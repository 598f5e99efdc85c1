#include "gui/accessiblenames.h"

#include "gui/gtkcalls.h"

#include <wx/bookctrl.h>
#include <wx/dataview.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <algorithm>

namespace
{
const char kRestingToolTip[] = "bellwig-resting-tooltip";

// The part of `control` that takes the focus: a composite passes it to a child (a book's pages are
// no part of the book).
wxWindow* FocusPart(wxWindow* control)
{
    if (dynamic_cast<wxBookCtrlBase*>(control))
        return control;
    for (wxWindow* child : control->GetChildren())
    {
        if (!child->IsTopLevel() && child->CanAcceptFocusFromKeyboard())
            return FocusPart(child);
    }
    return control;
}

// The GTK widget that draws `window` and takes its keys.
GtkWidget* WidgetOf(wxWindow* window)
{
    if (auto* view =
            dynamic_cast<wxDataViewCtrl*>(window)) // the toolkit's cast checks only after it has cast
        return view->GtkGetTreeView();
    return window->GetConnectWidget();
}

// The accessible objects of `control`: of its outer widget, of the one that draws it and of the part
// that takes the focus (one and the same for a plain control).
template <typename Apply> void ForAccessibles(wxWindow* control, Apply apply)
{
    GtkWidget* widgets[] = {static_cast<GtkWidget*>(control->GetHandle()), WidgetOf(control),
                            WidgetOf(FocusPart(control))};
    for (size_t i = 0; i < WXSIZEOF(widgets); ++i)
    {
        if (!widgets[i] || std::find(widgets, widgets + i, widgets[i]) != widgets + i)
            continue;
        if (void* accessible = gtk_widget_get_accessible(widgets[i]))
            apply(accessible);
    }
}

// The cells of `row` of `list`, joined by commas; empty ones left out.
wxString RowText(wxListCtrl* list, long row)
{
    wxString text;
    if (row < 0 || row >= list->GetItemCount())
        return text;
    for (int column = 0; column < std::max(1, list->GetColumnCount()); ++column)
    {
        const wxString cell = list->GetItemText(row, column);
        if (!cell.empty())
            text += (text.empty() ? "" : ", ") + cell;
    }
    return text;
}

// The caption's text as it is read: no mnemonic marks, no closing colon.
wxString CaptionText(const wxStaticText* caption)
{
    wxString text = caption->GetLabelText();
    text.Trim();
    while (text.EndsWith(":"))
    {
        text.RemoveLast();
        text.Trim();
    }
    return text.Trim(false);
}
} // namespace

void LabelField(wxStaticText* caption, wxWindow* field)
{
    void* label = caption->GetHandle();
    if (label && g_type_check_instance_is_a(label, gtk_label_get_type()))
        gtk_label_set_mnemonic_widget(label, WidgetOf(FocusPart(field)));
    SetAccessibleName(field, CaptionText(caption));
}

void SetAccessibleName(wxWindow* control, const wxString& name)
{
    ForAccessibles(control, [&](void* accessible) { atk_object_set_name(accessible, name.utf8_str()); });
}

void SetAccessibleDescription(wxWindow* control, const wxString& description)
{
    ForAccessibles(control,
                   [&](void* accessible) { atk_object_set_description(accessible, description.utf8_str()); });
}

void ExposeAsComboBox(wxWindow* control)
{
    const int role = atk_role_for_name("combo box");
    ForAccessibles(control, [&](void* accessible) { atk_object_set_role(accessible, role); });
}

void NameList(wxListCtrl* list, const wxString& name)
{
    SetAccessibleName(list, name);
    const auto describe = [list](wxListEvent& event)
    {
        event.Skip();
        SetAccessibleDescription(list, RowText(list, event.GetIndex()));
    };
    list->Bind(wxEVT_LIST_ITEM_SELECTED, describe);
    list->Bind(wxEVT_LIST_ITEM_FOCUSED, describe);
}

void NameIconButton(wxWindow* button, const wxString& caption)
{
    SetAccessibleName(button, caption);
    button->SetToolTip(caption);
    g_object_set_data_full(button->GetHandle(), kRestingToolTip, g_strdup(caption.utf8_str()), g_free);
}

wxString RestingToolTip(wxWindow* control)
{
    if (!control->GetHandle())
        return wxString();
    const auto* text = static_cast<const char*>(g_object_get_data(control->GetHandle(), kRestingToolTip));
    return text ? wxString::FromUTF8(text) : wxString();
}

wxString GetAccessibleName(wxWindow* control)
{
    GtkWidget* widget = WidgetOf(FocusPart(control));
    void* accessible = widget ? gtk_widget_get_accessible(widget) : nullptr;
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    return name ? wxString::FromUTF8(name) : wxString();
}
