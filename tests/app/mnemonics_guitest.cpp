// Mnemonics in each of the five languages: every menu title and item, and every caption of a field,
// check box, radio button and button of every dialog carries one, unique within its menu and within
// what a dialog shows at once (the dialog with one page of its book or one of its panels).
#include "tests/app/app_fixture.h"

#include "tests/support/keyboard.h"
#include "tests/support/mapped_key.h"
#include "tests/support/print_preview.h"
#include "tests/support/window_manager.h"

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
#include "tools/creditcalc.h"
#include "tools/depositcalc.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// GTK's mnemonic matching: the key of a character, compared in lower case.
extern "C" unsigned int gdk_unicode_to_keyval(unsigned int wc);
extern "C" unsigned int gdk_keyval_to_lower(unsigned int keyval);
extern "C" const char* gdk_keyval_name(unsigned int keyval);

namespace
{
// The key of a label's mnemonic ("&" before it, "&&" a plain "&"); 0 for none.
unsigned int MnemonicKey(const wxString& label)
{
    for (size_t i = 0; i + 1 < label.length(); ++i)
    {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&')
        {
            ++i;
            continue;
        }
        return gdk_keyval_to_lower(gdk_unicode_to_keyval(static_cast<unsigned int>(label[i + 1].GetValue())));
    }
    return 0;
}

bool HasLetter(const wxString& text)
{
    for (wxUniChar c : text)
        if (wxIsalpha(c))
            return true;
    return false;
}

// Labels shown together, each of which must have a mnemonic of its own.
struct Group
{
    wxString name;
    std::vector<wxString> labels;
};

void ExpectMnemonics(const Group& group)
{
    std::map<unsigned int, wxString> taken;
    for (const wxString& label : group.labels)
    {
        const unsigned int key = MnemonicKey(label);
        if (key == 0)
        {
            ADD_FAILURE() << group.name << ": \"" << label << "\" has no mnemonic";
            continue;
        }
        const auto found = taken.emplace(key, label);
        EXPECT_TRUE(found.second) << group.name << ": \"" << label << "\" and \"" << found.first->second
                                  << "\" share a mnemonic";
    }
}

// The items of a menu and of its submenus; the archives of the restore menu, named by their files, are
// left out.
void AddMenuGroups(appFrame* frame, wxMenu* menu, const wxString& name, std::vector<Group>& groups)
{
    Group group{name, {}};
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator() || frame->GetArchiveItems().count(item->GetId()))
            continue;
        group.labels.push_back(item->GetItemLabel().BeforeFirst('\t'));
        if (item->IsSubMenu())
            AddMenuGroups(frame, item->GetSubMenu(), name + " > " + item->GetItemLabelText(), groups);
    }
    groups.push_back(group);
}

std::vector<Group> MenuGroups(appFrame* frame)
{
    wxMenuBar* bar = frame->GetMenuBar();
    std::vector<Group> groups(1, Group{"menu bar", {}});
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        groups[0].labels.push_back(bar->GetMenuLabel(i));
        AddMenuGroups(frame, bar->GetMenu(i), bar->GetMenuLabelText(i), groups);
    }
    return groups;
}

// A field a caption stands for.
bool IsField(wxWindow* window)
{
    return dynamic_cast<wxTextCtrl*>(window) || dynamic_cast<wxChoice*>(window) ||
           dynamic_cast<wxComboCtrl*>(window) || dynamic_cast<wxSpinCtrl*>(window) ||
           dynamic_cast<wxDatePickerCtrl*>(window) || dynamic_cast<wxColourPickerCtrl*>(window) ||
           dynamic_cast<wxListBox*>(window);
}

// A window shown by itself in place of its siblings: a page of a book, a panel of the dialog.
bool IsPart(wxWindow* window, wxWindow* dialog)
{
    return dynamic_cast<wxPanel*>(window) &&
           (window->GetParent() == dialog || dynamic_cast<wxBookCtrlBase*>(window->GetParent()));
}

// The items of a sizer; in a grid whose first row heads the fields of its second, column by column, so
// that each heading comes before its field.
std::vector<wxSizerItem*> HeadingsBeside(wxSizer* sizer)
{
    const wxSizerItemList& list = sizer->GetChildren();
    std::vector<wxSizerItem*> items(list.begin(), list.end());
    auto* grid = dynamic_cast<wxGridSizer*>(sizer);
    const size_t cols = grid ? static_cast<size_t>(grid->GetEffectiveColsCount()) : 0;
    if (cols < 2 || items.size() != 2 * cols)
        return items;
    for (size_t col = 0; col < cols; ++col)
    {
        if (!dynamic_cast<wxStaticText*>(items[col]->GetWindow()) || !IsField(items[cols + col]->GetWindow()))
            return items;
    }
    std::vector<wxSizerItem*> byColumn;
    for (size_t col = 0; col < cols; ++col)
    {
        byColumn.push_back(items[col]);
        byColumn.push_back(items[cols + col]);
    }
    return byColumn;
}

