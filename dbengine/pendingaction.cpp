#include "dbengine/pendingaction.h"

#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/tablegate.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace
{
const char kHead[] = "bellwig pending 1";

wxString IntentPath()
{
    return GetDatabaseDir() + L"event.pending";
}

wxString DateText(const wxDateTime& date)
{
    return date.IsValid() ? wxString::Format("%lld", static_cast<long long>(date.GetValue().GetValue()))
                          : wxString("-");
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

wxString ScheduleText(const TEventSchedule& s)
{
    return DateText(s.LAST) + " " + DateText(s.NEXT) + wxString::Format(" %d %.17g", s.COND0, s.COND3);
}

// Four words from `at` of `words` into `s`.
bool ParseSchedule(const wxArrayString& words, size_t at, TEventSchedule* s)
{
    long cond0 = 0;
    return words.size() >= at + 4 && ParseDate(words[at], &s->LAST) && ParseDate(words[at + 1], &s->NEXT) &&
           words[at + 2].ToLong(&cond0) && words[at + 3].ToCDouble(&s->COND3) && ((s->COND0 = cond0), true);
}

wxString IntentText(const TPendingAction& action)
{
    wxString text = wxString(kHead) + "\n";
    text +=
        wxString::Format("witness %d %d %d\n", action.witnessTable, action.witnessUid, action.witnessLink);
    for (const TPendingAction::TSet& set : action.sets)
        text += wxString::Format("set %d ", set.uid) + ScheduleText(set.before) + " " +
                ScheduleText(set.after) + "\n";
    for (int32_t uid : action.deletes)
        text += wxString::Format("delete %d\n", uid);
    return text + "end\n";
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

// The file's text; empty when it cannot be read (an intent is a few hundred bytes).
wxString ReadIntent(const wxString& path)
{
    std::string bytes;
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return wxString();
    char block[4096];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0 && bytes.size() < (1u << 20);)
        bytes.append(block, static_cast<size_t>(got));
    ::close(fd);
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

bool WriteIntent(const TPendingAction& action)
{
    const wxString path = IntentPath();
    const std::string bytes = IntentText(action).utf8_string();
    if (!PassTableWrite(path))
        return false;
    const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    ::unlink(path.fn_str());
    return false;
}

bool RemoveIntent()
{
    const wxString path = IntentPath();
    return PassTableWrite(path) && (::unlink(path.fn_str()) == 0 || errno == ENOENT);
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
    const CTableWriteLock gates(TABLE_EVENT, TABLE_OPERATION);
    if (!FinishPendingAction() || !WriteIntent(action))
    {
        withdrawWitness();
        return false;
    }
    if (!writeWitness())
    {
        withdrawWitness();
        RemoveIntent();
        return false;
    }
    if (ApplySteps(action))
    {
        RemoveIntent(); // a file left here finds every step done at the next open
        return true;
    }
    if (PutBackSets(action) && withdrawWitness())
        RemoveIntent();
    return false;
}

bool FinishPendingAction()
{
    const CTableWriteLock gates(TABLE_EVENT, TABLE_OPERATION);
    const wxString path = IntentPath();
    if (!wxFileName::FileExists(path))
        return true;
    TPendingAction action;
    const wxString text = ReadIntent(path);
    if (ParseIntent(text, &action) && WitnessPresent(action) && !ApplySteps(action))
        return false;
    return RemoveIntent();
}

void DiscardPendingAction()
{
    ::unlink(IntentPath().fn_str());
}
