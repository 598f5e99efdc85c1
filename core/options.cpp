#include "core/options.h"

#include "core/folders.h"
#include "core/textfile.h"

#include <wx/config.h>
#include <wx/convauto.h>
#include <wx/datetime.h>
#include <wx/debug.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace
{
struct OptionEntry
{
    wxString key;
    int type;
    wxString text;
    int value;
};

struct OptionDefault
{
    const char* key;
    int type;
    const char* text;
    int value;
};

const OptionDefault kDefaults[OPT_COUNT] = {
    {"", OPT_TYPE_TEXT, "", 0},
    {"/Application/UID", OPT_TYPE_TEXT, "", 0},
    {"/Application/AutoUpdate", OPT_TYPE_INT, "", 1},
    {"/Application/LastUpdate", OPT_TYPE_TEXT, "1970-01-01", 0},
    {"/Application/Language", OPT_TYPE_TEXT, "", 0},
    {"", OPT_TYPE_TEXT, "", 0},
    {"/Application/DatabasePath", OPT_TYPE_TEXT, "", 0},
    {"/Application/BackupPath", OPT_TYPE_TEXT, "", 0},
    {"/Application/BackupCount", OPT_TYPE_INT, "", 7},
    {"/Application/Top", OPT_TYPE_INT, "", 100},
    {"/Application/Left", OPT_TYPE_INT, "", 100},
    {"/Application/Width", OPT_TYPE_INT, "", 600},
    {"/Application/Height", OPT_TYPE_INT, "", 400},
    {"/Page_Jurnal/Column_Num", OPT_TYPE_INT, "", 30},
    {"/Page_Jurnal/Column_Date", OPT_TYPE_INT, "", 100},
    {"/Page_Jurnal/Column_Source", OPT_TYPE_INT, "", 250},
    {"/Page_Jurnal/Column_Value", OPT_TYPE_INT, "", 100},
    {"/Page_Jurnal/Column_Dest", OPT_TYPE_INT, "", 250},
    {"/Page_Jurnal/Column_Remark", OPT_TYPE_INT, "", 150},
    {"/Page_Jurnal/Filter_Period", OPT_TYPE_INT, "", 0},
    {"/Page_Jurnal/Filter_Account", OPT_TYPE_INT, "", 0},
    {"/Page_Jurnal/Filter_Bill", OPT_TYPE_INT, "", 0},
    {"/Page_Jurnal/Status_Width", OPT_TYPE_INT, "", 150},
    {"/Page_Jurnal/Status_Account", OPT_TYPE_INT, "", 1},
    {"/Page_Jurnal/Status_Debetor", OPT_TYPE_INT, "", 1},
    {"/Page_Jurnal/Status_Creditor", OPT_TYPE_INT, "", 1},
    {"/Page_Jurnal/Profit_Font_Color", OPT_TYPE_TEXT, "#FF0000", 0},
    {"/Page_Jurnal/Depense_Font_Color", OPT_TYPE_TEXT, "#000000", 0},
    {"/Page_Jurnal/Exchange_Font_Color", OPT_TYPE_TEXT, "#0000FF", 0},
    {"/Page_Account/Column_Name", OPT_TYPE_INT, "", 180},
    {"/Page_Account/Column_Color", OPT_TYPE_INT, "", 80},
    {"/Page_Account/Column_Money", OPT_TYPE_INT, "", 100},
    {"/Page_Account/Column_Remain", OPT_TYPE_INT, "", 90},
    {"/Page_Account/Column_Owner", OPT_TYPE_INT, "", 100},
    {"/Page_Bill/Column_Name", OPT_TYPE_INT, "", 250},
    {"/Page_Bill/Column_Color", OPT_TYPE_INT, "", 50},
    {"/Page_Bill/Column_Profit", OPT_TYPE_INT, "", 100},
    {"/Page_Bill/Column_Depense", OPT_TYPE_INT, "", 100},
    {"/Page_Bill/Column_Credit", OPT_TYPE_INT, "", 100},
    {"/Page_Bill/Column_Debet", OPT_TYPE_INT, "", 120},
    {"/Page_Money/Column_Name", OPT_TYPE_INT, "", 175},
    {"/Page_Money/Column_Code", OPT_TYPE_INT, "", 100},
    {"/Page_Money/Column_Exch", OPT_TYPE_INT, "", 100},
    {"/Page_Money/Column_Format", OPT_TYPE_INT, "", 100},
    {"/Page_Debt/Column_Client", OPT_TYPE_INT, "", 100},
    {"/Page_Debt/Column_Debet", OPT_TYPE_INT, "", 80},
    {"/Page_Debt/Column_Credit", OPT_TYPE_INT, "", 80},
    {"/Page_Debt/Column_Num", OPT_TYPE_INT, "", 35},
    {"/Page_Debt/Column_Date", OPT_TYPE_INT, "", 80},
    {"/Page_Debt/Column_Oper", OPT_TYPE_INT, "", 120},
    {"/Page_Debt/Column_Value", OPT_TYPE_INT, "", 80},
    {"/Page_Debt/Column_Remark", OPT_TYPE_INT, "", 180},
    {"/Page_Debt/Panel_Width", OPT_TYPE_INT, "", 280},
    {"/Page_Report/Panel_Width", OPT_TYPE_INT, "", 240},
    {"/Page_Analyse/Panel_Width", OPT_TYPE_INT, "", 240},
    {"/Page_Event/Column_Name", OPT_TYPE_INT, "", 150},
    {"/Page_Event/Column_Value", OPT_TYPE_INT, "", 100},
    {"/Page_Event/Column_Date", OPT_TYPE_INT, "", 120},
    {"/Page_Budget/Column_Name", OPT_TYPE_INT, "", 200},
    {"/Page_Budget/Column_Plan", OPT_TYPE_INT, "", 70},
    {"/Page_Budget/Column_Fact", OPT_TYPE_INT, "", 70},
    {"/Page_Budget/Column_Exec", OPT_TYPE_INT, "", 110},
    {"/Application/UpdateServer", OPT_TYPE_TEXT, "", 0},
};

// The two stored sets, as inclusive index ranges.
struct IndexRange
{
    int first;
    int last;
};
using IndexSet = std::vector<IndexRange>;
const IndexSet kAppSet = {{OPT_APPLICATION_UID, OPT_APPLICATION_LANGUAGE},
                          {OPT_APPLICATION_UPDATE_SERVER, OPT_APPLICATION_UPDATE_SERVER}};
const IndexSet kViewSet = {{OPT_APPLICATION_DATABASE_PATH, OPT_PAGE_BUDGET_COLUMN_EXEC}};

// The valid range of each integer entry, by runs of indexes. A value read from the file is clamped to
// it. Pixel sizes stop far beyond any screen; the window's rectangle is fitted to the display by the
// main window itself.
struct IntRange
{
    int first, last, min, max;
};
const int kMaxPixels = 10000;
const IntRange kRanges[] = {
    {OPT_APPLICATION_AUTO_UPDATE, OPT_APPLICATION_AUTO_UPDATE, 0, 1},
    {OPT_APPLICATION_BACKUP_COUNT, OPT_APPLICATION_BACKUP_COUNT, 1, 1000},
    {OPT_APPLICATION_TOP, OPT_APPLICATION_LEFT, -kMaxPixels, kMaxPixels},
    {OPT_APPLICATION_WIDTH, OPT_APPLICATION_HEIGHT, 100, kMaxPixels},
    {OPT_PAGE_JURNAL_COLUMN_NUM, OPT_PAGE_JURNAL_COLUMN_REMARK, 0, kMaxPixels},
    {OPT_PAGE_JURNAL_FILTER_PERIOD, OPT_PAGE_JURNAL_FILTER_PERIOD, 0, 4},
    {OPT_PAGE_JURNAL_FILTER_ACCOUNT, OPT_PAGE_JURNAL_FILTER_BILL, INT_MIN, INT_MAX}, // UIDs, checked on use
    {OPT_PAGE_JURNAL_STATUS_WIDTH, OPT_PAGE_JURNAL_STATUS_WIDTH, 0, kMaxPixels},
    {OPT_PAGE_JURNAL_STATUS_ACCOUNT, OPT_PAGE_JURNAL_STATUS_CREDITOR, 0, 1},
    {OPT_PAGE_ACCOUNT_COLUMN_NAME, OPT_PAGE_BUDGET_COLUMN_EXEC, 0, kMaxPixels},
};

int ClampToRange(int index, long value)
{
    for (const IntRange& range : kRanges)
        if (index >= range.first && index <= range.last)
            return static_cast<int>(std::min<long>(std::max<long>(value, range.min), range.max));
    return static_cast<int>(std::min<long>(std::max<long>(value, INT_MIN), INT_MAX));
}

// A text value read from the file that its entry cannot use keeps the entry's current value: colours
// must be "#" and six hexadecimal digits, the update day a real "%Y-%m-%d" date.
bool IsValidText(int index, const wxString& text)
{
    if (index >= OPT_PAGE_JURNAL_PROFIT_FONT_COLOR && index <= OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR)
    {
        unsigned long rgb = 0;
        return text.length() == 7 && text[0] == '#' && text.Mid(1).ToULong(&rgb, 16) &&
               text.Mid(1).find_first_not_of("0123456789abcdefABCDEF") == wxString::npos;
    }
    if (index == OPT_APPLICATION_LAST_UPDATE)
    {
        wxDateTime day;
        wxString::const_iterator end;
        return day.ParseFormat(text, "%Y-%m-%d", &end) && end == text.end();
    }
    return true;
}

// Files made by the settings are readable by the user only.
const int kPrivateUmask = 0077;

struct OptionTable
{
    OptionEntry entries[OPT_COUNT];

    OptionTable() { Reset(); }

    void Reset()
    {
        for (int i = 0; i < OPT_COUNT; ++i)
            entries[i] = {kDefaults[i].key, kDefaults[i].type, kDefaults[i].text,
                          kDefaults[i].type == OPT_TYPE_INT ? kDefaults[i].value : 0};
    }
};

// Filled before main runs; the instance is the one COptions object.
OptionTable g_Table;
COptions* g_Instance = nullptr;

bool IsIndex(int index)
{
    return index >= 0 && index < OPT_COUNT;
}

bool IsEntry(int index, int type)
{
    return IsIndex(index) && !g_Table.entries[index].key.empty() && g_Table.entries[index].type == type;
}

// The configuration file opened for one load or save, made the toolkit's current configuration
// object while it lives.
class ConfigSession
{
public:
    explicit ConfigSession(const wxString& path)
        : m_config(new wxFileConfig(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_NO_ESCAPE_CHARACTERS,
                                    wxConvAuto()))
    {
        m_config->SetUmask(kPrivateUmask);
        wxConfigBase::Set(m_config.get());
    }
    ~ConfigSession() { wxConfigBase::Set(nullptr); }
    ConfigSession(const ConfigSession&) = delete;
    ConfigSession& operator=(const ConfigSession&) = delete;

    wxFileConfig& Config() { return *m_config; }

private:
    wxLogNull m_quiet; // a malformed file must not open a message box
    std::unique_ptr<wxFileConfig> m_config;
};

void LoadEntry(wxFileConfig& config, int i)
{
    OptionEntry& entry = g_Table.entries[i];
    if (entry.key.empty())
        return;
    wxString text;
    if (!config.Read(entry.key, &text))
        return;
    if (entry.type == OPT_TYPE_TEXT)
    {
        if (IsValidText(i, text))
            entry.text = text;
        return;
    }
    long number = 0;
    if (text.Trim(true).Trim(false).ToLong(&number))
        entry.value = ClampToRange(i, number);
}

bool Exists(const wxString& path)
{
    struct stat st;
    return ::lstat(path.fn_str(), &st) == 0;
}

// A temporary file that a killed save may have left beside the settings file: "<name>.XXXXXX" of the
// safe write, "<name>XXXXXX" of the toolkit's own writer (which removed the file before its rename).
bool IsLeftoverName(const wxString& name, const wxString& base)
{
    if (!name.StartsWith(base))
        return false;
    wxString rest = name.Mid(base.length());
    if (rest.StartsWith("."))
        rest = rest.Mid(1);
    if (rest.length() != 6)
        return false;
    for (const wxUniChar c : rest)
        if (!(c.IsAscii() && isalnum(static_cast<int>(c.GetValue()))))
            return false;
    return true;
}

struct Leftover
{
    wxString path;
    time_t modified;
};

// The leftovers of the settings file `path` that are plain files, newest first.
std::vector<Leftover> FindLeftovers(const wxString& path)
{
    std::vector<Leftover> found;
    const wxFileName file(path);
    wxDir dir(file.GetPath());
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
    {
        const wxString candidate = file.GetPathWithSep() + name;
        struct stat st;
        if (IsLeftoverName(name, file.GetFullName()) && ::lstat(candidate.fn_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            found.push_back({candidate, st.st_mtime});
    }
    std::sort(found.begin(), found.end(),
              [](const Leftover& a, const Leftover& b)
              { return a.modified != b.modified ? a.modified > b.modified : a.path > b.path; });
    return found;
}

// The whole text of a leftover that was written to its end (every line of the file ends with a line
// break); false for one cut short or unreadable.
bool ReadCompleteText(const wxString& path, wxString* text)
{
    wxFFile file(path, "rb");
    return file.IsOpened() && file.ReadAll(text, wxConvUTF8) && !text->empty() && text->Last() == '\n';
}

// The newest complete leftover of the missing settings file `path`; empty when there is none.
wxString FindCompleteLeftover(const wxString& path)
{
    wxString text;
    for (const Leftover& leftover : FindLeftovers(path))
        if (ReadCompleteText(leftover.path, &text))
            return leftover.path;
    return wxString();
}

// What a load reads: the settings file, or while it is missing the leftover that will take its place.
wxString LoadSource(const wxString& path)
{
    if (Exists(path))
        return path;
    const wxString leftover = FindCompleteLeftover(path);
    return leftover.empty() ? path : leftover;
}

void LoadSet(const wxString& path, const IndexSet& set)
{
    ConfigSession session(LoadSource(path));
    for (const IndexRange& range : set)
    {
        for (int i = range.first; i <= range.last; ++i)
            LoadEntry(session.Config(), i);
    }
}

// The file as a load reads it, with the set's keys rewritten, is made as text and put in place by the
// safe write: the toolkit's own writer removes the old file before its rename and is left nothing to
// write.
bool SaveSet(const wxString& path, const IndexSet& set)
{
    const wxString source = LoadSource(path);
    if (Exists(source) && !wxFile::Access(source, wxFile::read))
        return false; // the other set's keys could not be kept
    ConfigSession session(source);
    wxFileConfig& config = session.Config();
    bool ok = true;
    for (const IndexRange& range : set)
    {
        for (int i = range.first; i <= range.last; ++i)
        {
            const OptionEntry& entry = g_Table.entries[i];
            if (entry.key.empty())
                continue;
            if (entry.type == OPT_TYPE_TEXT)
                ok = config.Write(entry.key, entry.text) && ok;
            else
                ok = config.Write(entry.key, static_cast<long>(entry.value)) && ok;
        }
    }
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    ok = config.Save(out, wxConvUTF8) && ok;
    return ok && ReplaceTextFile(path, text, FILE_PRIVATE);
}
} // namespace

COptions::~COptions() = default;

void COptions::Create()
{
    Destroy();
    g_Instance = new COptions;
}

bool COptions::Destroy()
{
    const bool saved = !g_Instance || SaveAppSettings();
    Discard();
    return saved;
}

void COptions::Discard()
{
    COptions* instance = g_Instance;
    g_Instance = nullptr;
    delete instance;
}

COptions* COptions::Get()
{
    return g_Instance;
}

int COptions::GetInt(int index)
{
    wxCHECK_MSG(IsEntry(index, OPT_TYPE_INT), 0, "not an integer setting");
    return g_Table.entries[index].value;
}

wxString COptions::GetString(int index)
{
    wxCHECK_MSG(IsEntry(index, OPT_TYPE_TEXT), wxString(), "not a text setting");
    return g_Table.entries[index].text;
}

bool COptions::SetInt(int index, int value)
{
    wxCHECK_MSG(IsEntry(index, OPT_TYPE_INT), false, "not an integer setting");
    g_Table.entries[index].value = value;
    return true;
}

bool COptions::SetString(int index, const wxString& value)
{
    wxCHECK_MSG(IsEntry(index, OPT_TYPE_TEXT), false, "not a text setting");
    g_Table.entries[index].text = value;
    return true;
}

wxString COptions::GetKey(int index)
{
    return IsIndex(index) ? wxString(kDefaults[index].key) : wxString();
}

int COptions::GetType(int index)
{
    return IsIndex(index) ? kDefaults[index].type : OPT_TYPE_TEXT;
}

wxString COptions::GetDefault(int index)
{
    if (!IsIndex(index))
        return wxString();
    const OptionDefault& entry = kDefaults[index];
    return entry.type == OPT_TYPE_INT ? wxString::Format("%d", entry.value) : wxString(entry.text);
}

void COptions::LoadAppSettings()
{
    LoadSet(GetConfigFile(), kAppSet);
}

void COptions::LoadViewSettings()
{
    LoadSet(GetViewConfigFile(), kViewSet);
}

bool COptions::SaveAppSettings()
{
    return SaveSet(GetConfigFile(), kAppSet);
}

bool COptions::SaveViewSettings()
{
    return SaveSet(GetViewConfigFile(), kViewSet);
}

bool COptions::SaveAll()
{
    IndexSet both = kAppSet;
    both.insert(both.end(), kViewSet.begin(), kViewSet.end());
    return SaveSet(GetConfigFile(), both);
}

void COptions::RecoverLeftovers()
{
    const wxString path = GetConfigFile();
    wxString text;
    const wxString taken = Exists(path) ? wxString() : FindCompleteLeftover(path);
    if (!taken.empty() && ReadCompleteText(taken, &text))
    {
        if (!ReplaceTextFile(path, text, FILE_PRIVATE))
            return; // kept for the next start
    }
    for (const Leftover& leftover : FindLeftovers(path))
        wxRemoveFile(leftover.path);
}

void COptions::ResetToDefaults()
{
    g_Table.Reset();
}
