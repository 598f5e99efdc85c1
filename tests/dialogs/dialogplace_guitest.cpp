// Every dialog that remembers its place opens there: the position is read while the dialog runs
// modally, after the toolkit has shown (and under GTK centred) it.
#include "dialogs/accountdialog.h"
#include "dialogs/avatardialog.h"
#include "dialogs/billdialog.h"
#include "dialogs/budgetdialog.h"
#include "dialogs/moneydialog.h"
#include "dialogs/operdialog.h"
#include "dialogs/updatedialog.h"
#include "tests/support/tree_fixture.h"

#include <functional>

namespace
{
class DialogPlaceTest : public TreeDbTest
{
protected:
    // Runs `open` once: while its dialog is modal, records the dialog's position, moves it to
    // `moveTo` and cancels it. Deletes what the run destroyed, so the dialog's place is stored.
    wxPoint RunOnce(const std::function<void(wxWindow*)>& open, const wxPoint& moveTo)
    {
        wxPoint shownAt;
        WhenModal<wxDialog>(
            [&](wxDialog* dialog)
            {
                shownAt = dialog->GetPosition();
                dialog->Move(moveTo);
                dialog->EndModal(wxID_CANCEL);
            });
        open(m_frame);
        wxTheApp->ProcessIdle(); // dialogs closed with Destroy are deleted here
        return shownAt;
    }
};

struct Case
{
    const char* name;
    std::function<void(wxWindow*)> open;
};

const Case kCases[] = {
    {"currency editor",
     [](wxWindow* parent)
     {
         auto* dialog = new TMoneyDialog(parent);
         TMoney* record = nullptr;
         dialog->Edit(&record);
         dialog->Destroy();
     }},
    {"avatar chooser",
     [](wxWindow* parent)
     {
         auto* dialog = new CAvatarDialog(parent);
         dialog->GetBitmap();
         dialog->Destroy();
     }},
    {"operation editor",
     [](wxWindow* parent)
     {
         auto* dialog = new COperDialog(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
         dialog->New(wxDateTime::Today(), OPER_EXPENSE, 0, 0);
         dialog->Destroy();
     }},
    {"account editor",
     [](wxWindow* parent)
     {
         auto* dialog = new CAccountDialog(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
         TAccount* record = nullptr;
         dialog->Edit(&record, nullptr, false);
         dialog->Destroy();
     }},
    {"article editor",
     [](wxWindow* parent)
     {
         auto* dialog = new CBillDialog(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize);
         TBill* record = nullptr;
         dialog->Edit(&record, nullptr, false);
         dialog->Destroy();
     }},
    {"budget cell editor",
     [](wxWindow* parent)
     {
         TBill bill;
         bill.TYPE = BILL_INCOME | BILL_EXPENSE;
         wxString income, expense;
         auto* dialog = new CBudgetDialog(parent);
         dialog->Edit(&bill, "2026", income, expense);
         dialog->Destroy();
     }},
    {"update check",
     [](wxWindow* parent)
     {
         auto* dialog = new TUpdateDialog(parent);
         dialog->Execute(false);
         dialog->Destroy();
     }},
};
} // namespace

TEST_F(DialogPlaceTest, EachDialogOpensWhereTheLastOneClosed)
{
    ShowFrame();
    for (const Case& c : kCases)
    {
        RunOnce(c.open, wxPoint(137, 91));
        EXPECT_EQ(RunOnce(c.open, wxPoint(211, 173)), wxPoint(137, 91)) << c.name;
        EXPECT_EQ(RunOnce(c.open, wxPoint(137, 91)), wxPoint(211, 173)) << c.name;
    }
}
