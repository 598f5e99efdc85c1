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
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The stored set an entry belongs to. An entry of neither has no key and never reaches the file.
enum OptionSet
{
    kNone,
    kApp,
    kView
};

// The valid values of an integer entry: a value read from the file is clamped to them. Pixel sizes
// stop far beyond any screen; the window's rectangle is fitted to the display by the main window.
struct IntRange
{
    int min;
    int max;
};
const int kMaxPixels = 10000;
constexpr IntRange kAnyInt = {INT_MIN, INT_MAX};
constexpr IntRange kFlag = {0, 1};
constexpr IntRange kPixels = {0, kMaxPixels};
constexpr IntRange kPosition = {-kMaxPixels, kMaxPixels};
constexpr IntRange kWindowSize = {100, kMaxPixels};
constexpr IntRange kBackups = {1, 1000};
constexpr IntRange kPeriod = {0, 4}; // the journal filter's periods
constexpr IntRange kUid = kAnyInt;   // a record's UID, checked where it is used

// Whether a text read from the file is one its entry can use; a refused text keeps the current value.
using TextCheck = bool (*)(const wxString& text);

// A colour: "#" and six hexadecimal digits.
bool IsColour(const wxString& text)
{
    return text.length() == 7 && text[0] == '#' &&
           text.find_first_not_of("0123456789abcdefABCDEF", 1) == wxString::npos;
}

// A real "%Y-%m-%d" date.
bool IsDay(const wxString& text)
{
    wxDateTime day;
    wxString::const_iterator end;
    return day.ParseFormat(text, "%Y-%m-%d", &end) && end == text.end();
}

// One setting: its index, its key in the file ("/Group/Name", empty for an entry never stored), its
// type and default, the set it is stored with, and what a value read from the file must be.
struct OptionRow
{
    int index;
    const char* key;
    int type;
    const char* text; // the default of a text entry
    int value;        // the default of an integer entry
    OptionSet set;
    IntRange range;  // an integer entry's valid values
    TextCheck check; // a text entry's check; null takes any text
};

constexpr OptionRow Text(int index, const char* key, const char* text, OptionSet set,
                         TextCheck check = nullptr)
{
    return {index, key, OPT_TYPE_TEXT, text, 0, set, kAnyInt, check};
}

constexpr OptionRow Int(int index, const char* key, int value, OptionSet set, IntRange range)
{
    return {index, key, OPT_TYPE_INT, "", value, set, range, nullptr};
}

