/*
 * Builds controls shared by pages and dialogs: captioned tool rows, OK and Cancel rows, splitters,
 * and the lookup of a printing object. Tool rows get their buttons from MakeToolButton and dialog
 * rows from MakeDialogButton, while DisableTool finds a button by identifier and hands it to
 * EnableWithReason. The printing provider is the only state kept between calls, and GetPrintingFor
 * uses it from the moment it is set.
 */
#include "gui/pagetools.h"

#include "gui/accessiblenames.h"
#include "gui/bitmaps.h"
#include "gui/htmlprinting.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxButton* MakeToolButton(wxWindow* parent, wxWindowID id, const wxString& name, const wxString& caption,
                         long style)
{
    const wxBitmap bitmap = LoadBitmap(name);
    // Without a loadable picture the tool becomes a text button showing its caption, so it stays
    // usable.
    if (bitmap.IsOk())
        return new wxBitmapButton(parent, id, bitmap, wxDefaultPosition, wxDefaultSize, style,
                                  wxDefaultValidator, "button");
    return new wxButton(parent, id, caption, wxDefaultPosition, wxDefaultSize, style | wxBU_EXACTFIT,
                        wxDefaultValidator, "button");
}

wxSizer* MakeToolRow(wxWindow* parent, std::initializer_list<TTool> tools)
{
    // The grid fills row by row, so both loops must add exactly one item per tool: 5 tools make 5
    // buttons or gaps, then 5 captions or gaps beneath them.
    auto* grid = new wxFlexGridSizer(int(tools.size()), 4, 10);
    grid->SetFlexibleDirection(wxBOTH); // each column as wide as its own caption: long captions still fit
    for (const TTool& tool : tools)
    {
        if (tool.bitmap)
        {
            wxButton* button = MakeToolButton(parent, tool.id, tool.bitmap, tool.caption);
            NameIconButton(button, tool.caption);
            grid->Add(button, 0, wxEXPAND);
        }
        else
            grid->AddSpacer(16);
    }
    for (const TTool& tool : tools)
    {
        if (tool.bitmap)
            grid->Add(new wxStaticText(parent, wxID_ANY, tool.caption, wxDefaultPosition, wxDefaultSize, 0,
                                       "staticText"),
                      0, wxALIGN_CENTER);
        else
            grid->AddSpacer(16);
    }
    return grid;
}

bool DisableTool(wxWindow* parent, wxWindowID id, const wxString& reason)
{
    wxWindow* button = parent->FindWindow(id);
    if (!button)
        return false;
    EnableWithReason(button, false, reason);
    return true;
}

void EnableWithReason(wxWindow* control, bool enable, const wxString& reason)
{
    // The reason replaces the tooltip only while disabled; enabling restores the resting one, or
    // removes the tooltip if that is empty.
    control->Enable(enable);
    if (!enable)
        control->SetToolTip(reason);
    else if (RestingToolTip(control).empty())
        control->UnsetToolTip();
    else
        control->SetToolTip(RestingToolTip(control));
}

wxButton* MakeDialogButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& name)
{
    // Made under an identifier that is no stock one, so the label stays; the events, the button sizer
    // and the dialog's Escape key see the real identifier, set at once.
    auto* button = new wxButton(parent, wxID_HIGHEST + 1, label, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, name);
    button->SetId(id);
    return button;
}

wxStdDialogButtonSizer* MakeOkCancelRow(wxWindow* parent)
{
    auto* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = MakeDialogButton(parent, wxID_OK, _(L"ОК"));
    buttons->AddButton(ok);
    buttons->AddButton(MakeDialogButton(parent, wxID_CANCEL, _(L"Отмена")));
    // Realize puts the added buttons in the platform's order, so it comes after both.
    buttons->Realize();
    ok->SetDefault();
    return buttons;
}

namespace
{
PrintingProvider g_printingProvider = nullptr;
} // namespace

void SetPrintingProvider(PrintingProvider provider)
{
    g_printingProvider = provider;
}

wxHtmlEasyPrinting* GetPrintingFor(wxWindow* owner, std::unique_ptr<wxHtmlEasyPrinting>& own)
{
    if (g_printingProvider)
        return g_printingProvider();
    // Made on the first call and owned by the caller's pointer; later calls return the same object
    // and ignore `owner`.
    if (!own)
        own = std::make_unique<CHtmlPrinting>(_(L"Печать"), owner);
    return own.get();
}

wxSplitterWindow* MakePaneSplitter(wxWindow* parent)
{
    auto* splitter =
        new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    // With a minimum of zero, dragging the sash to an edge would unsplit the window.
    splitter->SetMinimumPaneSize(kMinPaneSize);
    return splitter;
}
