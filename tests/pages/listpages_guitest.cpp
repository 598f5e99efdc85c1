// The four list pages (currencies, events, users, debts) over one household, each written out as a
// text (its controls and tool buttons, the columns with their default widths, the rows, the status
// line, the context menus, the print preview's title and the printed HTML) and compared with the
// expectation stored in tests/pages/listpages/. A mismatch leaves the page's text in the working
// folder as listpages-NAME.actual; BELLWIG_WRITE_EXPECTED=1 writes the expectations instead.
#include "core/options.h"
#include "gui/accessiblenames.h"
#include "gui/contextmenu.h"
#include "gui/listhelpers.h"
#include "pages/debtpage.h"
#include "pages/eventpage.h"
#include "pages/moneypage.h"
#include "pages/userspage.h"
#include "tests/support/modal_script.h"
#include "tests/support/print_preview.h"
#include "tests/support/tree_fixture.h"

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <functional>

namespace
{
// Adjacent string literals are joined by the compiler, so BELLWIG_SOURCE_DIR has to expand to a
// literal. The closing slash is needed because Compare appends the bare page name and ".txt".
const char* const kExpectedDir = BELLWIG_SOURCE_DIR "/tests/pages/listpages/";

// Stock ids become words, which keeps numeric ids out of the stored texts. Any other id is written
// as "own", so such buttons are told apart by their name and tooltip alone.
wxString IdName(wxWindowID id)
{
    switch (id)
    {
        case wxID_NEW:
            return "new";
        case wxID_EDIT:
            return "edit";
        case wxID_DELETE:
            return "delete";
        case wxID_PRINT:
            return "print";
        default:
            return "own";
    }
}

// GetAsString is asked for the "#RRGGBB" form, so pure red reads "#FF0000". A colour that was not
// set has no such form and becomes "none".
wxString Colour(const wxColour& colour)
{
    return colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString("none");
}

// A format that is neither right nor centre is written as "left".
wxString AlignName(int format)
{
    return format == wxLIST_FORMAT_RIGHT ? "right" : (format == wxLIST_FORMAT_CENTRE ? "centre" : "left");
}

// The menu shown for a list, taken from the context menu seam.
wxMenu* g_shownMenu = nullptr;
// Stands in for the real popup: it keeps the pointer and returns at once, so no menu waits for a
// user. WriteMenu reads the pointer afterwards.
void RecordMenu(wxWindow*, wxMenu* menu, const wxPoint&)
{
    g_shownMenu = menu;
}

// Every test runs over the household built in SetUp. The stored expectations depend on that data,
// so a changed name, amount or day here means writing them again.
class ListPagesTest : public TreeDbTest
{
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        // One name starts with a capital and the other with a small letter, and one format puts
        // the sign in front while the other puts it behind, so the row order and both format
        // shapes end up in the text.
        AddMoney(L"Доллар", "USD", 30, 1, "$#");
        AddMoney(L"евро", "EUR", 1, 0.9, "#.## €");
        m_cash = AddAccount(L"Кошелёк");
        // The ampersand and angle brackets are there for the printed HTML, where unescaped names
        // would break the markup.
        const int food = AddBill(L"Еда & <вкус>", BILL_EXPENSE);
        const int salary = AddBill(L"Зарплата", BILL_INCOME);
        AddTestEvent(L"Зарплата", OPER_INCOME, salary, m_cash, 150050, Day(20));
        // The default wxDateTime is an invalid date, so this event covers the case without a date
        // beside the dated one above.
        AddTestEvent(L"Обеды <в кафе>", OPER_EXPENSE, m_cash, food, 6000, wxDateTime());
        m_ivan = AddBill(L"Иван", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
        const int petr = AddBill(L"Пётр", BILL_CREDIT | BILL_INCOME | BILL_EXPENSE);
        // Amounts are in hundredths: 500.00 is lent and 200.00 comes back, which leaves 300.00
        // owed to the household. The 123.45 borrowed below gives a debt in the other direction.
        AddOperation(OPER_LEND, Day(5), m_cash, m_ivan, 50000, 50000, L"на ремонт & краску");
        AddOperation(OPER_LEND_RETURN, Day(2), m_ivan, m_cash, 20000, 20000);
        AddOperation(OPER_BORROW, Day(3), petr, m_cash, 12345, 12345);
        AddUser(L"boris");
        AddUser(L"Анна");
        SetContextMenuShowerForTesting(RecordMenu);
    }

