// The toolkit's own cost of the main window's controls: a frame of the program's default size holding
// the same kinds and numbers of controls as the program's window when it is first shown (the menu bar,
// the notebook of nine tabs with images, the journal page's tool row, filter bar, balance lists and
// journal list, the status bar), made straight with the toolkit: no data, settings, catalogs or image
// files. Under bench_mapwatch, beside the empty frame and with the same GDK_GL=disable, it is the floor
// of a window that holds what the program's holds:
//   GDK_GL=disable xvfb-run -a build-rel/bench/bench_mapwatch build-rel/bench/bench_barewindow
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

namespace
{
// The shade sets red directly and blue in reverse, with green fixed, so different shades give
// visibly different squares: 40 becomes red 40, green 128, blue 215.
wxBitmap Square(int size, unsigned char shade)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), shade, 128, 255 - shade);
    return wxBitmap(image);
}

// The caller owns the list; both callers hand it on with AssignImageList, which makes the control
// delete it.
wxImageList* MakeImages(int size, int count)
{
    auto* images = new wxImageList(size, size, true);
    // Nine images reach shade 8 * 25 = 200. From the twelfth on the cast would wrap: 11 * 25 = 275
    // becomes 19.
    for (int i = 0; i < count; ++i)
        images->Add(Square(size, static_cast<unsigned char>(i * 25)));
    return images;
}

// Submenus belong to the menu they are appended to and the menus to the bar, so the caller has
// only the bar to hand over.
wxMenuBar* MakeMenus()
{
    auto* file = new wxMenu;
    // Made by hand rather than through Append with an id, so that the picture is set before the
    // menu takes the item.
    auto* print = new wxMenuItem(file, wxID_PRINT, "&Print\tCtrl+P");
    print->SetBitmap(Square(16, 40));
    file->Append(print);
    file->AppendSeparator();
    file->Append(wxID_EXIT, "E&xit", "Leave");
    auto* tools = new wxMenu;
    tools->Append(wxID_ANY, "&Deposit calculator", "help");
    tools->Append(wxID_ANY, "&Credit calculator", "help");
    // The nested menus go in from the inside out: restore into database, then database into
    // service.
    auto* restore = new wxMenu;
    restore->Append(wxID_ANY, "&From a file...", "help");
    restore->AppendSeparator();
    auto* database = new wxMenu;
    database->Append(wxID_ANY, "&Backup", "help");
    database->AppendSubMenu(restore, "&Restore", "help");
    database->AppendSeparator();
    database->Append(wxID_ANY, "C&lear", "help");
    auto* service = new wxMenu;
    service->AppendSubMenu(tools, "&Tools");
    service->AppendSeparator();
    service->AppendSubMenu(database, "&Database", "help");
    service->AppendSeparator();
    service->Append(wxID_PREFERENCES, "&Settings\tCtrl+,", "help");
    auto* help = new wxMenu;
    help->Append(wxID_HELP, "&Help", "help");
    help->AppendSeparator();
    help->Append(wxID_ANY, "&Check for updates...", "help");
    help->AppendSeparator();
    help->Append(wxID_ABOUT, "&About", "help");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    bar->Append(service, "&Service");
    bar->Append(help, "&Help");
    return bar;
}

// The tool row: four icon buttons (a gap before the last) over their captions.
wxSizer* MakeToolRow(wxWindow* parent)
{
    // Five columns with gaps of 4 pixels between rows and 10 between columns. The grid fills row
    // by row, so the first loop makes the buttons' row and the second the captions' row.
    auto* grid = new wxFlexGridSizer(5, 4, 10);
    // The null entry takes a cell in both rows; without it "Print" would no longer stand under its
    // own button.
    const char* captions[] = {"Add", "Edit", "Delete", nullptr, "Print"};
    for (const char* caption : captions)
        if (caption)
            grid->Add(new wxBitmapButton(parent, wxID_ANY, Square(22, 90)), 0, wxEXPAND);
        else
            grid->AddSpacer(16);
    for (const char* caption : captions)
        if (caption)
            grid->Add(new wxStaticText(parent, wxID_ANY, caption), 0, wxALIGN_CENTER);
        else
            grid->AddSpacer(16);
    return grid;
}