void FlattenInside(wxWindow* window, wxWindow* dialog, std::vector<wxWindow*>& out);

// The windows of `sizer` in the order they are shown, into the windows' own sizers; the parts of the
// dialog and the books are left out.
void Flatten(wxSizer* sizer, wxWindow* dialog, std::vector<wxWindow*>& out)
{
    for (wxSizerItem* item : HeadingsBeside(sizer))
    {
        if (item->IsSizer())
            Flatten(item->GetSizer(), dialog, out);
        wxWindow* window = item->GetWindow();
        if (!window || IsPart(window, dialog) || dynamic_cast<wxBookCtrlBase*>(window))
            continue;
        out.push_back(window);
        FlattenInside(window, dialog, out);
    }
}

// A container's windows: those of its sizer, or else its children (a splitter's panes).
void FlattenInside(wxWindow* window, wxWindow* dialog, std::vector<wxWindow*>& out)
{
    if (dynamic_cast<wxControl*>(window))
        return;
    if (window->GetSizer())
    {
        Flatten(window->GetSizer(), dialog, out);
        return;
    }
    for (wxWindow* child : window->GetChildren())
    {
        if (child->IsTopLevel())
            continue;
        out.push_back(child);
        FlattenInside(child, dialog, out);
    }
}

// Buttons, check boxes and radio buttons with a text, and the captions just before a field. A text
// that shows a value has a name of its own, not the toolkit's; the schedule page's month, a button
// that only shows the month between its arrows, has no command.
std::vector<wxString> Labels(const std::vector<wxWindow*>& windows)
{
    std::vector<wxString> labels;
    for (size_t i = 0; i < windows.size(); ++i)
    {
        wxWindow* window = windows[i];
        const wxString label = window->GetLabel();
        if (!HasLetter(label) || window->GetName() == "month")
            continue;
        if (dynamic_cast<wxStaticText*>(window))
        {
            if (window->GetName() == wxStaticTextNameStr && i + 1 < windows.size() && IsField(windows[i + 1]))
                labels.push_back(label);
        }
        else if (dynamic_cast<wxButton*>(window) || dynamic_cast<wxCheckBox*>(window) ||
                 dynamic_cast<wxRadioButton*>(window))
        {
            labels.push_back(label);
        }
    }
    return labels;
}

void CollectParts(wxWindow* window, wxWindow* dialog, std::vector<wxWindow*>& parts)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (IsPart(child, dialog))
            parts.push_back(child);
        else if (!child->IsTopLevel())
            CollectParts(child, dialog, parts);
    }
}

std::vector<Group> DialogGroups(wxDialog* dialog, const wxString& name)
{
    std::vector<wxWindow*> common;
    Flatten(dialog->GetSizer(), dialog, common);
    std::vector<wxWindow*> parts;
    CollectParts(dialog, dialog, parts);
    std::vector<Group> groups;
    if (parts.empty())
        groups.push_back(Group{name, Labels(common)});
    for (wxWindow* part : parts)
    {
        std::vector<wxWindow*> windows = common;
        if (part->GetSizer())
            Flatten(part->GetSizer(), dialog, windows);
        groups.push_back(Group{name + " / part " + std::to_string(groups.size() + 1), Labels(windows)});
    }
    return groups;
}

// The operation editor with the kind chosen as a user chooses it: a credit kind shows its schedule box.
wxDialog* OperationOfKind(wxWindow* parent, const wchar_t* kind)
{
    auto* dialog = new COperDialog(parent);
    auto* choice = static_cast<wxChoice*>(dialog->FindWindow("kind"));
    choice->SetSelection(choice->FindString(wxGetTranslation(kind)));
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    choice->GetEventHandler()->ProcessEvent(event);
    return dialog;
}

class Mnemonics : public AppTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteQuietConfig(GetParam());
        ASSERT_TRUE(Start());
        ASSERT_EQ(wxGetApp().GetLocaleName(), GetParam());
    }
};

TEST_P(Mnemonics, EveryMenuTitleAndItemHasOneOfItsOwn)
{
    const std::vector<Group> groups = MenuGroups(Frame());
    EXPECT_EQ(groups.size(), 7u); // the bar, three menus, the tools, the database and the restore menu
    for (const Group& group : groups)
        ExpectMnemonics(group);
}

