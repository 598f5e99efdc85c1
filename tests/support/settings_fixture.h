// Fixture of the settings dialog and update dialog tests: the tree fixture's default database with
// user 1 logged on, a language switch the test controls in place of the application's, and helpers
// that drive pages by their controls' names.
#pragma once

#include "core/languages.h"
#include "dialogs/jurnalsettings.h"
#include "library/md5.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/modal_script.h"

#include <wx/ffile.h>
#include <wx/intl.h>

#include <deque>
#include <set>
#include <vector>

// The colour dialog of the journal colours page in the tests: the colours it "chooses", in order (an
// invalid colour stands for Cancel), and the colours it was preset with.
struct FakeColourDialog
{
    static std::deque<wxColour>& Answers()
    {
        static std::deque<wxColour> answers;
        return answers;
    }
    static std::vector<wxColour>& Presets()
    {
        static std::vector<wxColour> presets;
        return presets;
    }
    static bool Choose(wxWindow*, wxColour* colour)
    {
        Presets().push_back(*colour);
        if (Answers().empty())
        {
            ADD_FAILURE() << "unexpected colour dialog";
            return false;
        }
        const wxColour chosen = Answers().front();
        Answers().pop_front();
        if (!chosen.IsOk())
            return false;
        *colour = chosen;
        return true;
    }
    static void Install()
    {
        Answers().clear();
        Presets().clear();
        CJurnalSettings::SetColourChooserForTesting(Choose);
    }
};

// The language switch of the tests: the "locale" in force, the languages asked for, and the ones that fail.
struct FakeLanguages
{
    static wxString& Locale()
    {
        static wxString locale;
        return locale;
    }
    static std::vector<int>& Applied()
    {
        static std::vector<int> applied;
        return applied;
    }
    static std::set<int>& Failing()
    {
        static std::set<int> failing;
        return failing;
    }
    static bool Set(int language)
    {
        Applied().push_back(language);
        if (Failing().count(language))
            return false;
        const wxLanguageInfo* info =
            language == wxLANGUAGE_DEFAULT ? nullptr : wxLocale::GetLanguageInfo(language);
        Locale() = info ? info->CanonicalName : wxString("C");
        return true;
    }
    static void Install(const wxString& locale)
    {
        Locale() = locale;
        Applied().clear();
        Failing().clear();
        static const TLanguageProvider provider = {[] { return Locale(); }, Set};
        SetLanguageProvider(&provider);
    }
};

class SettingsTest : public TreeDbTest
{
protected:
    void SetUp() override
    {
        TreeDbTest::SetUp();
        SetCurrentUserId(1);
        FakeLanguages::Install("ru_RU");
        FakeColourDialog::Install();
    }
    void TearDown() override
    {
        EXPECT_TRUE(FakeColourDialog::Answers().empty());
        CJurnalSettings::SetColourChooserForTesting(nullptr);
        SetLanguageProvider(nullptr);
        SetCurrentUserId(0);
        TreeDbTest::TearDown();
    }

    // The configuration file's text; empty when there is none.
    static wxString ConfigText()
    {
        wxString text;
        if (!wxFileExists(GetConfigFile()))
            return text;
        wxFFile file(GetConfigFile(), "rb");
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

    static void SetPassword(const wxString& password)
    {
        GetCurrentUser()->PASSWD = GetMD5Hash(password);
        ASSERT_TRUE(UpdateUser(GetCurrentUser()));
    }
};

// Clicks `window` (a button) as a user would.
inline void Click(wxWindow* window)
{
    ASSERT_NE(window, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, window->GetId());
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}
