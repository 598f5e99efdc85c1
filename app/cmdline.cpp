/*
 * Turns the argument list into one start command, or into the usage text, with the toolkit's
 * parser. Both functions go through StartParser, which rebuilds a C-style argument vector and
 * applies the same switch table, so the parsing and the help text cannot drift apart.
 */
#include "app/cmdline.h"

#include <wx/buffer.h>
#include <wx/cmdline.h>
#include <wx/log.h>

#include <vector>

namespace
{
// The wxCMD_LINE_NONE row ends the table; SetDesc is given no count.
const wxCmdLineEntryDesc kSwitches[] = {
    {wxCMD_LINE_SWITCH, "?", "help", "displays help on the command line parameters", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, "r", "restore", "restore database from backup archive", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
};

// A parser over a copy of `args`; the copy lives as long as the parser needs it.
class StartParser
{
public:
    explicit StartParser(const wxArrayString& args)
    {
        for (const wxString& arg : args)
            m_copies.emplace_back(arg.wc_str());
        for (wxWCharBuffer& copy : m_copies)
            m_pointers.push_back(copy.data());
        // The closing null is not counted: a program name and one switch make three pointers but a
        // count of 2.
        m_pointers.push_back(nullptr);
        m_parser.SetDesc(kSwitches);
        m_parser.SetCmdLine(static_cast<int>(args.size()), m_pointers.data());
    }

    wxCmdLineParser& Parser() { return m_parser; }

private:
    std::vector<wxWCharBuffer> m_copies;
    std::vector<wchar_t*> m_pointers;
    wxCmdLineParser m_parser;
};
} // namespace

StartCommand ParseStartCommandLine(const wxArrayString& args)
{
    StartParser start(args);
    wxCmdLineParser& parser = start.Parser();
    // With false the parser does not print the usage text itself, so the call below prints it just
    // once.
    if (parser.Parse(false) != 0)
    {
        parser.Usage();
        return START_ERROR;
    }
    if (parser.Found("?"))
    {
        parser.Usage();
        return START_USAGE;
    }
    return parser.Found("r") ? START_RESTORE : START_RUN;
}

wxString GetStartUsageText(const wxString& program)
{
    wxArrayString args;
    args.Add(program);
    StartParser start(args);
    return start.Parser().GetUsageString();
}
