// What a screen reader reads: with the accessibility bridge on (scripts/with-a11y.sh), every page and
// every dialog of the program is read through AT-SPI by scripts/a11y-names.py, which checks that each
// focusable control has a name and that a control with a caption on the screen is named by it.
#include "tests/app/app_fixture.h"

#include "pages/page.h"
#include "tests/app/window_tour.h"

#include <wx/bookctrl.h>
#include <wx/notebook.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool BridgeOn()
{
    const char* off = std::getenv("NO_AT_BRIDGE");
    return (!off || !*off) && std::getenv("DBUS_SESSION_BUS_ADDRESS");
}

// The walker's verdict on the window titled `title`: its wrong lines and counts.
struct Reading
{
    int total = 0, unnamed = 0, misnamed = 0;
    wxString wrong;
};

// Runs the walker while the event loop runs: the bridge answers it from the loop.
Reading Read(const wxString& window, const wxString& title)
{
    tour::Settle(200);
    wxArrayString output, errors;
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["A11Y_TITLE"] = title; // any quotes in it stay the walker's business
    const wxString command = wxString("/usr/bin/python3 ") + BELLWIG_SOURCE_DIR "/scripts/a11y-names.py " +
                             wxString::Format("%ld", wxGetProcessId());
    wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
    Reading reading;
    for (const wxString& line : output)
    {
        if (line.StartsWith("total "))
            std::sscanf(line.utf8_str(), "total %d unnamed %d misnamed %d", &reading.total, &reading.unnamed,
                        &reading.misnamed);
        else if (!line.StartsWith("ok\t"))
            reading.wrong += "  " + window + ": " + line + "\n";
    }
    for (const wxString& line : errors)
        reading.wrong += "  " + window + ": " + line + "\n";
    if (reading.total == 0)
        reading.wrong += "  " + window + ": no control read in '" + title + "'\n";
    return reading;
}

class ScreenReader : public AppTest, public testing::WithParamInterface<const char*>
{
protected:
    void Add(const wxString& window, const wxString& title)
    {
        const Reading reading = Read(window, title);
        m_total += reading.total;
        m_unnamed += reading.unnamed;
        m_misnamed += reading.misnamed;
        m_wrong += reading.wrong;
        std::printf("%s: %d controls, %d unnamed, %d misnamed\n", window.utf8_str().data(), reading.total,
                    reading.unnamed, reading.misnamed);
    }

    // A dialog, each page of its book control apart.
    void AddDialog(wxDialog* dialog, const wxString& name)
    {
        wxBookCtrlBase* book = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if ((book = dynamic_cast<wxBookCtrlBase*>(child)) != nullptr)
                break;
        if (!book)
            return Add(name, dialog->GetTitle());
        for (size_t i = 0; i < book->GetPageCount(); ++i)
        {
            book->SetSelection(i);
            Add(name + wxString::Format("-%zu", i + 1), dialog->GetTitle());
        }
    }

    int m_total = 0, m_unnamed = 0, m_misnamed = 0;
    wxString m_wrong;
};
} // namespace

TEST_P(ScreenReader, NamesEveryFocusableControlOfEveryPageAndDialogByItsCaption)
{
    if (!BridgeOn())
        GTEST_SKIP() << "needs the accessibility bridge of scripts/with-a11y.sh";
    WriteQuietConfig(GetParam());
    tour::DialogVisitHook hook([this](wxDialog* dialog, const wxString& name) { AddDialog(dialog, name); });
    ASSERT_TRUE(Start());
    tour::AddHousehold(Now());
    for (int i = 0; i < appFrame::PAGE_COUNT; ++i)
        Frame()->GetPage(i)->RefreshData();
    Frame()->Show();
    wxNotebook* book = Frame()->GetNotebook();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
    {
        book->SetSelection(i);
        Add(wxString::Format("page-%zu", i + 1), Frame()->GetTitle());
    }
    book->SetSelection(0);
    tour::OpenDialogs(Frame(), hook, Now(), false);
    std::printf("all: %d controls, %d unnamed, %d misnamed\n", m_total, m_unnamed, m_misnamed);
    EXPECT_GT(m_total, 0);
    EXPECT_EQ(m_unnamed + m_misnamed, 0) << m_wrong.utf8_str().data();
}

INSTANTIATE_TEST_SUITE_P(TwoLanguages, ScreenReader, testing::Values("ru_RU", "en_GB"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });
