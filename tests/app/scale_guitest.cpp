// The main window at a display scale of 2, measured as the X server has it (device pixels): CTest runs
// these cases as app.scale_2 with GDK_SCALE=2 on a 2560x1600 screen under openbox, a panel at the
// screen's bottom as a desktop has one. Elsewhere they are skipped.
#include "tests/app/app_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/window_manager.h"
#include "tests/support/x11_screen.h"

#include <wx/utils.h>

#include <string>

namespace
{
const int kScale = 2;
// The height of the screen's panel, in device pixels: an even one, so that only the window's own
// rounding can put it over the panel.
const int kPanelHeight = 80;
const char* const kSavedRect = "Left=100\nTop=100\nWidth=1260\nHeight=980\n";

wxString Describe(const wxRect& rect)
{
    return wxString::Format("%d,%d %dx%d", rect.x, rect.y, rect.width, rect.height);
}

int SavedInt(const std::string& config, const char* key)
{
    const std::string line = std::string("\n") + key + "=";
    const size_t at = config.find(line);
    return at == std::string::npos ? -1 : std::atoi(config.c_str() + at + line.size());
}

class ScaleTwo : public AppTest
{
protected:
    // Skips the case unless the display is the one of the CTest entries.
    bool OnScaledDesktop() const
    {
        wxString scale;
        return UnderWindowManager() && wxGetEnv("GDK_SCALE", &scale) &&
               scale == wxString::Format("%d", kScale);
    }

    // The program started with a configuration of its own, as a new process, its window on the screen.
    void StartShown()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitUntil([this] { return Frame()->IsShownOnScreen(); }));
        Settle(800); // the window manager's placing, the toolkit's layout and painting
        ASSERT_EQ(Frame()->GetContentScaleFactor(), kScale);
    }
};
} // namespace

// A saved size taller than the screen: the window's frame, title bar and borders included, lies inside
// the work area in device pixels, the size stored at the end is in the toolkit's pixels, and the next
// start opens the window inside the work area again.
TEST_F(ScaleTwo, TheSavedSizeIsFittedToTheWorkAreaUnderWindowManager)
{
    if (!OnScaledDesktop())
        GTEST_SKIP() << "needs the scaled desktop of app.scale_2";
    x11::BottomPanel panel(kPanelHeight);
    ASSERT_TRUE(panel.WaitForWorkArea());
    const wxRect area = x11::WorkArea();
    WriteConfig((std::string("[Application]\nLanguage=ru_RU\nLastUpdate=2024-03-09\n") + kSavedRect).c_str());
    StartShown();
    const wxRect frame = x11::FrameRect(Frame());
    EXPECT_TRUE(area.Contains(frame)) << "frame " << Describe(frame) << " work area " << Describe(area);

    Stop();
    const std::string config = Config();
    EXPECT_EQ(SavedInt(config, "Width"), 1260) << config;
    EXPECT_LE(SavedInt(config, "Height") * kScale, area.height) << config;

    COptions::ResetToDefaults();
    COptions::Create();
    StartShown();
    const wxRect again = x11::FrameRect(Frame());
    EXPECT_TRUE(area.Contains(again)) << "frame " << Describe(again) << " work area " << Describe(area);
}
