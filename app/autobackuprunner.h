// The day's automatic backup on a worker thread, started once the main window is shown.
//
// The worker runs MakeAutoBackup over the table files alone, never a table object, so the program
// goes on while it works. A facade write to the table file being copied waits for that one copy
// (dbengine/tablegate.h) with "Идёт резервное копирование…" in the status bar and a busy cursor, so
// the archive holds each table as it stood before or after the change. A timer on the GUI thread shows
// the worker's progress in a bar at the right of the status bar (its tooltip gives the percentage) and,
// once it has ended, removes the bar; a failure is told in the status text. A crash or a kill while it
// works leaves at most the archive's temporary file (see dbengine/backup.cpp), which the next start
// removes.
//
// Only one runs at a time. Wait() lets a command that copies, replaces or clears the database finish
// the backup first; Stop() ends it early (no archive is made, its temporary file is removed) and joins
// the worker, so no thread outlives the runner.
#pragma once

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <atomic>
#include <functional>
#include <thread>

class CAutoBackupRunner : public wxEvtHandler
{
public:
    CAutoBackupRunner();
    // Stop().
    ~CAutoBackupRunner() override;
    CAutoBackupRunner(const CAutoBackupRunner&) = delete;
    CAutoBackupRunner& operator=(const CAutoBackupRunner&) = delete;

    // Starts the backup of the table files of `databaseFolder` into `backupFolder` for the day of
    // `now` (MakeAutoBackup), its progress and result shown in `frame`'s status bar. `ended` (may be
    // empty) runs on the GUI thread once the backup has ended by itself or through Wait, made or failed:
    // the folder's archives may have changed either way; not after Stop. Nothing happens while a backup
    // runs. REQUIRES: the GUI thread; the database is open.
    void Start(wxFrame* frame, const wxString& backupFolder, const wxString& databaseFolder,
               const wxDateTime& now, std::function<void()> ended = {});
    // True from Start until the worker has been joined.
    bool IsRunning() const { return m_thread.joinable(); }
    // Waits for a running backup with a busy cursor and the waiting message in the status bar, then
    // reports its result as when it ends by itself. Harmless when none runs.
    void Wait();
    // Asks a running backup to stop at its next block and joins it; nothing is reported.
    void Stop();
    // Shows the failure text again when the last backup has ended and failed (the start-up steps
    // after the window may have written over it).
    void ShowFailure();
    // The progress bar in the status bar while the backup runs; null otherwise.
    wxGauge* GetGauge() const { return m_gauge; }

    // Test seam: while held, the worker pauses at every block until released or stopped.
    static void HoldForTesting(bool hold);
    // True while the worker sits in such a pause.
    static bool IsHeldForTesting();

private:
    void OnTimer(wxTimerEvent& event);
    void OnBarSize(wxSizeEvent& event);
    bool Progress(wxFileOffset done, wxFileOffset total);
    void ShowProgress();
    void PlaceGauge();
    void RemoveGauge();
    // Joins the worker and shows its result.
    void Finish();
    // Joins the worker, then takes down the timer, the wait handler and the progress bar.
    void Join();

    std::thread m_thread;
    std::atomic<int> m_percent{0};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_stop{false};
    bool m_ok = false; // written by the worker, read after the join
    bool m_failed = false;
    wxTimer m_timer;
    wxWeakRef<wxFrame> m_frame;
    wxWeakRef<wxGauge> m_gauge;
    std::function<void()> m_ended;
};
