// TUpdateDialog: the update check as the user sees it: five panels, one shown at a time and changing
// only forward: start, progress, then error, new version or up to date.
//
// Nothing is sent before the user presses "Проверить обновление"; with no update server configured
// the start panel says so and the check cannot be started. The progress panel is painted before the
// request (CheckForUpdate) starts; shown while the main loop runs, the dialog keeps painting and its buttons
// answer while the request waits, and closing it then drops the request. The two links and the download
// button open the update site's pages through OpenInBrowser; the program never downloads anything itself.
//
// Execute(true), the start-up offer, shows the dialog only when a server is configured and fourteen
// days have passed since the day in OPT_APPLICATION_LAST_UPDATE (a stored day that does not parse
// counts as long ago). Every showing first stores today there and writes the settings file.
#pragma once

#include "gui/dialogplace.h"

#include <wx/dialog.h>

class wxCloseEvent;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxStaticText;

class TUpdateDialog : public wxDialog
{
public:
    enum Panel
    {
        PANEL_START,
        PANEL_PROGRESS,
        PANEL_ERROR,
        PANEL_NEW_VERSION,
        PANEL_UP_TO_DATE,
        PANEL_COUNT
    };

    // 400 x 300 (larger where its texts need it) at the position where the last one was closed (the
    // first one centred over `parent`); `id`, `pos` and `size` are not used.
    TUpdateDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

    // Shows the dialog modally; `automatic` only when the offer is due. True when it was shown.
    bool Execute(bool automatic);
    // True when the start-up offer is due now (see above).
    static bool IsOfferDue();

    Panel GetShownPanel() const { return m_shown; }

private:
    wxWindow* MakeStartPanel(bool configured);
    wxWindow* MakeProgressPanel();
    wxWindow* MakeErrorPanel();
    wxWindow* MakeNewVersionPanel();
    wxWindow* MakeUpToDatePanel();
    void ShowPanel(Panel panel);
    void Finish(int result);

    void OnCheck(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnDownload(wxCommandEvent& event);
    void OnLink(wxHyperlinkEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    wxWindow* m_panels[PANEL_COUNT] = {};
    wxStaticText* m_reason = nullptr;
    wxStaticText* m_newVersion = nullptr;
    wxStaticText* m_installed = nullptr;
    wxString m_downloadAddress;
    wxString m_productAddress;
    Panel m_shown = PANEL_START;
    bool m_configured = false;
    bool m_checking = false;
    bool m_closed = false;

    static wxPoint s_position;
    CDialogPlace m_place{this, s_position};

    wxDECLARE_EVENT_TABLE();
};
