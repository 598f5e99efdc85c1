// The OK and Cancel buttons of every dialog as GTK draws them: the program's own texts through its
// catalogs with their mnemonics, never GTK's stock labels, and OK the default button that Return presses.
#include "dialogs/aboutdialog.h"
#include "dialogs/accountdialog.h"
#include "dialogs/billdialog.h"
#include "dialogs/budgetdialog.h"
#include "dialogs/doeventdialog.h"
#include "dialogs/eventdialog.h"
#include "dialogs/logondialog.h"
#include "dialogs/moneydialog.h"
#include "dialogs/operdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/updatedialog.h"
#include "dialogs/userdialog.h"
#include "tests/support/jurnal_fixture.h"

#include <wx/button.h>

#include <functional>

// GTK's own view of a button (the library is loaded with the toolkit).
extern "C" const char* gtk_button_get_label(void* button);
// Declared by hand with void* for the button, so no GTK header is needed here. GTK hands its
// booleans back as int, and the checks below read them as zero or non-zero.
extern "C" int gtk_button_get_use_stock(void* button);
extern "C" int gtk_button_get_use_underline(void* button);

namespace
{
class DialogButtonsTest : public JurnalDbTest
{
};

// The dialogs are built but not run. Each is asked for both ids, and each button found is compared
// with the catalog's text.
TEST_F(DialogButtonsTest, OkAndCancelShowTheProgramsTexts)
{
    struct Case
    {
        const char* what;
        std::function<wxDialog*(wxWindow*)> make;
    };
    const Case cases[] = {
        {"operation", [](wxWindow* parent) { return new COperDialog(parent); }},
        {"event", [](wxWindow* parent) { return new CEventDialog(parent); }},
        {"account", [](wxWindow* parent) { return new CAccountDialog(parent); }},
        {"article", [](wxWindow* parent) { return new CBillDialog(parent); }},
        {"currency", [](wxWindow* parent) { return new TMoneyDialog(parent); }},
        {"budget", [](wxWindow* parent) { return new CBudgetDialog(parent); }},
        {"settings", [](wxWindow* parent) { return new CSettingsDialog(parent); }},
        {"due payments", [](wxWindow* parent) { return new CDoEventDialog(parent); }},
        {"user", [](wxWindow* parent) { return new CUserDialog(parent); }},
        {"logon", [](wxWindow* parent) { return new CDialogLogon(parent, wxID_ANY); }},
        {"update", [](wxWindow* parent) { return new TUpdateDialog(parent); }},
        {"about", [](wxWindow* parent) { return new CAboutDialog(parent, wxID_ANY); }},
    };
    // These texts are lookup keys: what a button must show is their translation, fetched below.
    const struct
    {
        wxWindowID id;
        const wchar_t* text;
    } buttons[] = {{wxID_OK, L"ОК"}, {wxID_CANCEL, L"Отмена"}};
    for (const Case& c : cases)
    {
        wxDialog* dialog = c.make(m_frame);
        int found = 0;
        for (const auto& button : buttons)
        {
            // The cast gives null both when the dialog has no such id and when the id belongs to
            // something other than a wxButton.
            auto* control = dynamic_cast<wxButton*>(dialog->FindWindow(button.id));
            if (!control)
                continue;
            // A dialog may carry just one of the two buttons, so a missing one is skipped and the
            // total is checked after the loop.
            ++found;
            EXPECT_FALSE(gtk_button_get_use_stock(control->GetHandle())) << c.what << " " << button.id;
            // The catalog's mnemonic, "&", is GTK's "_", underlined.
            wxString text = wxGetTranslation(button.text);
            // For example "&Save" from a catalog would have to reach GTK as "_Save".
            text.Replace("&", "_");
            EXPECT_EQ(wxString::FromUTF8(gtk_button_get_label(control->GetHandle())), text)
                << c.what << " " << button.id;
            EXPECT_TRUE(gtk_button_get_use_underline(control->GetHandle())) << c.what << " " << button.id;
            if (button.id == wxID_OK)
            {
                // Compared by pointer: the default item must be this very button.
                EXPECT_EQ(dialog->GetDefaultItem(), control) << c.what;
            }
        }
        // Without this a dialog with neither button would pass with nothing checked.
        EXPECT_GT(found, 0) << c.what;
        // Destroy leaves the deletion of a top-level window to idle time, so pending events can't
        // reach a deleted dialog.
        dialog->Destroy();
    }
}
} // namespace
