// The program's command line: two switches, no options, no parameters.
//
//   "?" / "help"     print the usage text and end
//   "r" / "restore"  restore the database from a backup archive before it is opened
//
// Neither switch carries the toolkit's help flag: "?" is tested here, not by the parser.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

enum StartCommand
{
    START_RUN,     // no switch: the normal start
    START_RESTORE, // "r": ask for an archive and restore it first
    START_USAGE,   // "?": the usage text was printed; the program ends
    START_ERROR    // an unknown switch or a parameter: message and usage printed; the program ends
};

// Parses `args` (args[0] is the program, as in argv). The usage text and the parser's error message
// go to the toolkit's message output (wxMessageOutput::Get()); "?" wins over "r".
StartCommand ParseStartCommandLine(const wxArrayString& args);

// The usage text of the switch table for the program name `program`.
wxString GetStartUsageText(const wxString& program);
