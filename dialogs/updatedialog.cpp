/*
 * Runs a check for a newer program version in a modal dialog whose five panels share one sizer,
 * with one visible at a time. The constructor reads the server settings first, because the
 * addresses derived from them decide which links the panels get. Execute stores today's date and
 * shows the dialog; OnCheck then moves it from the start panel through progress to one of three
 * results. Closing goes through Finish, which aborts the request and sets m_closed, the flag
 * OnCheck reads when the request returns.
 */
#include "dialogs/updatedialog.h"

#include "core/apptexts.h"
#include "core/clock.h"
#include "core/folders.h"
#include "core/httpget.h"
#include "core/languages.h"
#include "core/options.h"
#include "core/updatecheck.h"
#include "gui/bitmaps.h"
#include "gui/browser.h"
#include "gui/pagetools.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxPoint TUpdateDialog::s_position = wxDefaultPosition;

namespace
{
const wxWindowID ID_CHECK = wxWindow::NewControlId();
const wxWindowID ID_ABORT = wxWindow::NewControlId();
const wxWindowID ID_ERROR_OK = wxWindow::NewControlId();
const wxWindowID ID_NOT_NOW = wxWindow::NewControlId();
const wxWindowID ID_DOWNLOAD = wxWindow::NewControlId();
const wxWindowID ID_UP_TO_DATE_OK = wxWindow::NewControlId();

const int kOfferDays = 14;
const char* const kDayFormat = "%Y-%m-%d";
const int kBorder = 5;

// The day stored in OPT_APPLICATION_LAST_UPDATE at 00:00; 1 January 1970 when it does not parse.
wxDateTime LastOfferDay()
{
    const wxString text = COptions::GetString(OPT_APPLICATION_LAST_UPDATE);
    wxDateTime day;
    wxString::const_iterator end;
    // The whole text must match: `end` rejects trailing characters, so "2001-02-03x" counts as
    // unparsed. The 1970 result lies far enough back for the waiting time to be over.
    if (!day.ParseFormat(text, kDayFormat, &end) || end != text.end() || !day.IsValid())
        return wxDateTime(1, wxDateTime::Jan, 1970);
    return day.GetDateOnly();
}

wxFont BoldFont(int larger = 0)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    font.SetPointSize(font.GetPointSize() + larger);
    return font;
}

// Where the update server is set: the settings file, the key and its group as the file spells them.
wxString NoServerText()
{
    const wxString key = COptions::GetKey(OPT_APPLICATION_UPDATE_SERVER); // "/Group/Name"
    // For "/Group/Name", AfterLast gives "Name"; AfterFirst gives "Group/Name", which BeforeFirst
    // cuts to "Group".
    return wxString::Format(_(L"Сервер обновлений не задан.\nЕго адрес задаётся в файле настроек\n%s\nключом "
                              L"%s в группе [%s].\nПравьте файл, пока программа не запущена."),
                            GetConfigFile(), key.AfterLast('/'), key.AfterFirst('/').BeforeFirst('/'));
}

wxStaticText* AddText(wxWindow* panel, wxSizer* sizer, const wxString& text, const wxFont& font = wxNullFont)
{
    auto* label = new wxStaticText(panel, wxID_ANY, text);
    if (font.IsOk())
    {
        // Measured in its own font: before the dialog is shown the toolkit still measures the old one.
        label->SetFont(font);
        // The minimum width is that of the widest line plus 2 pixels; -1 leaves the height to the
        // toolkit. A label created empty gets only those 2 pixels, and wxEXPAND then stretches it
        // to the panel's width.
        wxClientDC dc(label);
        dc.SetFont(font);
        label->SetMinSize(wxSize(dc.GetMultiLineTextExtent(text).x + 2, -1));
    }
    sizer->Add(label, 0, wxEXPAND | wxALL, kBorder);
    return label;
}

void AddLine(wxWindow* panel, wxSizer* sizer)
{
    sizer->Add(new wxStaticLine(panel), 0, wxEXPAND | wxALL, kBorder);
}

// A row with `left` at the left and `right` at the right; either may be null.
void AddButtons(wxSizer* sizer, wxButton* left, wxButton* right)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (left)
        row->Add(left, 0, wxALL, kBorder);
    row->AddStretchSpacer();
    if (right)
        row->Add(right, 0, wxALL, kBorder);
    sizer->Add(row, 0, wxEXPAND);
}

wxButton* Button(wxWindow* panel, wxWindowID id, const wxString& caption, const char* name)
{
    return MakeDialogButton(panel, id, caption, name);
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TUpdateDialog, wxDialog)
    EVT_BUTTON(wxID_CANCEL, TUpdateDialog::OnClose)
    EVT_BUTTON(ID_CHECK, TUpdateDialog::OnCheck)
    EVT_BUTTON(ID_ABORT, TUpdateDialog::OnClose)
    EVT_BUTTON(ID_ERROR_OK, TUpdateDialog::OnClose)
    EVT_BUTTON(ID_NOT_NOW, TUpdateDialog::OnClose)
    EVT_BUTTON(ID_UP_TO_DATE_OK, TUpdateDialog::OnClose)
    EVT_BUTTON(ID_DOWNLOAD, TUpdateDialog::OnDownload)
    EVT_HYPERLINK(wxID_ANY, TUpdateDialog::OnLink)
    EVT_CLOSE(TUpdateDialog::OnCloseWindow)