// Every setting, by index. A new one is a constant in options.h and its row here.
constexpr OptionRow kTable[] = {
    Text(0, "", "", kNone),
    Text(OPT_APPLICATION_UID, "/Application/UID", "", kApp),
    Int(OPT_APPLICATION_AUTO_UPDATE, "/Application/AutoUpdate", 1, kApp, kFlag),
    Text(OPT_APPLICATION_LAST_UPDATE, "/Application/LastUpdate", "1970-01-01", kApp, IsDay),
    Text(OPT_APPLICATION_LANGUAGE, "/Application/Language", "", kApp),
    Text(OPT_EMPTY, "", "", kNone),
    Text(OPT_APPLICATION_DATABASE_PATH, "/Application/DatabasePath", "", kView),
    Text(OPT_APPLICATION_BACKUP_PATH, "/Application/BackupPath", "", kView),
    Int(OPT_APPLICATION_BACKUP_COUNT, "/Application/BackupCount", 7, kView, kBackups),
    Int(OPT_APPLICATION_TOP, "/Application/Top", 100, kView, kPosition),
    Int(OPT_APPLICATION_LEFT, "/Application/Left", 100, kView, kPosition),
    Int(OPT_APPLICATION_WIDTH, "/Application/Width", 600, kView, kWindowSize),
    Int(OPT_APPLICATION_HEIGHT, "/Application/Height", 400, kView, kWindowSize),
    Int(OPT_PAGE_JURNAL_COLUMN_NUM, "/Page_Jurnal/Column_Num", 30, kView, kPixels),
    Int(OPT_PAGE_JURNAL_COLUMN_DATE, "/Page_Jurnal/Column_Date", 100, kView, kPixels),
    Int(OPT_PAGE_JURNAL_COLUMN_SOURCE, "/Page_Jurnal/Column_Source", 250, kView, kPixels),
    Int(OPT_PAGE_JURNAL_COLUMN_VALUE, "/Page_Jurnal/Column_Value", 100, kView, kPixels),
    Int(OPT_PAGE_JURNAL_COLUMN_DEST, "/Page_Jurnal/Column_Dest", 250, kView, kPixels),
    Int(OPT_PAGE_JURNAL_COLUMN_REMARK, "/Page_Jurnal/Column_Remark", 150, kView, kPixels),
    Int(OPT_PAGE_JURNAL_FILTER_PERIOD, "/Page_Jurnal/Filter_Period", 0, kView, kPeriod),
    Int(OPT_PAGE_JURNAL_FILTER_ACCOUNT, "/Page_Jurnal/Filter_Account", 0, kView, kUid),
    Int(OPT_PAGE_JURNAL_FILTER_BILL, "/Page_Jurnal/Filter_Bill", 0, kView, kUid),
    Int(OPT_PAGE_JURNAL_STATUS_WIDTH, "/Page_Jurnal/Status_Width", 150, kView, kPixels),
    Int(OPT_PAGE_JURNAL_STATUS_ACCOUNT, "/Page_Jurnal/Status_Account", 1, kView, kFlag),
    Int(OPT_PAGE_JURNAL_STATUS_DEBETOR, "/Page_Jurnal/Status_Debetor", 1, kView, kFlag),
    Int(OPT_PAGE_JURNAL_STATUS_CREDITOR, "/Page_Jurnal/Status_Creditor", 1, kView, kFlag),
    Text(OPT_PAGE_JURNAL_PROFIT_FONT_COLOR, "/Page_Jurnal/Profit_Font_Color", "#FF0000", kView, IsColour),
    Text(OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR, "/Page_Jurnal/Depense_Font_Color", "#000000", kView, IsColour),
    Text(OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR, "/Page_Jurnal/Exchange_Font_Color", "#0000FF", kView, IsColour),
    Int(OPT_PAGE_ACCOUNT_COLUMN_NAME, "/Page_Account/Column_Name", 180, kView, kPixels),
    Int(OPT_PAGE_ACCOUNT_COLUMN_COLOR, "/Page_Account/Column_Color", 80, kView, kPixels),
    Int(OPT_PAGE_ACCOUNT_COLUMN_MONEY, "/Page_Account/Column_Money", 100, kView, kPixels),
    Int(OPT_PAGE_ACCOUNT_COLUMN_REMAIN, "/Page_Account/Column_Remain", 90, kView, kPixels),
    Int(OPT_PAGE_ACCOUNT_COLUMN_OWNER, "/Page_Account/Column_Owner", 100, kView, kPixels),
    Int(OPT_PAGE_BILL_COLUMN_NAME, "/Page_Bill/Column_Name", 250, kView, kPixels),
    Int(OPT_PAGE_BILL_COLUMN_COLOR, "/Page_Bill/Column_Color", 50, kView, kPixels),
    Int(OPT_PAGE_BILL_COLUMN_PROFIT, "/Page_Bill/Column_Profit", 100, kView, kPixels),
    Int(OPT_PAGE_BILL_COLUMN_DEPENSE, "/Page_Bill/Column_Depense", 100, kView, kPixels),
    Int(OPT_PAGE_BILL_COLUMN_CREDIT, "/Page_Bill/Column_Credit", 100, kView, kPixels),
    Int(OPT_PAGE_BILL_COLUMN_DEBET, "/Page_Bill/Column_Debet", 120, kView, kPixels),
    Int(OPT_PAGE_MONEY_COLUMN_NAME, "/Page_Money/Column_Name", 175, kView, kPixels),
    Int(OPT_PAGE_MONEY_COLUMN_CODE, "/Page_Money/Column_Code", 100, kView, kPixels),
    Int(OPT_PAGE_MONEY_COLUMN_EXCH, "/Page_Money/Column_Exch", 100, kView, kPixels),
    Int(OPT_PAGE_MONEY_COLUMN_FORMAT, "/Page_Money/Column_Format", 100, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_CLIENT, "/Page_Debt/Column_Client", 100, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_DEBET, "/Page_Debt/Column_Debet", 80, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_CREDIT, "/Page_Debt/Column_Credit", 80, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_NUM, "/Page_Debt/Column_Num", 35, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_DATE, "/Page_Debt/Column_Date", 80, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_OPER, "/Page_Debt/Column_Oper", 120, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_VALUE, "/Page_Debt/Column_Value", 80, kView, kPixels),
    Int(OPT_PAGE_DEBT_COLUMN_REMARK, "/Page_Debt/Column_Remark", 180, kView, kPixels),
    Int(OPT_PAGE_DEBT_PANEL_WIDTH, "/Page_Debt/Panel_Width", 280, kView, kPixels),
    Int(OPT_PAGE_REPORT_PANEL_WIDTH, "/Page_Report/Panel_Width", 240, kView, kPixels),
    Int(OPT_PAGE_ANALYSE_PANEL_WIDTH, "/Page_Analyse/Panel_Width", 240, kView, kPixels),
    Int(OPT_PAGE_EVENT_COLUMN_NAME, "/Page_Event/Column_Name", 150, kView, kPixels),
    Int(OPT_PAGE_EVENT_COLUMN_VALUE, "/Page_Event/Column_Value", 100, kView, kPixels),
    Int(OPT_PAGE_EVENT_COLUMN_DATE, "/Page_Event/Column_Date", 120, kView, kPixels),
    Int(OPT_PAGE_BUDGET_COLUMN_NAME, "/Page_Budget/Column_Name", 200, kView, kPixels),
    Int(OPT_PAGE_BUDGET_COLUMN_PLAN, "/Page_Budget/Column_Plan", 70, kView, kPixels),
    Int(OPT_PAGE_BUDGET_COLUMN_FACT, "/Page_Budget/Column_Fact", 70, kView, kPixels),
    Int(OPT_PAGE_BUDGET_COLUMN_EXEC, "/Page_Budget/Column_Exec", 110, kView, kPixels),
    Text(OPT_APPLICATION_UPDATE_SERVER, "/Application/UpdateServer", "", kApp),
};