TEST_P(Mnemonics, EveryDialogCaptionAndButtonHasOneOfItsOwn)
{
    struct Case
    {
        const char* what;
        std::function<wxDialog*(wxWindow*)> make;
    };
    const Case cases[] = {
        {"operation", [](wxWindow* parent) { return new COperDialog(parent); }},
        {"lending", [](wxWindow* parent) { return OperationOfKind(parent, L"Выдача кредита"); }},
        {"borrowing", [](wxWindow* parent) { return OperationOfKind(parent, L"Получение кредита"); }},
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
        {"deposit", [](wxWindow* parent) { return new CDepositCalc(parent, wxID_ANY); }},
        {"credit", [](wxWindow* parent) { return new CCreditCalc(parent, wxID_ANY); }},
    };
    for (const Case& c : cases)
    {
        wxDialog* dialog = c.make(Frame());
        const std::vector<Group> groups = DialogGroups(dialog, c.what);
        size_t labels = 0;
        for (const Group& group : groups)
        {
            labels += group.labels.size();
            ExpectMnemonics(group);
        }
        EXPECT_GT(labels, 0u) << c.what;
        dialog->Destroy();
    }
}

// The keys as a user presses them: the Cyrillic letters too, which the toolkit's simulator cannot type.
void PressKeys(const wxString& keys)
{
    ASSERT_EQ(wxExecute("xdotool key --clearmodifiers " + keys, wxEXEC_SYNC | wxEXEC_NOEVENTS), 0) << keys;
    Settle();
}

wxString KeyName(unsigned int keyval)
{
    return wxString::FromUTF8(gdk_keyval_name(keyval));
}

class MnemonicKeys : public Mnemonics
{
protected:
    void SetUp() override
    {
        if (!UnderWindowManager())
            GTEST_SKIP()
                << "keys need a display of their own, under the window manager of scripts/with-wm.sh";
        Mnemonics::SetUp();
        ASSERT_TRUE(WaitForKeyboard(Frame()));
    }
};

TEST_P(MnemonicKeys, AltAndAMenusMnemonicOpensThatMenuUnderWindowManager)
{
    wxMenuBar* bar = Frame()->GetMenuBar();
    wxMenu* opened = nullptr;
    bool closed = false;
    Frame()->Bind(wxEVT_MENU_OPEN,
                  [&opened](wxMenuEvent& event)
                  {
                      opened = opened ? opened : event.GetMenu();
                      event.Skip();
                  });
    Frame()->Bind(wxEVT_MENU_CLOSE,
                  [&closed](wxMenuEvent& event)
                  {
                      closed = true;
                      event.Skip();
                  });
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        const wxString title = bar->GetMenuLabel(i);
        SCOPED_TRACE(title.utf8_string());
        opened = nullptr;
        closed = false;
        const unsigned int key = MnemonicKey(title);
        ASSERT_NE(key, 0u) << "no mnemonic";
        // A letter outside the keyboard's Latin layout is put on a key of its own first.
        std::unique_ptr<MappedKey> mapped;
        if (key > 0xff)
        {
            mapped = std::make_unique<MappedKey>(key);
            ASSERT_TRUE(mapped->IsMapped());
            Settle(1200);
        }
        ASSERT_TRUE(WaitForKeyboard(Frame())); // another window on the display may have taken it
        PressKeys("alt+" + KeyName(key));
        EXPECT_TRUE(WaitUntil([&opened] { return opened != nullptr; }));
        EXPECT_EQ(opened, bar->GetMenu(i));
        PressKeys("Escape");
        EXPECT_TRUE(WaitUntil([&closed] { return closed; }));
    }
}

TEST_P(MnemonicKeys, CtrlPPrintsTheVisiblePageUnderWindowManager)
{
    PressKeys("ctrl+p");
    wxPreviewFrame* preview = nullptr;
    ASSERT_TRUE(WaitUntil([&preview] { return (preview = WaitForPreviewFrame()) != nullptr; }));
    preview->Close(true);
    wxYield();
}

TEST_P(MnemonicKeys, CtrlCommaOpensTheSettingsUnderWindowManager)
{
    ModalScript script;
    script.Then(wxID_CANCEL);
    PressKeys("ctrl+comma");
    ASSERT_TRUE(WaitUntil([&script] { return !script.GetShown().empty(); }));
    EXPECT_EQ(script.GetShown()[0].kind, typeid(CSettingsDialog).name());
}

INSTANTIATE_TEST_SUITE_P(TwoAlphabets, MnemonicKeys, testing::Values("ru_RU", "en_GB"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(FiveLanguages, Mnemonics,
                         testing::Values("ru_RU", "de_DE", "fr_FR", "en_GB", "es_ES"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });
} // namespace