wxEND_EVENT_TABLE()
// clang-format on

TUpdateDialog::TUpdateDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, _(L"Обновление программы"), s_position, wxSize(400, 300),
               wxDEFAULT_DIALOG_STYLE)
{
    TUpdateServer server;
    // Must precede the panels: without a server both addresses stay empty, and the Make methods
    // leave out a link whose address is empty.
    m_configured = GetUpdateServer(&server);
    if (m_configured)
    {
        const wxString language = GetUpdateLanguage(GetAppLocaleName());
        m_downloadAddress = GetDownloadPageAddress(server, language);
        m_productAddress = GetProductPageAddress(server, language);
    }
    m_panels[PANEL_START] = MakeStartPanel(m_configured);
    m_panels[PANEL_PROGRESS] = MakeProgressPanel();
    m_panels[PANEL_ERROR] = MakeErrorPanel();
    m_panels[PANEL_NEW_VERSION] = MakeNewVersionPanel();
    m_panels[PANEL_UP_TO_DATE] = MakeUpToDatePanel();
    auto* top = new wxBoxSizer(wxVERTICAL);
    // All panels go into one sizer, which gives hidden windows no room; ShowPanel relies on this
    // to let the visible panel fill the dialog.
    for (wxWindow* panel : m_panels)
        top->Add(panel, 1, wxEXPAND);
    SetSizer(top);
    // 400 x 300, or more where a panel's texts need it.
    wxSize size = GetSize();
    // A panel's best size covers the client area only, so the frame (outer minus client size) is
    // added. With a frame of 16 x 39, a panel needing 420 x 250 asks for 436 x 289, and IncTo
    // turns 400 x 300 into 436 x 300: a dimension can only grow.
    for (wxWindow* panel : m_panels)
        size.IncTo(panel->GetBestSize() + GetSize() - GetClientSize());
    SetSize(size);
    ShowPanel(PANEL_START);
    m_place.Apply();
}

wxWindow* TUpdateDialog::MakeStartPanel(bool configured)
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "start");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxBitmap picture = LoadBitmap("software_update");
    if (picture.IsOk())
        sizer->Add(new wxStaticBitmap(panel, wxID_ANY, picture), 0, wxALL, kBorder);
    AddText(panel, sizer, _(L"Программа может проверить наличие новой версии"));
    if (!configured)
        AddText(panel, sizer, NoServerText(), BoldFont())->SetName("no_server");
    sizer->AddStretchSpacer();
    AddLine(panel, sizer);
    wxButton* check = Button(panel, ID_CHECK, _(L"Проверить обновление"), "check");
    // The button follows `configured`, and OnCheck tests m_configured again, so no check starts
    // without a server.
    EnableWithReason(check, configured, NoServerText());
    AddButtons(sizer, Button(panel, wxID_CANCEL, _(L"Отмена"), "cancel"), check);
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* TUpdateDialog::MakeProgressPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "progress");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    AddText(panel, sizer, _(L"Программа проверяет наличие обновлений"));
    AddLine(panel, sizer);
    sizer->AddStretchSpacer();
    AddLine(panel, sizer);
    AddButtons(sizer, nullptr, Button(panel, ID_ABORT, _(L"Прервать проверку"), "abort"));
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* TUpdateDialog::MakeErrorPanel()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "error");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // clang-format off
    AddText(panel, sizer, _(L"При проверке или загрузке этого обновления возникла ошибка.\nПрограмма не обновлена по следующей причине:"));
    // clang-format on
    m_reason = AddText(panel, sizer, wxEmptyString, BoldFont());
    // Created empty; OnCheck fills it in before this panel is shown.
    m_reason->SetName("reason");
    AddText(panel, sizer,
            _(L"Вы можете обновить программу вручную, перейдя по ссылке\nи загрузив последнюю версию:"));
    if (!m_downloadAddress.empty())
        sizer->Add(new wxHyperlinkCtrl(panel, wxID_ANY, m_downloadAddress, m_downloadAddress,
                                       wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE, "download_link"),
                   0, wxALL, kBorder);
    sizer->AddStretchSpacer();
    AddLine(panel, sizer);
    AddButtons(sizer, nullptr, Button(panel, ID_ERROR_OK, _(L"ОК"), "error_ok"));
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* TUpdateDialog::MakeNewVersionPanel()
{
    auto* panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "new_version");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    AddText(panel, sizer, _(L"Доступна новая версия программы"));
    m_newVersion = AddText(panel, sizer, wxEmptyString, BoldFont(1));
    m_newVersion->SetName("version");
    AddText(panel, sizer, _(L"Настоятельно рекомендуем обновить программу"));
    if (!m_productAddress.empty())
        sizer->Add(new wxHyperlinkCtrl(panel, wxID_ANY, _(L"Посмотреть подробную информацию об обновлении"),
                                       m_productAddress, wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE,
                                       "product_link"),
                   0, wxALL, kBorder);
    sizer->AddStretchSpacer();
    AddLine(panel, sizer);
    AddButtons(sizer, Button(panel, ID_NOT_NOW, _(L"Не сейчас"), "not_now"),
               Button(panel, ID_DOWNLOAD, _(L"Загрузить обновление"), "download"));
    panel->SetSizer(sizer);
    return panel;
}