    void TearDown() override
    {
        // The shower set in SetUp outlives the fixture object, so it is taken out here; otherwise
        // later tests in the same process would go on recording menus.
        SetContextMenuShowerForTesting(nullptr);
        TreeDbTest::TearDown();
    }

    // Returns void because ASSERT_NE leaves the function with a plain return. It ends this helper
    // only; SetUp itself carries on.
    static void AddUser(const wxString& name)
    {
        TUser* user = NewUser();
        ASSERT_NE(user, nullptr);
        user->NAME = name;
        EXPECT_TRUE(UpdateUser(user));
    }

    // The page in the frame, laid out from the default settings and refreshed, as the main window does.
    template <class Page> Page* MakePage()
    {
        // The frame is the parent and therefore deletes the page; the tests never do.
        auto* page = new Page(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(page, 1, wxEXPAND);
        page->LoadLayout();
        page->RefreshData();
        ShowFrame();
        m_frame->Layout();
        return page;
    }

    // Every button and caption of the page, and every list's name, style and columns, in window order.
    static void WriteControls(wxWindow* window, wxString& out)
    {
        // Walks the window tree depth first. Windows of other kinds write no line themselves, but
        // their children are still visited, so controls inside nested panels are found.
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* button = dynamic_cast<wxButton*>(child))
                out += wxString::Format("button %s name=%s tip=%s enabled=%d shown=%d\n",
                                        IdName(button->GetId()), button->GetName(), button->GetToolTipText(),
                                        button->IsEnabled(), button->IsShown());
            else if (auto* caption = dynamic_cast<wxStaticText*>(child))
                out += "caption " + caption->GetLabel() + "\n";
            else if (auto* list = dynamic_cast<wxListCtrl*>(child))
            {
                WriteList(list, out);
                // The walk does not enter a list: its header and inner windows belong to the
                // control's implementation, which differs between platforms.
                continue;
            }
            WriteControls(child, out);
        }
    }

    static void WriteList(wxListCtrl* list, wxString& out)
    {
        out += wxString::Format("list name=%s accessible=%s report=%d virtual=%d single=%d\n",
                                list->GetName(), GetAccessibleName(list), list->InReportView(),
                                list->IsVirtual(), list->HasFlag(wxLC_SINGLE_SEL));
        // Columns exist in report view only, so for any other style the loop ends before it asks
        // for their count.
        for (int column = 0; list->InReportView() && column < list->GetColumnCount(); ++column)
        {
            wxListItem item;
            // GetColumn fills in just the fields named in the mask; a flag left out here would
            // leave that field at its default.
            item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
            list->GetColumn(column, item);
            out += wxString::Format("column %d %s %s width=%d\n", column, item.GetText(),
                                    AlignName(item.GetAlign()), list->GetColumnWidth(column));
        }
    }

    static void WriteRows(wxListCtrl* list, wxString& out)
    {
        for (int row = 0; row < list->GetItemCount(); ++row)
        {
            wxString text = "row";
            // A list without columns still has one text per item, read as column 0, hence the
            // lower bound of 1.
            for (int column = 0; column < std::max(1, list->GetColumnCount()); ++column)
                text += " | " + GetListItemText(list, row, column);
            // A virtual list stores no items and produces their contents on request, so the
            // per-item colours and image are written for ordinary lists only.
            if (!list->IsVirtual())
                text += wxString::Format(" | text=%s back=%s image=%d", Colour(list->GetItemTextColour(row)),
                                         Colour(list->GetItemBackgroundColour(row)), ImageOf(list, row));
            out += text + "\n";
        }
    }

