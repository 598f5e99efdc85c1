// CJurnalSettings: the journal colours page of the settings dialog: the text colours of income,
// expense and transfer rows (settings OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, _DEPENSE_, _EXCHANGE_, held
// as HTML colour text "#RRGGBB"). Each row shows a sample in its colour and a button that opens the
// colour dialog; a stored text that is no colour gives the entry's default colour.
#pragma once

#include "dialogs/prefspage.h"

#include <wx/colour.h>

class wxTextCtrl;

class CJurnalSettings : public CPrefsPage
{
public:
    enum
    {
        ROW_PROFIT,
        ROW_DEPENSE,
        ROW_EXCHANGE,
        ROW_COUNT
    };

    CJurnalSettings(wxWindow* parent, wxWindowID id);

    bool LoadPage() override;
    bool SavePage() override;
    void UndoSave() override;

    // The colour a row shows now.
    wxColour GetColour(int row) const { return m_colours[row]; }

    // Test seam: the colour dialog, preset with `colour` and changing it when the user chose one (true);
    // null restores the toolkit's colour dialog.
    using ColourChooser = bool (*)(wxWindow* parent, wxColour* colour);
    static void SetColourChooserForTesting(ColourChooser chooser);

private:
    void SetColour(int row, const wxColour& colour);
    void OnColour(wxCommandEvent& event);

    wxTextCtrl* m_samples[ROW_COUNT] = {};
    wxColour m_colours[ROW_COUNT];
    wxString m_beforeSave[ROW_COUNT]; // the settings' texts before the last save

    wxDECLARE_EVENT_TABLE();
};