constexpr bool EachRowAtItsIndex()
{
    for (int i = 0; i < OPT_COUNT; ++i)
        if (kTable[i].index != i)
            return false;
    return true;
}

constexpr bool KeysExactlyOnStoredRows()
{
    for (const OptionRow& row : kTable)
        if ((row.key[0] != '\0') != (row.set != kNone))
            return false;
    return true;
}

constexpr bool DefaultsInRange()
{
    for (const OptionRow& row : kTable)
        if (row.value < row.range.min || row.value > row.range.max)
            return false;
    return true;
}

static_assert(std::size(kTable) == OPT_COUNT, "one row for each setting");
static_assert(EachRowAtItsIndex(), "the rows in the order of their indexes");
static_assert(KeysExactlyOnStoredRows(), "a key for each stored row, and none for the others");
static_assert(DefaultsInRange(), "every integer default among its valid values");

// Files made by the settings are readable by the user only.
const int kPrivateUmask = 0077;

// The current value of each entry: the text of a text entry, the number of an integer one.
struct OptionEntry
{
    wxString text;
    int value;
};

struct OptionValues
{
    OptionEntry entries[OPT_COUNT];

    OptionValues() { Reset(); }

    void Reset()
    {
        for (const OptionRow& row : kTable)
            entries[row.index] = {row.text, row.value};
    }
};

