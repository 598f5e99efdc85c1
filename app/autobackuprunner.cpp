/*
 * Runs the day's backup on a worker thread while the window work stays on the GUI thread. The
 * worker publishes its percentage and its end through atomics, which a timer polls to redraw the
 * gauge or to call Finish. Finish and Stop both end in Join, which takes down what Start set up;
 * only Finish goes on to report a failure and call the ended callback.
 */
#include "app/autobackuprunner.h"

#include "app/autobackup.h"
#include "dbengine/tablegate.h"
#include "gui/statustext.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <chrono>
#include <memory>

namespace
{
const int kPollMilliseconds = 100;
const int kGaugeWidth = 160;
std::atomic<bool> g_Hold{false};
std::atomic<bool> g_Held{false};

wxStatusBar* TopStatusBar()
{
    wxFrame* frame = dynamic_cast<wxFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return frame ? frame->GetStatusBar() : nullptr;
}

// "Идёт резервное копирование…" in the main window's status text, painted at once because the GUI
// thread is about to wait, with a busy cursor; what the field held before comes back afterwards.
class CWaitingMessage
{
public:
    CWaitingMessage() : m_bar(TopStatusBar())
    {
        if (!m_bar || m_bar->GetFieldsCount() < 1)
            return;
        m_before = m_bar->GetStatusText(0);
        m_bar->SetStatusText(Text(), 0);
        m_bar->Update();
    }
    ~CWaitingMessage()
    {
        // Puts the old text back only while the message still stands, so a text written over it in
        // the meantime is kept.
        if (m_bar && m_bar->GetFieldsCount() > 0 && m_bar->GetStatusText(0) == Text())
            m_bar->SetStatusText(m_before, 0);
    }
    CWaitingMessage(const CWaitingMessage&) = delete;
    CWaitingMessage& operator=(const CWaitingMessage&) = delete;

private:
    static wxString Text() { return _(L"Идёт резервное копирование…"); }

    wxBusyCursor m_busy;
    // A weak reference, so it turns null if the status bar is destroyed during the wait.
    wxWeakRef<wxStatusBar> m_bar;
    wxString m_before;
};

// A facade write waits for the table being copied: the user sees why.
void OnTableWait(bool waiting)
{
    // Static because the message has to outlive the call: it is created when the wait begins and
    // destroyed by the later call that ends it.
    static std::unique_ptr<CWaitingMessage> message;
    if (waiting)
        message.reset(new CWaitingMessage);
    else
        message.reset();
}
} // namespace

CAutoBackupRunner::CAutoBackupRunner() : m_timer(this)
{
    Bind(wxEVT_TIMER, &CAutoBackupRunner::OnTimer, this);
}

CAutoBackupRunner::~CAutoBackupRunner()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    Stop();
}

void CAutoBackupRunner::HoldForTesting(bool hold)
{
    g_Hold = hold;
}

bool CAutoBackupRunner::IsHeldForTesting()
{
    return g_Held;
}

void CAutoBackupRunner::Start(wxFrame* frame, const wxString& backupFolder, const wxString& databaseFolder,
                              const wxDateTime& now, std::function<void()> ended)
{
    if (IsRunning())
        return;
    m_frame = frame;
    m_ended = std::move(ended);
    // The state of the last run is reset before the thread exists, since the new worker reads
    // m_stop and writes the others.
    m_percent = 0;
    m_done = false;
    m_stop = false;
    m_ok = false;
    m_failed = false;
    SetTableWaitHandler(OnTableWait);
    // The worker gets its own copies of the paths: it shares no string with the GUI thread.
    const wxString backup(backupFolder.wc_str());
    const wxString database(databaseFolder.wc_str());
    m_thread = std::thread(
        [this, backup, database, now]
        {
            m_ok = MakeAutoBackup(backup, now, database,
                                  [this](wxFileOffset done, wxFileOffset total)
                                  { return Progress(done, total); });
            m_done = true;
        });
    ShowProgress();
    m_timer.Start(kPollMilliseconds);
}

// On the worker.
bool CAutoBackupRunner::Progress(wxFileOffset done, wxFileOffset total)
{
    // Testing m_stop here lets Stop end a held worker; otherwise its join would wait until the
    // hold is released.
    while (g_Hold && !m_stop)
    {
        g_Held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    g_Held = false;
    // The guard avoids a division by zero. For example, 512 of 2048 gives 25.
    if (total > 0)
        m_percent = static_cast<int>(done * 100 / total);
    return !m_stop;
}

void CAutoBackupRunner::ShowProgress()
{
    wxStatusBar* bar = m_frame ? m_frame->GetStatusBar() : nullptr;
    if (!bar)
        return;
    if (!m_gauge)
    {
        m_gauge =
            new wxGauge(bar, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
        // The gauge is placed by hand over the first field, so it has to follow each resize of the
        // bar.
        bar->Bind(wxEVT_SIZE, &CAutoBackupRunner::OnBarSize, this);
        PlaceGauge();
    }
    const int percent = std::min(100, std::max(0, int(m_percent)));
    m_gauge->SetValue(percent);
    m_gauge->SetToolTip(wxString::Format(_(L"Резервное копирование базы данных: %d%%"), percent));
}

void CAutoBackupRunner::PlaceGauge()
{
    if (!m_gauge)
        return;
    wxStatusBar* bar = static_cast<wxStatusBar*>(m_gauge->GetParent());
    wxRect field;
    if (!bar->GetFieldRect(0, field))
        return;
    // At most half the field is covered, leaving room for its text: a field 200 wide gets a gauge
    // of 100, one 600 wide gets the full 160.
    const int width = std::min(kGaugeWidth, field.width / 2);
    m_gauge->SetSize(field.GetRight() - width, field.y + 1, width, std::max(1, field.height - 2));
}

void CAutoBackupRunner::OnBarSize(wxSizeEvent& event)
{
    // Skipping lets the status bar handle its own resize as well.
    event.Skip();
    PlaceGauge();
}

void CAutoBackupRunner::RemoveGauge()
{
    if (!m_gauge)
        return;
    // The bar outlives the gauge, so without this each run would leave another handler bound to
    // it.
    m_gauge->GetParent()->Unbind(wxEVT_SIZE, &CAutoBackupRunner::OnBarSize, this);
    m_gauge->Destroy();
    m_gauge = nullptr;
}

void CAutoBackupRunner::OnTimer(wxTimerEvent&)
{
    if (m_done)
        Finish();
    else
        ShowProgress();
}

void CAutoBackupRunner::Wait()
{
    if (!IsRunning())
        return;
    CWaitingMessage message;
    Finish();
}

void CAutoBackupRunner::Stop()
{
    if (!IsRunning())
        return;
    // Set before the join, which would otherwise last until the whole backup is done.
    m_stop = true;
    Join();
}

void CAutoBackupRunner::Finish()
{
    if (!IsRunning())
        return;
    // Joined first: m_ok is a plain bool, and only the join makes the worker's write to it visible
    // here.
    Join();
    m_failed = !m_ok;
    ShowFailure();
    if (m_ended)
        m_ended();
}

void CAutoBackupRunner::Join()
{
    // After the join IsRunning is false, and the worker can no longer touch this object.
    m_thread.join();
    m_timer.Stop();
    SetTableWaitHandler(nullptr);
    RemoveGauge();
}

void CAutoBackupRunner::ShowFailure()
{
    if (m_failed && !IsRunning() && m_frame) // the program goes on: the status bar tells
        ShowStatusText(m_frame, _(L"Не удалось создать ежедневную резервную копию базы данных"));
}
