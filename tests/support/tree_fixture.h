// Fixture of the account and article tree tests (tree popup, tree models, tree pages and their
// editors): the journal fixture's fresh database and frame, with the default content of a new
// database and the program's bitmaps copied into the private resources folder.
#pragma once

#include "tests/support/click_button.h"
#include "tests/support/jurnal_fixture.h"

#include <functional>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

class TreeDbTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(CopyProgramBitmaps());
        ASSERT_TRUE(CreateDefaultData());
    }

    // A default account or article by its NAME; the test fails when there is none.
    static TAccount* AccountNamed(const wxString& name)
    {
        for (int i = 0; i < GetAccountCount(); ++i)
        {
            if (GetAccount(i)->NAME == name)
                return GetAccount(i);
        }
        ADD_FAILURE() << "no account " << name.utf8_str().data();
        return nullptr;
    }
    static TBill* BillNamed(const wxString& name)
    {
        for (int i = 0; i < GetBillCount(); ++i)
        {
            if (GetBill(i)->NAME == name)
                return GetBill(i);
        }
        ADD_FAILURE() << "no article " << name.utf8_str().data();
        return nullptr;
    }
};

// Runs `drive` on the first shown modal dialog of type T once its modal loop runs (the call is
// queued on the application and re-queued until such a dialog exists). `drive` must end the dialog.
template <class T> void WhenModal(std::function<void(T*)> drive)
{
    wxTheApp->CallAfter(
        [drive]
        {
            for (wxWindow* window : wxTopLevelWindows)
            {
                auto* dialog = dynamic_cast<T*>(window);
                if (dialog && dialog->IsModal())
                {
                    drive(dialog);
                    return;
                }
            }
            WhenModal<T>(drive);
        });
}
