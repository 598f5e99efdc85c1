/*
 * Keeps each row's colour in three places: the option text in COptions, the wxColour in m_colours
 * and the foreground of the sample control. LoadPage fills the last two from the first, and
 * SavePage writes m_colours back as text. A button press reaches OnColour, which asks the current
 * chooser and hands an accepted colour to SetColour. The kRows table ties a row number to its
 * caption, option and control ids, so the loops need no case per operation. UndoSave relies on the
 * texts that the last SavePage set aside.
 */
#include "dialogs/jurnalsettings.h"

#include "core/options.h"
#include "gui/accessiblenames.h"
#include "gui/bitmaps.h"
#include "gui/pagetools.h"

#include <wx/colordlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace
{
struct ColourRow
{
    const wchar_t* text;
    int option;
    wxWindowID sample;
    wxWindowID button;
};

// The order must follow ROW_PROFIT, ROW_DEPENSE, ROW_EXCHANGE, since rows are reached by these
// numbers. The table stands above the event table because statics of one source file are
// initialised from top to bottom and the event table reads the button ids. wxTRANSLATE only marks
// the texts; wxGetTranslation turns them into the current language when the page is built.
const ColourRow kRows[CJurnalSettings::ROW_COUNT] = {
    {wxTRANSLATE(L"Приходная оперция"), OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, wxWindow::NewControlId(),
     wxWindow::NewControlId()},
    {wxTRANSLATE(L"Расходная операция"), OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR, wxWindow::NewControlId(),
     wxWindow::NewControlId()},
    {wxTRANSLATE(L"Переводная операция"), OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR, wxWindow::NewControlId(),
     wxWindow::NewControlId()},
};

// Leaves *colour untouched on Cancel or an invalid result.
bool RunColourDialog(wxWindow* parent, wxColour* colour)
{
    wxColourData data;
    data.SetColour(*colour);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK || !dialog.GetColourData().GetColour().IsOk())
        return false;
    *colour = dialog.GetColourData().GetColour();
    return true;
}

CJurnalSettings::ColourChooser g_chooser = RunColourDialog;

// The colour of an option's text; its default when the text is no colour.
wxColour OptionColour(int option)
{
    wxColour colour;
    if (!colour.Set(COptions::GetString(option)))
        colour.Set(COptions::GetDefault(option));
    return colour;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CJurnalSettings, CPrefsPage)
    EVT_BUTTON(kRows[CJurnalSettings::ROW_PROFIT].button, CJurnalSettings::OnColour)
    EVT_BUTTON(kRows[CJurnalSettings::ROW_DEPENSE].button, CJurnalSettings::OnColour)
    EVT_BUTTON(kRows[CJurnalSettings::ROW_EXCHANGE].button, CJurnalSettings::OnColour)
wxEND_EVENT_TABLE()
// clang-format on

CJurnalSettings::CJurnalSettings(wxWindow* parent, wxWindowID id) : CPrefsPage(parent, id)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _(L"Цвета операций"));
    for (int row = 0; row < ROW_COUNT; ++row)
    {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        m_samples[row] =
            new wxTextCtrl(box->GetStaticBox(), kRows[row].sample, wxGetTranslation(kRows[row].text),
                           wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_CENTRE, wxDefaultValidator,
                           wxString::Format("sample%d", row));
        line->Add(m_samples[row], 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxButton* button = MakeToolButton(box->GetStaticBox(), kRows[row].button, "color_wheel", "...");
        button->SetName(wxString::Format("colour%d", row));
        SetAccessibleName(m_samples[row], wxGetTranslation(kRows[row].text));
        NameIconButton(button, wxString::Format(_(L"Выбрать цвет: %s"), wxGetTranslation(kRows[row].text)));
        line->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        box->Add(line, 0, wxEXPAND);
    }
    top->Add(box, 1, wxEXPAND | wxALL, 5);
    SetSizer(top);
    top->Fit(this);
    top->SetSizeHints(this);
    LoadPage();
}

bool CJurnalSettings::LoadPage()
{
    for (int row = 0; row < ROW_COUNT; ++row)
        SetColour(row, OptionColour(kRows[row].option));
    return true;
}

bool CJurnalSettings::SavePage()
{
    for (int row = 0; row < ROW_COUNT; ++row)
    {
        // The raw option text is kept, not the colour shown, so UndoSave can bring back even a
        // text that was no colour and was displayed as the default.
        m_beforeSave[row] = COptions::GetString(kRows[row].option);
        COptions::SetString(kRows[row].option, m_colours[row].GetAsString(wxC2S_HTML_SYNTAX));
    }
    return true;
}

// Needs a SavePage before it: until then m_beforeSave holds empty strings, and these would be
// written to the options.
void CJurnalSettings::UndoSave()
{
    for (int row = 0; row < ROW_COUNT; ++row)
        COptions::SetString(kRows[row].option, m_beforeSave[row]);
}

void CJurnalSettings::SetColour(int row, const wxColour& colour)
{
    m_colours[row] = colour;
    m_samples[row]->SetForegroundColour(colour);
    m_samples[row]->Refresh();
}

void CJurnalSettings::OnColour(wxCommandEvent& event)
{
    for (int row = 0; row < ROW_COUNT; ++row)
    {
        wxColour colour = m_colours[row];
        // The id test comes first, so the chooser opens only for the row whose button was pressed.
        if (event.GetId() == kRows[row].button && g_chooser(this, &colour))
            SetColour(row, colour);
    }
}

void CJurnalSettings::SetColourChooserForTesting(ColourChooser chooser)
{
    g_chooser = chooser ? chooser : RunColourDialog;
}