    // The image index has no getter of its own in wxListCtrl, so it is fetched through an item
    // whose mask asks for the image.
    static int ImageOf(wxListCtrl* list, int row)
    {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        list->GetItem(item);
        return item.GetImage();
    }

    // The menu the list shows from the keyboard.
    static void WriteMenu(wxListCtrl* list, wxString& out)
    {
        // Cleared first, so a list that shows no menu is written as "none" and not with the menu
        // of the list before it. The debts test depends on this, as it writes two menus in a row.
        g_shownMenu = nullptr;
        // The default position is how wxWidgets marks a context menu asked for from the keyboard.
        // The event is a command event, so it climbs from the list to its parents if the list
        // leaves it unhandled.
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, list->GetId(), wxDefaultPosition);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
        out += "menu of " + GetAccessibleName(list) + "\n";
        WriteMenuItems(g_shownMenu, "  ", out);
    }

    // Each submenu level is indented by two more spaces. The null case comes from WriteMenu when
    // nothing was recorded; submenus are tested before the recursive call.
    static void WriteMenuItems(wxMenu* menu, const wxString& indent, wxString& out)
    {
        if (!menu)
        {
            out += indent + "none\n";
            return;
        }
        for (wxMenuItem* item : menu->GetMenuItems())
        {
            // GetItemLabel keeps the mnemonic ampersand and the accelerator text, so a changed
            // shortcut shows up as a mismatch too.
            out += indent +
                   (item->IsSeparator() ? wxString("---") : item->GetItemLabel() + " / " + item->GetHelp()) +
                   "\n";
            if (item->GetSubMenu())
                WriteMenuItems(item->GetSubMenu(), indent + "  ", out);
        }
    }

    // The title of the preview the print button opens; the preview is closed again.
    static wxString PreviewTitle(wxWindow* page)
    {
        // The click goes straight to the page's handler under the stock print id, without touching
        // the button itself.
        wxCommandEvent click(wxEVT_BUTTON, wxID_PRINT);
        page->GetEventHandler()->ProcessEvent(click);
        wxPreviewFrame* preview = WaitForPreviewFrame();
        if (!preview)
            return "no preview";
        const wxString title = preview->GetTitle();
        // The title has to be read before this line. Close(true) cannot be vetoed, and a closed
        // top-level window is deleted later from the event loop, which the yield below gives a
        // chance to run.
        preview->Close(true);
        wxYield();
        return title;
    }

    // The status line after the edit button with nothing selected.
    wxString EditWithoutSelection(wxWindow* page)
    {
        // Emptied first, so the line written below comes from this click and is not left over from
        // the refresh.
        m_frame->GetStatusBar()->SetStatusText(wxString());
        wxCommandEvent click(wxEVT_BUTTON, wxID_EDIT);
        page->GetEventHandler()->ProcessEvent(click);
        return "edit without a selection: " + StatusText() + "\n";
    }

    static void Compare(const wxString& name, const wxString& actual)
    {
        const wxString expectedPath = wxString::FromUTF8(kExpectedDir) + name + ".txt";
        // Only the presence of the variable counts, so even the value 0 switches to writing. The
        // function then returns without comparing, and the test does not fail on a difference.
        if (std::getenv("BELLWIG_WRITE_EXPECTED"))
        {
            wxFFile(expectedPath, "w").Write(actual, wxConvUTF8);
            return;
        }
        wxString expected;
        wxFFile file(expectedPath, "r");
        // A missing or unreadable expectation fails here with its path. The assertion leaves
        // Compare only, which is why the tests call it last.
        ASSERT_TRUE(file.IsOpened() && file.ReadAll(&expected, wxConvUTF8)) << expectedPath;
        if (expected == actual)
            return;
        const wxString actualPath = "listpages-" + name + ".actual";
        wxFFile(actualPath, "w").Write(actual, wxConvUTF8);
        // The zero switches off wxSplit's escape character, by default the backslash, so
        // backslashes in the text do not swallow a line break.
        const wxArrayString want = wxSplit(expected, '\n', 0);
        const wxArrayString got = wxSplit(actual, '\n', 0);
        size_t line = 0;
        while (line < want.size() && line < got.size() && want[line] == got[line])
            ++line;
        ADD_FAILURE() << name << ", line " << line + 1 << ": expected \""
                      << (line < want.size() ? want[line] : wxString()).utf8_string() << "\", got \""
                      << (line < got.size() ? got[line] : wxString()).utf8_string()
                      << "\" (the whole text in " << actualPath << ")";
    }

    // A page of one report list with a print button, written out and compared.
    template <class Page> void CompareReportPage(const wxString& name)
    {
        // Declared before the page and alive until the end, with no answers prepared, so a dialog
        // opened by any of the steps counts as unexpected.
        ModalScript script;
        auto* page = MakePage<Page>();
        // The status line is read before the other steps, since EditWithoutSelection clears and
        // rewrites it.
        wxString out = "status: " + StatusText() + "\n";
        WriteControls(page, out);
        WriteRows(page->GetList(), out);
        WriteMenu(page->GetList(), out);
        out += EditWithoutSelection(page);
        out += "preview: " + PreviewTitle(page) + "\nhtml: " + page->BuildPrintHtml() + "\n";
        Compare(name, out);
    }

    int m_cash = 0;
    // The client's uid, which the debts test uses to find its row.
    int m_ivan = 0;
};