// Filled before main runs; the instance is the one COptions object.
OptionValues g_Values;
COptions* g_Instance = nullptr;

bool IsIndex(int index)
{
    return index >= 0 && index < OPT_COUNT;
}

bool IsEntry(int index, int type)
{
    return IsIndex(index) && kTable[index].key[0] != '\0' && kTable[index].type == type;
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
        m_config->SetExpandEnvVars(false); // a value is taken and written back as it stands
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

// A missing key, a text its check refuses or an integer that is not a whole number keeps the current
// value; an integer is clamped to its range.
void LoadEntry(wxFileConfig& config, const OptionRow& row)
{
    wxString text;
    if (!config.Read(row.key, &text))
        return;
    OptionEntry& entry = g_Values.entries[row.index];
    if (row.type == OPT_TYPE_TEXT)
    {
        if (!row.check || row.check(text))
            entry.text = text;
        return;
    }
    long number = 0;
    if (text.Trim(true).Trim(false).ToLong(&number))
        entry.value = static_cast<int>(std::clamp<long>(number, row.range.min, row.range.max));
}

bool SaveEntry(wxFileConfig& config, const OptionRow& row)
{
    const OptionEntry& entry = g_Values.entries[row.index];
    if (row.type == OPT_TYPE_TEXT)
        return config.Write(row.key, entry.text);
    return config.Write(row.key, static_cast<long>(entry.value));
}

bool Exists(const wxString& path)
{
    struct stat st;
    return ::lstat(path.fn_str(), &st) == 0;
}

// Something other than a regular file at `path`, links followed: told by its status alone, for
// opening a pipe or a device may wait for ever.
bool IsRefused(const wxString& path)
{
    struct stat st;
    return ::stat(path.fn_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// The line breaks of `bytes` as the toolkit's reader splits lines ("\n", "\r\n" or "\r" alone), and
// one for a last line without a break.
long CountLines(const std::string& bytes)
{
    long lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    const bool open = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
    return open ? lines + 1 : lines;
}

// At most `limit` bytes of the open file `fd`, read from its start.
std::string ReadHead(int fd, size_t limit)
{
    std::string bytes(limit, '\0');
    size_t got = 0;
    while (got < limit)
    {
        const ssize_t n = ::read(fd, &bytes[got], limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

// A regular file past OPT_FILE_MAX_BYTES or OPT_FILE_MAX_LINES, which the toolkit's reader would take
// time for with the square of a group's keys: told from its size, then from one read of at most that
// many bytes. A file that cannot be opened is left to the reader, which takes nothing from it.
bool IsOversized(const wxString& path)
{
    struct stat st;
    if (::stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_size > OPT_FILE_MAX_BYTES)
        return true;
    const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const std::string head = ReadHead(fd, OPT_FILE_MAX_BYTES + 1);
    ::close(fd);
    return head.size() > static_cast<size_t>(OPT_FILE_MAX_BYTES) || CountLines(head) > OPT_FILE_MAX_LINES;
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

// The newest complete leftover within the limits of the missing settings file `path`; empty when there
// is none.
wxString FindCompleteLeftover(const wxString& path)
{
    wxString text;
    for (const Leftover& leftover : FindLeftovers(path))
        if (!IsOversized(leftover.path) && ReadCompleteText(leftover.path, &text))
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

void LoadSet(const wxString& path, OptionSet set)
{
    if (IsRefused(path) || IsOversized(path))
        return;
    ConfigSession session(LoadSource(path));
    for (const OptionRow& row : kTable)
        if (row.set == set)
            LoadEntry(session.Config(), row);
}

// The file as a load reads it, with the keys of `sets` rewritten (set by set, each in the order of
// its indexes), is made as text and put in place by the safe write: the toolkit's own writer removes
// the old file before its rename and is left nothing to write.
bool WriteSets(const wxString& path, std::initializer_list<OptionSet> sets)
{
    const wxString source = LoadSource(path);
    if (wxFileExists(source) && !wxFile::Access(source, wxFile::read))
        return false; // the other set's keys could not be kept (a link to nothing is a missing file)
    ConfigSession session(source);
    wxFileConfig& config = session.Config();
    bool ok = true;
    for (const OptionSet set : sets)
        for (const OptionRow& row : kTable)
            if (row.set == set)
                ok = SaveEntry(config, row) && ok;
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    ok = config.Save(out, wxConvUTF8) && ok;
    return ok && ReplaceTextFile(path, text, FILE_PRIVATE);
}

// The file a link at `path` names, or `path` itself; empty when it cannot be told.
std::string FileNamed(const wxString& path)
{
    char* real = ::realpath(path.fn_str(), nullptr);
    const std::string file = real ? real : "";
    std::free(real);
    return file;
}

// The oversized file is renamed aside (nothing is copied), then the sets are written as into a missing
// file; when that write fails, the file is renamed back.
bool SaveOverOversized(const wxString& path, std::initializer_list<OptionSet> sets)
{
    const std::string file = FileNamed(path);
    const std::string aside = file + OPT_FILE_ASIDE_SUFFIX;
    if (file.empty() || ::rename(file.c_str(), aside.c_str()) != 0)
        return false;
    if (WriteSets(path, sets))
        return true;
    ::rename(aside.c_str(), file.c_str());
    return false;
}

bool SaveSets(const wxString& path, std::initializer_list<OptionSet> sets)
{
    if (IsRefused(path))
        return false; // neither read nor written into
    return IsOversized(path) ? SaveOverOversized(path, sets) : WriteSets(path, sets);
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
    return g_Values.entries[index].value;
}

wxString COptions::GetString(int index)
{
    wxCHECK_MSG(IsEntry(index, OPT_TYPE_TEXT), wxString(), "not a text setting");
    return g_Values.entries[index].text;
}

bool COptions::SetInt(int index, int value)
{
    wxCHECK_MSG(IsEntry(index, OPT_TYPE_INT), false, "not an integer setting");
    g_Values.entries[index].value = value;
    return true;
}

bool COptions::SetString(int index, const wxString& value)
{
    wxCHECK_MSG(IsEntry(index, OPT_TYPE_TEXT), false, "not a text setting");
    g_Values.entries[index].text = value;
    return true;
}

wxString COptions::GetKey(int index)
{
    return IsIndex(index) ? wxString(kTable[index].key) : wxString();
}

int COptions::GetType(int index)
{
    return IsIndex(index) ? kTable[index].type : OPT_TYPE_TEXT;
}

wxString COptions::GetDefault(int index)
{
    if (!IsIndex(index))
        return wxString();
    const OptionRow& row = kTable[index];
    return row.type == OPT_TYPE_INT ? wxString::Format("%d", row.value) : wxString(row.text);
}

bool COptions::HoldsDefault(int index)
{
    const wxString now =
        GetType(index) == OPT_TYPE_INT ? wxString::Format("%d", GetInt(index)) : GetString(index);
    return now == GetDefault(index);
}

void COptions::LoadAppSettings()
{
    LoadSet(GetConfigFile(), kApp);
}

void COptions::LoadViewSettings()
{
    LoadSet(GetViewConfigFile(), kView);
}

bool COptions::SaveAppSettings()
{
    return SaveSets(GetConfigFile(), {kApp});
}

bool COptions::SaveViewSettings()
{
    return SaveSets(GetViewConfigFile(), {kView});
}

bool COptions::SaveAll()
{
    return SaveSets(GetConfigFile(), {kApp, kView});
}

bool COptions::IsFileRefused()
{
    return IsRefused(GetConfigFile());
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
    g_Values.Reset();
}