// A tree popup for a read-only combo: its tree is made when the combo gets it.
class TreePopup : public wxTreeCtrl, public wxComboPopup
{
public:
    // The combo calls this with its popup window as parent. The tree is default-constructed, so it
    // has no native window until then.
    bool Create(wxWindow* parent) override
    {
        // The base is named because this class's own Create hides the longer one of wxTreeCtrl.
        if (!wxTreeCtrl::Create(parent, wxID_ANY, wxPoint(0, 0), wxSize(100, 1000),
                                wxTR_NO_LINES | wxTR_FULL_ROW_HIGHLIGHT | wxBORDER_SIMPLE))
            return false;
        AssignImageList(MakeImages(16, 3));
        return true;
    }
    wxWindow* GetControl() override { return this; }
    // An empty value leaves the combo's text field blank; the tree itself gets no items either.
    wxString GetStringValue() const override { return wxString(); }
};

// Stacks the label over the control and adds the pair to the bar. The control must already be a
// child of the same parent as the label. A proportion of 0 keeps the column at its own width,
// others share the rest: 500 pixels for proportions 2, 2 and 1 split into 200, 200 and 100, if the
// minimum widths allow it.
void AddColumn(wxWindow* parent, wxSizer* bar, const char* label, wxWindow* control, int proportion)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxEXPAND | wxALL, 2);
    column->Add(control, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    bar->Add(column, proportion, wxEXPAND | wxALL, 2);
}

wxComboCtrl* MakeTreeCombo(wxWindow* parent)
{
    auto* combo =
        new wxComboCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
    // The combo takes ownership of the popup.
    combo->SetPopupControl(new TreePopup);
    // Caps the drop-down at 150 pixels, although the tree asks for a height of 1000.
    combo->SetPopupMaxHeight(150);
    return combo;
}

wxSizer* MakeFilterBar(wxWindow* parent)
{
    auto* bar = new wxStaticBoxSizer(wxHORIZONTAL, parent);
    // The controls become children of the static box, not of the page, as wxWidgets advises for a
    // wxStaticBoxSizer.
    wxWindow* box = bar->GetStaticBox();
    AddColumn(box, bar, "Date",
              new wxDatePickerCtrl(box, wxID_ANY, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN),
              0);
    auto* period = new wxChoice(box, wxID_ANY);
    for (const char* item : {"All", "Year", "Month", "Week", "Day"})
        period->Append(item);
    AddColumn(box, bar, "Period", period, 0);
    AddColumn(box, bar, "Account", MakeTreeCombo(box), 2);
    AddColumn(box, bar, "Article", MakeTreeCombo(box), 2);
    auto* search = new wxSearchCtrl(box, wxID_ANY);
    search->SetDescriptiveText("Search");
    search->ShowSearchButton(true);
    search->ShowCancelButton(true);
    AddColumn(box, bar, "Notes", search, 1);
    return bar;
}

// The balances: three header buttons, each over a two-column list without a heading.
wxWindow* MakeBalances(wxWindow* parent)
{
    auto* panel = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300),
                                       wxTAB_TRAVERSAL | wxVSCROLL);
    // A rate of 0 turns horizontal scrolling off; vertically the panel moves in steps of 8 pixels.
    panel->SetScrollRate(0, 8);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 3; ++i)
    {
        auto* header = new wxButton(panel, wxID_ANY, i == 0 ? "Balances" : "");
        auto* list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
        list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT);
        list->InsertColumn(1, wxString(), wxLIST_FORMAT_RIGHT, 15);
        // Room for two lines of text plus 4 pixels: a character height of 17 gives 38. The width
        // of 0 leaves the width to the sizer.
        list->SetMinSize(wxSize(0, 2 * list->GetCharHeight() + 4));
        sizer->Add(header, 0, wxEXPAND | wxBOTTOM, 2);
        // With proportion 1 the three lists share the spare height equally, while the headers keep
        // theirs.
        sizer->Add(list, 1, wxEXPAND | wxBOTTOM, 2);
    }
    panel->SetSizer(sizer);
    return panel;
}

