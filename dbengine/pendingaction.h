// A change of scheduled payments that writes more than one record (a payment: the operation, then its
// event; a postponement: the copy, then the event it came from), made as one change of the database
// (databasechange.h): the witness record (the one written first), the event changes (sets), then the
// events deleted, all on the disk at once or not at all.
//
// Older versions wrote these actions in steps, after an intent file "event.pending" in the database
// folder that the next open completed. Such a file may still be left by one; the open completes it as
// it did (FinishPendingAction). Its form, text:
//   bellwig pending 1
//   witness <table id> <uid> <link>     the record the action writes first: an operation (link: its
//                                       EVENT) or an event (link: its STATUS)
//   set <uid> <before> <after>          an event's LAST NEXT COND0 COND3 before and after the action
//   delete <uid>                        an event the action deletes
//   end
// Dates are milliseconds since 1970 UTC or "-" for none. A file without "end" was cut short before
// the witness was written: the tables are as before. With the witness in its table, every set whose
// event still holds its "before" fields is written with its "after" fields and every delete still
// there is made; then the file is removed. Only a regular file is read.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

struct TEvent;

// The fields of an event that an action changes.
struct TEventSchedule
{
    wxDateTime LAST;
    wxDateTime NEXT;
    int32_t COND0 = 0;
    double COND3 = 0.0;

    static TEventSchedule Of(const TEvent& event);
    void Into(TEvent& event) const;
    bool operator==(const TEventSchedule& other) const;
};

struct TPendingAction
{
    int witnessTable = -1; // TABLE_OPERATION or TABLE_EVENT
    int32_t witnessUid = 0;
    int32_t witnessLink = 0;
    struct TSet
    {
        int32_t uid;
        TEventSchedule before;
        TEventSchedule after;
    };
    std::vector<TSet> sets;
    std::vector<int32_t> deletes;
};

// Runs the action as one change: `writeWitness` writes the witness (a record in the table's memory
// only, or one rewritten), then the sets and the deletes. True when the change is on the disk. False
// when a step or the commit failed: files and events are as before, and `withdrawWitness` has taken
// the witness out of the table's memory (it touches no file then).
bool RunPendingAction(const TPendingAction& action, const std::function<bool()>& writeWitness,
                      const std::function<bool()>& withdrawWitness);
// Completes or drops the action an older version's intent file describes, as above, as one change,
// and removes the file. True when there is none (left); false when a write failed (the file stays) or
// the entry is not a regular file (`problem` names it then). REQUIRES: the database is open.
bool FinishPendingAction(wxString* problem);
// Removes the intent file unread: the tables it spoke of are being replaced.
void DiscardPendingAction();
