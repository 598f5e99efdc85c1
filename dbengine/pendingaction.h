// A change of scheduled payments that writes more than one record (a payment: the operation, then its
// event; a postponement: the copy, then the event it came from), made all-or-nothing across a kill.
//
// The intent file "event.pending" of the database folder, text, written whole before the first write
// of the action and removed after its last:
//   bellwig pending 1
//   witness <table id> <uid> <link>     the record the action writes first: an operation (link: its
//                                       EVENT) or an event (link: its STATUS)
//   set <uid> <before> <after>          an event's LAST NEXT COND0 COND3 before and after the action
//   delete <uid>                        an event the action deletes
//   end
// Dates are milliseconds since 1970 UTC or "-" for none. Older data simply has no such file.
//
// Order of an action, all under the gates of the events and the operations (dbengine/tablegate.h):
//   1. the intent file is written (a kill inside it leaves a file without "end": taken for none);
//   2. the witness record is appended, whole (the engine counts it after its bytes are written);
//   3. the sets, then the deletes (each a single in-place write or an ordered delete of the engine);
//   4. the intent file is removed.
// What a kill leaves, and what the open of the database (FinishPendingAction) makes of it:
//   - before 2 (or a file without "end"): the tables as before; the file is removed;
//   - after 2: the witness is in its table; every set whose event still holds its "before" fields is
//     written with its "after" fields, every delete still there is made, then the file is removed:
//     the tables as after the action, with one payment.
// A write that fails (the disk full) before 2 leaves the tables as before; one that fails in 3 puts
// back what 3 wrote and withdraws the witness. Only when a put-back fails too does the file stay, and
// the next open completes the action.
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

// Runs the action in the order above: `writeWitness` makes step 2 (it writes a record that is in the
// table's memory only, or rewrites one) and `withdrawWitness` takes that record out of the table
// again. True when every step was written. False when a step failed: the witness is withdrawn and the
// events are as before, short of a put-back that failed too (the file then stays for the next open).
// A pending action left by an earlier failure is completed first (false when it cannot be).
bool RunPendingAction(const TPendingAction& action, const std::function<bool()>& writeWitness,
                      const std::function<bool()>& withdrawWitness);
// Completes or drops the action the intent file describes, as above, and removes the file. True when
// there is none (left), false when a write failed (the file stays). REQUIRES: the database is open.
bool FinishPendingAction();
// Removes the intent file unread: the tables it spoke of are being replaced.
void DiscardPendingAction();