TEST_F(ListPagesTest, CurrenciesPageAsStored)
{
    CompareReportPage<CPageMoney>("currencies");
}

TEST_F(ListPagesTest, EventsPageAsStored)
{
    CompareReportPage<CPageEvent>("events");
}

TEST_F(ListPagesTest, UsersPageAsStored)
{
    ModalScript script;
    auto* page = MakePage<CPageFamily>();
    // The list is looked up by its window name; FindWindow gives null if the name changes, and the
    // assertion stops the test before the list is used.
    auto* list = dynamic_cast<wxListCtrl*>(page->FindWindow("listCtrl"));
    ASSERT_NE(list, nullptr);
    wxString out = "status: " + StatusText() + "\n";
    WriteControls(page, out);
    out += wxString::Format("images: %d\n", list->GetImageList(wxIMAGE_LIST_SMALL)->GetImageCount());
    WriteRows(list, out);
    WriteMenu(list, out);
    out += EditWithoutSelection(page);
    Compare("users", out);
}

TEST_F(ListPagesTest, DebtsPageAsStored)
{
    ModalScript script;
    auto* page = MakePage<CPageDebt>();
    wxString out = "status: " + StatusText() + "\n";
    WriteControls(page, out);
    WriteRows(page->GetClients(), out);
    WriteMenu(page->GetClients(), out);
    WriteMenu(page->GetOperations(), out);
    out += EditWithoutSelection(page);
    out += "preview: " + PreviewTitle(page) + "\nhtml of the clients: " + page->BuildPrintHtml() + "\n";
    // Rows carry the client's uid as item data. FindItem returns -1 if no row has it, so the test
    // stops before selecting anything.
    const long row = page->GetClients()->FindItem(-1, static_cast<wxUIntPtr>(m_ivan));
    ASSERT_GE(row, 0);
    // The selection comes after the menus, the edit click and the first printout, because those
    // describe the page with no client chosen. From here on the status, operations and printout
    // are those of the selected client.
    page->GetClients()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    page->RefreshData();
    out += "status of a client: " + StatusText() + "\n";
    WriteRows(page->GetOperations(), out);
    out += "html of a client: " + page->BuildPrintHtml() + "\n";
    Compare("debts", out);
}
} // namespace