// A virtual list asks for its texts through OnGetItemText instead of storing them. No item count
// is set, so it has columns but no rows.
class JournalList : public wxListCtrl
{
public:
    explicit JournalList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxLC_VIRTUAL)
    {
        // The current column count is the next free index, so the headings land at 0 to 5 in this
        // order.
        for (const char* heading : {"No.", "Date", "Source", "Amount", "Destination", "Notes"})
            InsertColumn(GetColumnCount(), heading, wxLIST_FORMAT_LEFT, -1);
    }

protected:
    wxString OnGetItemText(long, long) const override { return wxString(); }
};

wxWindow* MakeJournal(wxWindow* parent)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300), wxTAB_TRAVERSAL);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new JournalList(panel), 1, wxEXPAND);
    panel->SetSizer(sizer);
    return panel;
}

// The holder must already have a sizer, because the last step adds the page to it; OnInit sets one
// before calling.
void MakeJournalPage(wxWindow* holder)
{
    auto* page = new wxPanel(holder, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(MakeToolRow(page), 0, wxEXPAND | wxALL, 4);
    sizer->Add(MakeFilterBar(page), 0, wxEXPAND | wxBOTTOM, 4);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(
        new wxBitmapButton(page, wxID_ANY, Square(16, 200), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        0, wxEXPAND);
    auto* splitter = new wxSplitterWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D);
    // The same 100 pixels as the sash position below, so the left pane starts at the smallest
    // width the splitter allows.
    splitter->SetMinimumPaneSize(100);
    // Both panes are created as children of the splitter, which it requires of the windows it
    // splits.
    splitter->SplitVertically(MakeBalances(splitter), MakeJournal(splitter), 100);
    body->Add(splitter, 1, wxEXPAND | wxALL, 4);
    sizer->Add(body, 1, wxEXPAND | wxALL, 4);
    page->SetSizer(sizer);
    holder->GetSizer()->Add(page, 1, wxEXPAND);
}

class BareWindowApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(600, 400));
        frame->SetMenuBar(MakeMenus());
        // Style 0 leaves out the default style's size grip.
        auto* status = new wxStatusBar(frame, wxID_ANY, 0);
        frame->SetStatusBar(status);
        auto* notebook = new wxNotebook(frame, wxID_ANY);
        // Assigned before the pages are added, so that the image index given to AddPage refers to
        // an existing picture; nine images match the nine tabs.
        notebook->AssignImageList(MakeImages(32, 9));
        const char* tabs[] = {"Journal",  "Accounts", "Articles", "Currencies", "Debts",
                              "Schedule", "Reports",  "Analysis", "Budget"};
        for (int i = 0; i < 9; ++i)
        {
            auto* holder = new wxPanel(notebook, wxID_ANY);
            holder->SetSizer(new wxBoxSizer(wxVERTICAL));
            // The other eight holders stay empty panels, so only the selected first tab carries
            // controls.
            if (i == 0)
                MakeJournalPage(holder);
            notebook->AddPage(holder, tabs[i], i == 0, i);
        }
        // The frame has no sizer of its own; Layout then stretches its single child, the notebook,
        // over the client area before the window is shown.
        frame->Layout();
        frame->Show();
        // True lets the event loop start; false would end the program here.
        return true;
    }
};
} // namespace

// Supplies the main function, which creates the application object and runs it.
wxIMPLEMENT_APP(BareWindowApp);
