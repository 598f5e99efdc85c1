// The frame shared by the credit and the deposit calculators: a resizable modal dialog with a
// Save / Print toolbar and a splitter, the input panel on the left and the HTML schedule on the right.
//
// A calculator derives from it, adds its inputs to GetInputBox() (AddNumberField, AddTermControl,
// AddChoice, AddInput), implements BuildSchedule and calls FinishLayout() at the end of its
// constructor. Its remembered window geometry lives in a CalcGeometry static of the derived class:
// the dialog opens with it (centred while the position is the default), the destructor stores it
// back; the input panel is never narrower than its widest caption. The windows are owned by the
// window hierarchy. The calculators change no database.
#pragma once

#include "gui/dialogplace.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <memory>

class wxChoice;
class wxHtmlEasyPrinting;
class wxHtmlWindow;
class wxPanel;
class wxSpinCtrl;
class wxSplitterWindow;
class wxStaticBoxSizer;
class wxTextCtrl;

struct CalcGeometry
{
    wxPoint position = wxDefaultPosition;
    wxSize size = wxSize(600, 400);
    int sash = 150;
};

class CCalcDialog : public wxDialog
{
public:
    ~CCalcDialog() override;

    // The complete HTML document of the schedule of the current inputs; empty when they allow none.
    virtual wxString BuildSchedule() const = 0;
    // Puts BuildSchedule() into the HTML view; the Save button is on only while there is a schedule
    // (off, its tooltip says why).
    void Recalculate();
    // Writes BuildSchedule() to `path` as UTF-8 without a byte-order mark, replacing the file only by
    // a complete one (SaveScheduleFile). False when that fails, and false with `path` untouched when
    // there is no schedule.
    bool SaveSchedule(const wxString& path) const;

protected:
    CCalcDialog(wxWindow* parent, wxWindowID id, const wxString& title, CalcGeometry& geometry);

    wxStaticBoxSizer* GetInputBox() const { return m_inputBox; }
    // The parent of the input controls.
    wxWindow* GetInputParent() const;
    // A caption above `control`, both added to the input box.
    void AddInput(const wxString& label, wxWindow* control);
    // A right-aligned numeric field showing `value` with two decimals.
    wxTextCtrl* AddNumberField(const wxString& label, wxWindowID id, double value, const wxString& name);
    // The number of months, 1 to 1200.
    wxSpinCtrl* AddTermControl(const wxString& label, wxWindowID id, int value, const wxString& name);
    wxChoice* AddChoice(const wxString& label, wxWindowID id, const wxString& first, const wxString& second,
                        int selection, const wxString& name);
    // Splits the window (the sash at the remembered position, or further right where the input
    // panel needs the room), lays it out and shows the schedule.
    void FinishLayout();

    // The text of `field` when it is a number: stores it into *value, gives the field the dialog's text
    // colour and returns true. Otherwise the field turns red, *value stays and the result is false.
    bool AcceptNumber(wxTextCtrl* field, double* value);

    void OnSave(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);

private:
    void BuildToolbar(wxSizer* sizer);
    // Every new size (the first one the window manager gives included) is measured again once laid out.
    void OnSize(wxSizeEvent& event);
    // Escape closes the dialog, which has no Cancel button, as its close box does.
    void OnCharHook(wxKeyEvent& event);
    // Makes the shown dialog tall enough for the whole input box.
    void GrowToInputs();
    // The application's printing object; a dialog-owned one when the application is not appMain.
    wxHtmlEasyPrinting* GetPrinting();

    CalcGeometry& m_geometry;
    CDialogPlace m_place;
    wxSplitterWindow* m_splitter = nullptr;
    wxHtmlWindow* m_html = nullptr;
    wxPanel* m_panel = nullptr;
    wxStaticBoxSizer* m_inputBox = nullptr;
    std::unique_ptr<wxHtmlEasyPrinting> m_ownPrinting;

    wxDECLARE_EVENT_TABLE();
};
