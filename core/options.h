// The settings table: OPT_COUNT entries addressed by index, each a configuration key, a type (text or
// integer) and a current value that starts as the entry's default. Each setting is one row of the
// table in options.cpp: its index, key, type, default, stored set and the values it may take, from
// which the loads, the clamping and the saves all work. A new setting is a constant below (before
// OPT_COUNT) and its row there; the build refuses a row out of step with the constants.
//
// The table is static and lives for the whole process. It is kept in one configuration file
// (GetConfigFile / GetViewConfigFile, the toolkit's file-configuration format) in two sets that move
// between table and file at different moments:
//   - the application set, indices 1 to 4 and OPT_APPLICATION_UPDATE_SERVER: loaded at start-up,
//     saved when the COptions instance is destroyed (and by SaveAll);
//   - the view set, indices 6 to OPT_PAGE_BUDGET_COLUMN_EXEC: loaded by the main window's
//     constructor, saved by its destructor.
// Index 0 and index 5 (OPT_EMPTY) have no key and belong to neither set: they are never read or
// written. A load reads only the keys of its set; a missing key, or an integer key whose text is not
// a whole number, keeps the entry's current value. Every integer read is clamped to its entry's valid
// range (a journal period to 0 .. 4, a flag to 0 .. 1, a width to 0 .. 10000 pixels, the window's
// size to 100 .. 10000), and a colour or day text that is not one keeps the current value, so a
// hostile file is never saved back as it was. The setters change memory only. A missing, unreadable
// or malformed file leaves the values as they are; nothing is reported. Only a regular file is taken
// as the file (links are followed to what they name): a pipe, a device, a socket or a folder in its
// place is never opened, for a read or a write of it may wait for ever. The loads then leave the
// values as they are, every save fails and the entry stays as it is; IsFileRefused tells.
//
// A save rewrites only the keys of its set and keeps everything else in the file: the whole new text
// replaces the file through ReplaceTextFile (core/textfile.h: a temporary file, flushed to the disk,
// renamed over the old one), so a failure or a kill at any moment leaves the file as it was before
// the save or as it is after it, whole. A failed save returns false and leaves no temporary file; an
// existing file that cannot be read is not saved over. A file the program creates is private to the
// user (0600). A kill may leave a temporary beside the file: while the file is missing, a load or a
// save reads the newest complete one (the toolkit's own writer removed the file before its rename),
// and RecoverLeftovers makes it the file and removes the others.
//
// A file past OPT_FILE_MAX_BYTES or OPT_FILE_MAX_LINES (below) is not in the expected format: the
// toolkit's reader takes time with the square of a group's keys, so such a file is told from its size
// and one read of at most that many bytes and never given to it. The loads leave the values as they
// are; nothing is reported. The first save renames it, beside the file it is (a link's target), to
// its name and OPT_FILE_ASIDE_SUFFIX, in place of one kept there before (one is kept at most, the
// newest), and writes its sets as into a missing file; when that write fails the file is renamed
// back. Nothing is copied, so the move costs neither time nor space, and later saves find the new
// file and leave the one beside alone. A kill between the two leaves the oversized file whole beside
// and no file (at most the new one's temporary, taken as any leftover): the next start has the
// defaults, as it had them from the oversized file. A leftover past the limits is never taken.
#pragma once

#include <wx/string.h>