wxWindow* TUpdateDialog::MakeUpToDatePanel()
{
    auto* panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "up_to_date");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    AddText(panel, sizer, _(L"Вы уже используете новейшую версию программы"));
    m_installed = AddText(panel, sizer, wxEmptyString, BoldFont());
    m_installed->SetName("installed");
    sizer->AddStretchSpacer();
    AddLine(panel, sizer);
    AddButtons(sizer, nullptr, Button(panel, ID_UP_TO_DATE_OK, _(L"ОК"), "up_to_date_ok"));
    panel->SetSizer(sizer);
    return panel;
}

bool TUpdateDialog::IsOfferDue()
{
    TUpdateServer server;
    if (!GetUpdateServer(&server))
        return false;
    // Written as a negated "later than", so the exact moment counts as due: a day stored as the
    // 1st makes the offer due from 00:00 on the 15th.
    return !(LastOfferDay().Add(wxDateSpan::Days(kOfferDays)) > GetNow());
}

bool TUpdateDialog::Execute(bool automatic)
{
    // The due test has to come before today is stored, because storing it makes the offer not due
    // for fourteen days. A manual run stores it too and so puts off the next start-up offer.
    if (automatic && !IsOfferDue())
        return false;
    COptions::SetString(OPT_APPLICATION_LAST_UPDATE, GetNow().Format(kDayFormat));
    COptions::SaveAll();
    ShowModal();
    return true;
}

// Leaves one panel visible and records it in m_shown, which OnCheck tests. Layout is needed
// because showing and hiding windows does not by itself resize them.
void TUpdateDialog::ShowPanel(Panel panel)
{
    for (int i = 0; i < PANEL_COUNT; ++i)
        m_panels[i]->Show(i == panel);
    m_shown = panel;
    Layout();
}

// The common end of the dialog. The abort lets a request that OnCheck is still waiting for give
// up, and m_closed tells OnCheck to leave the panels alone when it resumes. EndModal may be called
// only during a modal run, hence the test.
void TUpdateDialog::Finish(int result)
{
    AbortHttpGet();
    m_closed = true;
    if (IsModal())
        EndModal(result);
}

void TUpdateDialog::OnCheck(wxCommandEvent&)
{
    // Refuses a second start while a request is pending, and a check from any panel but the first:
    // after a result, another check needs a new dialog.
    if (!m_configured || m_checking || m_shown != PANEL_START)
        return;
    m_checking = true;
    ShowPanel(PANEL_PROGRESS);
    Refresh();
    Update(); // the progress panel is on screen before the request starts
    // Waits for the server's answer; a button pressed meanwhile can run Finish before this call
    // returns, so m_closed is tested right after it.
    const wxString version = CheckForUpdate(GetAppLocaleName());
    m_checking = false;
    if (m_closed)
        return;
    // An empty version stands for a failed check and is sorted out first, before IsNewerVersion is
    // asked to compare anything.
    if (version.empty())
    {
        m_reason->SetLabelText(_(L"Не удалось соединиться с сервером обновлений"));
        ShowPanel(PANEL_ERROR);
    }
    else if (IsNewerVersion(version))
    {
        // SetLabelText, unlike SetLabel, shows an ampersand as it is instead of taking it as a
        // mnemonic mark.
        m_newVersion->SetLabelText(GetAppTitle() + " " + version);
        ShowPanel(PANEL_NEW_VERSION);
    }
    else
    {
        m_installed->SetLabelText(GetAppTitle() + " " + GetVersionString());
        ShowPanel(PANEL_UP_TO_DATE);
    }
}

void TUpdateDialog::OnClose(wxCommandEvent&)
{
    Finish(wxID_CANCEL);
}

void TUpdateDialog::OnDownload(wxCommandEvent&)
{
    // Closes only when the page was opened; otherwise the dialog stays, so the user can try again
    // or choose "Не сейчас".
    if (OpenInBrowser(this, m_downloadAddress))
        Finish(wxID_OK);
}

void TUpdateDialog::OnLink(wxHyperlinkEvent& event)
{
    // The event is not skipped, so wxHyperlinkCtrl counts it as handled and does not open the
    // address a second time itself.
    OpenInBrowser(this, event.GetURL());
}

void TUpdateDialog::OnCloseWindow(wxCloseEvent&)
{
    Finish(wxID_CANCEL);
}
