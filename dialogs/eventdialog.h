// CEventDialog: the scheduled-event editor: a notebook of the pages "Событие" (CPanelEvent), "Расписание"
// (CPanelShedule) and "Условие" (CPanelCondition). One dialog serves one call of Edit; its caller creates
// it on the heap and calls Destroy afterwards.
//
// OK validates the pages in order, showing the page that fails, then saves: a new record is made with
// NewEvent (STATUS 0), the pages are stored into it, LAST and NEXT become today and CalcEventNextDate
// computes NEXT, then UpdateEvent writes it. A failed write keeps the dialog open with a message
// (RefuseInput) and leaves no record behind: a new one is deleted again, a changed one gets its fields back.
#pragma once

#include <wx/dialog.h>

class CPanelCondition;
class CPanelEvent;
class CPanelShedule;
class wxNotebook;
struct TEvent;
struct TOperation;

class CEventDialog : public wxDialog
{
public:
    // Centred on its parent every time.
    CEventDialog(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    // Edits `event`, or makes a new event (null) preset from `templ` when given (the repayment of a
    // lending or borrowing). True when the record was stored; false when cancelled (nothing changed).
    bool Edit(TEvent* event, const TOperation* templ);

    wxNotebook* GetNotebook() const { return m_notebook; }

private:
    bool ValidatePages();
    bool Save();

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxNotebook* m_notebook = nullptr;
    CPanelEvent* m_eventPage = nullptr;
    CPanelShedule* m_shedulePage = nullptr;
    CPanelCondition* m_conditionPage = nullptr;
    int m_uid = 0; // the edited event; 0 for a new one

    wxDECLARE_EVENT_TABLE();
};
