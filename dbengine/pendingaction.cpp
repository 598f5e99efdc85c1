#include "dbengine/pendingaction.h"

#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/databasechange.h"
#include "dbengine/dstable/dstable_filecalls.h"
#include "dbengine/tablegate.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace
{
const char kHead[] = "bellwig pending 1";

wxString IntentPath()
{
    return GetDatabaseDir() + L"event.pending";
}

bool ParseDate(const wxString& text, wxDateTime* date)
{
    long long ms = 0;
    if (text == "-")
        *date = wxDateTime();
    else if (text.ToLongLong(&ms))
        *date = wxDateTime(wxLongLong(ms));
    else
        return false;
    return true;
}

// Four words from `at` of `words` into `s`.
bool ParseSchedule(const wxArrayString& words, size_t at, TEventSchedule* s)
{
    long cond0 = 0;
    return words.size() >= at + 4 && ParseDate(words[at], &s->LAST) && ParseDate(words[at + 1], &s->NEXT) &&
           words[at + 2].ToLong(&cond0) && words[at + 3].ToCDouble(&s->COND3) && ((s->COND0 = cond0), true);
}

// The file's action; false when it is not whole (cut short by a kill) or not of this form.
bool ParseIntent(const wxString& text, TPendingAction* action)
{
    const wxArrayString lines = wxStringTokenize(text, "\n", wxTOKEN_STRTOK);
    if (lines.empty() || lines[0] != kHead || lines.back() != "end")
        return false;
    for (size_t i = 1; i + 1 < lines.size(); ++i)
    {
        const wxArrayString words = wxStringTokenize(lines[i], " ", wxTOKEN_STRTOK);
        long a = 0, b = 0, c = 0;
        if (words.size() == 4 && words[0] == "witness" && words[1].ToLong(&a) && words[2].ToLong(&b) &&
            words[3].ToLong(&c))
        {
            action->witnessTable = static_cast<int>(a);
            action->witnessUid = static_cast<int32_t>(b);
            action->witnessLink = static_cast<int32_t>(c);
        }
        else if (words.size() == 10 && words[0] == "set" && words[1].ToLong(&a))
        {
            TPendingAction::TSet set{static_cast<int32_t>(a), {}, {}};
            if (!ParseSchedule(words, 2, &set.before) || !ParseSchedule(words, 6, &set.after))
                return false;
            action->sets.push_back(set);
        }
        else if (words.size() == 2 && words[0] == "delete" && words[1].ToLong(&a))
            action->deletes.push_back(static_cast<int32_t>(a));
        else
            return false;
    }
    return action->witnessTable >= 0;
}

// The file's text; empty when it cannot be read (an intent is a few hundred bytes). `plain` false for
// a FIFO, a device or a folder in its place, which is never read.
wxString ReadIntent(const wxString& path, bool* plain)
{
    std::string bytes;
    const int fd = dstable::OpenRegularFile(path, O_RDONLY);
    *plain = fd >= 0;
    if (!*plain)
        return wxString();
    char block[4096];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0 && bytes.size() < (1u << 20);)
        bytes.append(block, static_cast<size_t>(got));
    ::close(fd);
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

bool RemoveIntent()
{
    const wxString path = IntentPath();
    return dstable::RemoveFile(path.fn_str()) && dstable::SyncFolderOf(path);
}

bool WitnessPresent(const TPendingAction& action)
{
    if (action.witnessTable == TABLE_OPERATION)
    {
        const TOperation* op = FindOperation(action.witnessUid);
        return op && op->EVENT == action.witnessLink;
    }
    const TEvent* event = action.witnessTable == TABLE_EVENT ? FindEvent(action.witnessUid) : nullptr;
    return event && event->STATUS == action.witnessLink;
}

// Writes `to` into the event `uid` when it holds `from`; an event that is gone or holds other fields
// is left. False when the write fails (the record is put back in memory).
bool Reschedule(int32_t uid, const TEventSchedule& from, const TEventSchedule& to)
{
    TEvent* event = FindEvent(uid);
    if (!event || !(TEventSchedule::Of(*event) == from) || from == to)
        return true;
    to.Into(*event);
    if (UpdateEvent(event))
        return true;
    from.Into(*event);
    return false;
}

// Step 3: the sets, then the deletes; false at the first write that fails.
bool ApplySteps(const TPendingAction& action)
{
    for (const TPendingAction::TSet& set : action.sets)
    {
        if (!Reschedule(set.uid, set.before, set.after))
            return false;
    }
    for (int32_t uid : action.deletes)
    {
        TEvent* event = FindEvent(uid);
        if (event && !DeleteEvent(event))
            return false;
    }
    return true;
}

// Puts back the sets that step 3 wrote; false when a write fails.
bool PutBackSets(const TPendingAction& action)
{
    bool back = true;
    for (const TPendingAction::TSet& set : action.sets)
        back = Reschedule(set.uid, set.after, set.before) && back;
    return back;
}
} // namespace

TEventSchedule TEventSchedule::Of(const TEvent& event)
{
    TEventSchedule s;
    s.LAST = event.LAST;
    s.NEXT = event.NEXT;
    s.COND0 = event.COND0;
    s.COND3 = event.COND3;
    return s;
}

void TEventSchedule::Into(TEvent& event) const
{
    event.LAST = LAST;
    event.NEXT = NEXT;
    event.COND0 = COND0;
    event.COND3 = COND3;
}

bool TEventSchedule::operator==(const TEventSchedule& other) const
{
    auto same = [](const wxDateTime& a, const wxDateTime& b)
    { return a.IsValid() == b.IsValid() && (!a.IsValid() || a == b); };
    return same(LAST, other.LAST) && same(NEXT, other.NEXT) && COND0 == other.COND0 && COND3 == other.COND3;
}

bool RunPendingAction(const TPendingAction& action, const std::function<bool()>& writeWitness,
                      const std::function<bool()>& withdrawWitness)
{
    {
        CDatabaseChange change(TABLE_EVENT, TABLE_OPERATION);
        if (writeWitness() && ApplySteps(action) && change.Commit())
            return true;
        (void)PutBackSets(action); // in memory: the change writes nothing
    }                              // the witness is unsaved again, a deleted event back
    (void)withdrawWitness();       // an unsaved record: nothing to write
    return false;
}

bool FinishPendingAction(wxString* problem)
{
    const wxString path = IntentPath();
    struct stat st;
    if (::lstat(path.fn_str(), &st) != 0)
        return true;
    bool plain = false;
    TPendingAction action;
    const wxString text = ReadIntent(path, &plain);
    if (!plain)
    {
        *problem = path;
        return false;
    }
    if (ParseIntent(text, &action) && WitnessPresent(action))
    {
        CDatabaseChange change(TABLE_EVENT, TABLE_OPERATION);
        if (!ApplySteps(action) || !change.Commit())
        {
            (void)PutBackSets(action);
            return false;
        }
    }
    return RemoveIntent();
}

void DiscardPendingAction()
{
    RemoveIntent();
}
