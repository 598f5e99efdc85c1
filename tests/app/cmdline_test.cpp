// The command line: two switches, everything else is an error; usage and errors go to the toolkit's
// message output.
#include "app/cmdline.h"

#include "tests/support/captured_output.h"

#include <gtest/gtest.h>

namespace
{
// Passes argument arrays to ParseStartCommandLine and checks the returned command together with
// the text sent to the message output. Args puts the program name first, as in argv, so the
// switches start at index 1.
wxArrayString Args(std::initializer_list<const char*> items)
{
    wxArrayString args;
    args.Add("bellwig");
    for (const char* item : items)
        args.Add(item);
    return args;
}
} // namespace

TEST(CommandLine, SwitchesGiveTheirCommand)
{
    struct Case
    {
        std::initializer_list<const char*> args;
        StartCommand command;
        bool usage;
    };
    // Help wins over a valid -r, while a free-standing argument is an error even beside one.
    const Case cases[] = {
        {{}, START_RUN, false},
        {{"-r"}, START_RESTORE, false},
        {{"--restore"}, START_RESTORE, false},
        {{"-?"}, START_USAGE, true},
        {{"--help"}, START_USAGE, true},
        {{"-r", "-?"}, START_USAGE, true},
        {{"-x"}, START_ERROR, true},
        {{"--verbose"}, START_ERROR, true},
        {{"backup.zip"}, START_ERROR, true},
        {{"-r", "my file.zip"}, START_ERROR, true},
    };
    for (const Case& c : cases)
    {
        const wxArrayString args = Args(c.args);
        SCOPED_TRACE(wxJoin(args, ' ').utf8_str().data());
        // Created anew for each row, so text from an earlier parse cannot satisfy a later check.
        CapturedOutput output;
        EXPECT_EQ(ParseStartCommandLine(args), c.command);
        // The long switch name marks the usage text; a successful parse must not print it, even
        // when --restore was the argument.
        EXPECT_EQ(output.Text().Contains("--restore"), c.usage) << output.Text();
    }
}

TEST(CommandLine, AnErrorNamesTheOffendingArgumentBeforeTheUsage)
{
    CapturedOutput output;
    ASSERT_EQ(ParseStartCommandLine(Args({"--frobnicate"})), START_ERROR);
    const wxString text = output.Text();
    EXPECT_TRUE(text.Contains("frobnicate")) << text;
    // Find gives -1 for missing text, which would pass as the smaller position; the check above
    // rules that out.
    EXPECT_LT(text.Find("frobnicate"), text.Find("--restore"));
}

TEST(CommandLine, UsageListsBothSwitchesWithTheirDescriptions)
{
    const wxString usage = GetStartUsageText("bellwig");
    EXPECT_TRUE(usage.Contains("-?")) << usage;
    EXPECT_TRUE(usage.Contains("--help"));
    EXPECT_TRUE(usage.Contains("displays help on the command line parameters"));
    EXPECT_TRUE(usage.Contains("-r"));
    EXPECT_TRUE(usage.Contains("restore database from backup archive"));
}