enum
{
    OPT_APPLICATION_UID = 1,
    OPT_APPLICATION_AUTO_UPDATE,
    OPT_APPLICATION_LAST_UPDATE,
    OPT_APPLICATION_LANGUAGE,
    OPT_EMPTY,
    OPT_APPLICATION_DATABASE_PATH,
    OPT_APPLICATION_BACKUP_PATH,
    OPT_APPLICATION_BACKUP_COUNT,
    OPT_APPLICATION_TOP,
    OPT_APPLICATION_LEFT,
    OPT_APPLICATION_WIDTH,
    OPT_APPLICATION_HEIGHT,
    OPT_PAGE_JURNAL_COLUMN_NUM,
    OPT_PAGE_JURNAL_COLUMN_DATE,
    OPT_PAGE_JURNAL_COLUMN_SOURCE,
    OPT_PAGE_JURNAL_COLUMN_VALUE,
    OPT_PAGE_JURNAL_COLUMN_DEST,
    OPT_PAGE_JURNAL_COLUMN_REMARK,
    OPT_PAGE_JURNAL_FILTER_PERIOD,
    OPT_PAGE_JURNAL_FILTER_ACCOUNT,
    OPT_PAGE_JURNAL_FILTER_BILL,
    OPT_PAGE_JURNAL_STATUS_WIDTH,
    OPT_PAGE_JURNAL_STATUS_ACCOUNT,
    OPT_PAGE_JURNAL_STATUS_DEBETOR,
    OPT_PAGE_JURNAL_STATUS_CREDITOR,
    OPT_PAGE_JURNAL_PROFIT_FONT_COLOR,
    OPT_PAGE_JURNAL_DEPENSE_FONT_COLOR,
    OPT_PAGE_JURNAL_EXCHANGE_FONT_COLOR,
    OPT_PAGE_ACCOUNT_COLUMN_NAME,
    OPT_PAGE_ACCOUNT_COLUMN_COLOR,
    OPT_PAGE_ACCOUNT_COLUMN_MONEY,
    OPT_PAGE_ACCOUNT_COLUMN_REMAIN,
    OPT_PAGE_ACCOUNT_COLUMN_OWNER,
    OPT_PAGE_BILL_COLUMN_NAME,
    OPT_PAGE_BILL_COLUMN_COLOR,
    OPT_PAGE_BILL_COLUMN_PROFIT,
    OPT_PAGE_BILL_COLUMN_DEPENSE,
    OPT_PAGE_BILL_COLUMN_CREDIT,
    OPT_PAGE_BILL_COLUMN_DEBET,
    OPT_PAGE_MONEY_COLUMN_NAME,
    OPT_PAGE_MONEY_COLUMN_CODE,
    OPT_PAGE_MONEY_COLUMN_EXCH,
    OPT_PAGE_MONEY_COLUMN_FORMAT,
    OPT_PAGE_DEBT_COLUMN_CLIENT,
    OPT_PAGE_DEBT_COLUMN_DEBET,
    OPT_PAGE_DEBT_COLUMN_CREDIT,
    OPT_PAGE_DEBT_COLUMN_NUM,
    OPT_PAGE_DEBT_COLUMN_DATE,
    OPT_PAGE_DEBT_COLUMN_OPER,
    OPT_PAGE_DEBT_COLUMN_VALUE,
    OPT_PAGE_DEBT_COLUMN_REMARK,
    OPT_PAGE_DEBT_PANEL_WIDTH,
    OPT_PAGE_REPORT_PANEL_WIDTH,
    OPT_PAGE_ANALYSE_PANEL_WIDTH,
    OPT_PAGE_EVENT_COLUMN_NAME,
    OPT_PAGE_EVENT_COLUMN_VALUE,
    OPT_PAGE_EVENT_COLUMN_DATE,
    OPT_PAGE_BUDGET_COLUMN_NAME,
    OPT_PAGE_BUDGET_COLUMN_PLAN,
    OPT_PAGE_BUDGET_COLUMN_FACT,
    OPT_PAGE_BUDGET_COLUMN_EXEC,
    OPT_APPLICATION_UPDATE_SERVER, // address of the update server, empty for none
    OPT_COUNT                      // the number of entries, index 0 included
};

// Entry types.
enum
{
    OPT_TYPE_TEXT = 0,
    OPT_TYPE_INT = 1
};

// The largest settings file taken as one. The program itself writes 61 keys in 10 groups (71 lines,
// about 1 KB; under 40 KB were each of its texts a path of the longest kind); a file past either limit
// is not in the expected format.
const long OPT_FILE_MAX_BYTES = 256 * 1024;
const int OPT_FILE_MAX_LINES = 4096;
// What an oversized file's name becomes when a save puts it aside.
const char OPT_FILE_ASIDE_SUFFIX[] = ".oversized";

class COptions
{
public:
    // Saves nothing: Destroy saves the application set before it deletes the instance.
    virtual ~COptions();

    // Deletes an existing instance first (which saves the application set), then makes the one
    // instance. The application object calls it when it is constructed.
    static void Create();
    // Saves the application set, then deletes the instance; harmless when there is none. False when
    // the save failed.
    static bool Destroy();
    // Deletes the instance without saving: for a copy of the program that does not own the file.
    static void Discard();
    // The instance, or null.
    static COptions* Get();

    // Values by index, in memory; the setters give true. REQUIRES: a key-bearing index of the entry's
    // type (one of the OPT_ constants); anything else fails an assertion and gives 0, the empty text or
    // false without a change.
    static int GetInt(int index);
    static wxString GetString(int index);
    static bool SetInt(int index, int value);
    static bool SetString(int index, const wxString& value);

    // Entry properties, for any index 0 .. OPT_COUNT - 1: the key ("" for 0 and 5), the type, and the
    // default value as text (integers in decimal).
    static wxString GetKey(int index);
    static int GetType(int index);
    static wxString GetDefault(int index);
    // Whether a key-bearing entry holds its default value now, however it came to hold it.
    static bool HoldsDefault(int index);

    // One set between table and file. A save returns false when the file could not be written, or
    // could not be read to keep what the save does not rewrite.
    static void LoadAppSettings();
    static void LoadViewSettings();
    static bool SaveAppSettings();
    static bool SaveViewSettings();
    // Both sets in one replacement of the file (the two share it): both reach it or neither does.
    static bool SaveAll();

    // True when something other than a regular file stands in the file's place (GetConfigFile, links
    // followed); a missing file or a link to nothing is not refused.
    static bool IsFileRefused();

    // At start-up, while no other copy can write the file: a missing file is replaced by the newest
    // complete temporary a killed save left (the one a load read), and every other is removed. When
    // that replacement fails, all of them are kept for the next start.
    static void RecoverLeftovers();

    // Test seam: every entry back to its default (the file is not touched).
    static void ResetToDefaults();

private:
    COptions() = default;
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;
};
