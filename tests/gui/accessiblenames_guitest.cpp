// What a screen reader gets from the window helpers: the name of the part of a control that has the
// focus, and the tooltip of an icon button through its switching off and on.
#include "gui/accessiblenames.h"
#include "gui/combotree.h"
#include "gui/pagetools.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <functional>

namespace
{
struct FieldCase
{
    const char* what;
    std::function<wxWindow*(wxWindow*)> make;
};

const FieldCase kFields[] = {
    {"text", [](wxWindow* p) { return new wxTextCtrl(p, wxID_ANY); }},
    {"notes", [](wxWindow* p)
     { return new wxTextCtrl(p, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE); }},
    {"choice", [](wxWindow* p) { return new wxChoice(p, wxID_ANY); }},
    {"spin", [](wxWindow* p) { return new wxSpinCtrl(p, wxID_ANY); }},
    {"date", [](wxWindow* p) { return new wxDatePickerCtrl(p, wxID_ANY); }},
    {"tree picker",
     [](wxWindow* p)
     {
         CComboTree* tree = nullptr;
         return MakeComboTree(p, wxID_ANY, wxDefaultSize, "combo", 150, tree);
     }},
};

wxString ToolTipOf(wxWindow* window)
{
    return window->GetToolTip() ? window->GetToolTip()->GetTip() : wxString();
}
} // namespace

// Created before its caption (as the filter bar and the calculators make them), each kind of field is
// read by its own caption, without the mnemonic mark and the colon, on the part that takes the focus.
TEST(AccessibleNames, AFieldIsReadByItsOwnCaptionWhereTheFocusGoes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fields");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (const FieldCase& field : kFields)
    {
        wxWindow* control = field.make(frame);
        auto* other = new wxStaticText(frame, wxID_ANY, L"Другое");
        auto* caption = new wxStaticText(frame, wxID_ANY, wxString(L"&Сумма ") + field.what + " :");
        LabelField(caption, control);
        sizer->Add(other);
        sizer->Add(caption);
        sizer->Add(control);
    }
    frame->SetSizerAndFit(sizer);
    frame->Show();
    for (size_t i = 0; i < WXSIZEOF(kFields); ++i)
    {
        wxWindow* control = sizer->GetItem(3 * i + 2)->GetWindow();
        const wxString expected = wxString(L"Сумма ") + kFields[i].what;
        EXPECT_EQ(GetAccessibleName(control), expected) << kFields[i].what;
        control->SetFocus();
        wxYield();
        if (wxWindow* focus = wxWindow::FindFocus())
        {
            EXPECT_EQ(GetAccessibleName(focus), expected) << kFields[i].what << " focused";
        }
    }
    frame->Destroy();
}

// A tool button is named and tooltipped by its caption; switched off it tells why, switched on again it
// gets its caption back. A control with no caption of its own loses the reason.
TEST(AccessibleNames, AToolButtonKeepsItsCaptionAsTooltipThroughDisabling)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tools");
    frame->SetSizer(MakeToolRow(frame, {{wxID_NEW, "tool_add", L"Добавить"}}));
    auto* plain = new wxTextCtrl(frame, wxID_ANY);
    wxWindow* button = frame->FindWindow(wxID_NEW);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetAccessibleName(button), wxString(L"Добавить"));
    EXPECT_EQ(ToolTipOf(button), wxString(L"Добавить"));

    ASSERT_TRUE(DisableTool(frame, wxID_NEW, L"Нельзя"));
    EnableWithReason(plain, false, L"Нельзя");
    EXPECT_EQ(ToolTipOf(button), wxString(L"Нельзя"));
    EnableWithReason(button, true, wxString());
    EnableWithReason(plain, true, wxString());
    EXPECT_EQ(ToolTipOf(button), wxString(L"Добавить"));
    EXPECT_EQ(ToolTipOf(plain), wxString());
    frame->Destroy();
}
