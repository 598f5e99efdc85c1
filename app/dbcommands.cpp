// The "База данных" commands of the main window: backup, restore from a file or from an automatic
// archive, clearing, and the restart that follows a successful restore or clearing.
//
// A backup and a restore show their progress in a box (CWorkProgress) whose "Cancel" stops a backup
// at any point, leaving no archive, and a restore until its copies are verified, leaving the database
// as it was; the replacement of the files is never stopped halfway.
//
// A running automatic backup is let finish before any of them copies, replaces or clears the files.
// Every command that closes or replaces the database first makes every page drop its data, so no
// window or model holds a record of the old database while a message box runs the event loop. After
// a command that failed, the program goes on with the database that is open again (the visible page
// is refreshed; the others are refreshed when selected), or, when none could be opened, says so and
// closes the window.
#include "app/appframe.h"

#include "app/appmain.h"
#include "app/dbfiles.h"
#include "app/workprogress.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "pages/page.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

namespace
{
wxString BackupWildcard()
{
    return _(L"Файлы резервных копий ( *.zip )|*.zip|Все файлы ( *.* )|*.*");
}

void ShowError(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption, wxOK | wxICON_ERROR, nullptr);
}

void ShowInformation(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption, wxOK | wxICON_INFORMATION, nullptr);
}

wxString ClearingFailedText(const wxString& file)
{
    return wxString::Format(_(L"Не удалось очистить базу данных: файл не удаётся удалить или "
                              L"создать:\n%s\nБаза данных осталась прежней."),
                            file);
}

wxString LeftoverFileText(const wxString& file)
{
    return wxString::Format(_(L"База данных очищена, но файл прежней базы данных не удаётся удалить:\n%s"),
                            file);
}
} // namespace

void appFrame::OnBackup(wxCommandEvent&)
{
    wxFileDialog dialog(this, _(L"Создание резервной копии"), wxEmptyString, wxEmptyString, BackupWildcard(),
                        wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxGetApp().WaitForAutoBackup();
    const wxString caption = _(L"Резервное копирование");
    bool written = false;
    bool cancelled = false;
    {
        CWorkProgress progress(this, caption, _(L"Создание резервной копии базы данных..."));
        written = BackupDatabaseFiles(GetDatabaseDir(), dialog.GetPath(), progress.Callback());
        cancelled = progress.WasCancelled();
    }
    if (!written && !cancelled)
        ShowError(_(L"Не удалось создать резервную копию базы данных"), caption);
}

void appFrame::OnRestoreFromFile(wxCommandEvent&)
{
    wxFileDialog dialog(this, _(L"Восстановление из резервной копии"), wxEmptyString, wxEmptyString,
                        BackupWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    RestoreFromArchive(dialog.GetPath());
}

void appFrame::OnRestoreAutoBackup(wxCommandEvent& event)
{
    const auto archive = m_archives.find(event.GetId());
    if (archive == m_archives.end())
        return;
    const wxString path = archive->second; // the end of the day's backup may rebuild the items meanwhile
    if (wxMessageBox(_(L"Вы действительно хотите восстановить базу данных на выбранную дату?"),
                     _(L"Восстановление базы данных"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    RestoreFromArchive(path);
}

void appFrame::RestoreFromArchive(const wxString& path)
{
    wxGetApp().WaitForAutoBackup();
    ReleasePages();
    bool cancelled = false;
    if (RestoreWithProgress(path, cancelled))
    {
        ShowInformation(_(L"База данных успешно восстановлена из резервной копии."), _(L"Восстановление"));
        Restart();
        return;
    }
    if (!cancelled)
        ShowError(_(L"Не удалось восстановить базу данных из резервной копии"), _(L"Восстановление"));
    if (!IsDatabaseOpen() && !OpenDatabase())
    {
        EndWithoutDatabase();
        return;
    }
    RefreshCurrentPage();
}

bool appFrame::RestoreWithProgress(const wxString& path, bool& cancelled)
{
    CWorkProgress progress(this, _(L"Восстановление"), _(L"Чтение резервной копии..."));
    const TBackupProgress show = progress.Callback();
    const auto step = [&](wxFileOffset done, wxFileOffset total)
    {
        if (!show(done, total))
            return false;
        if (done == total) // the files are replaced from here on, whole, without a way back
            progress.EnterFinalStep(_(L"Замена файлов базы данных..."));
        return true;
    };
    const bool restored = RestoreDatabase(path, step);
    cancelled = progress.WasCancelled();
    return restored;
}

void appFrame::OnClearDatabase(wxCommandEvent&)
{
    const wxString caption = _(L"Очистка базы данных");
    if (wxMessageBox(_(L"Вы действительно хотите очистить базу данных?\nВсе данные будут утеряны!"), caption,
                     wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;

    wxGetApp().WaitForAutoBackup();
    ReleasePages();
    wxString problem;
    switch (ClearDatabaseFiles(problem))
    {
        case CLEAR_NO_DATABASE:
            EndWithoutDatabase();
            return;
        case CLEAR_KEPT:
            ShowError(ClearingFailedText(problem), caption);
            RefreshCurrentPage();
            return;
        case CLEAR_LEFTOVER:
            ShowError(LeftoverFileText(problem), caption);
            break;
        case CLEAR_DONE:
            break;
    }

    if (wxMessageBox(_(L"База данных очищена.\nСоздать стандартные счета и статьи?"), caption,
                     wxYES_NO | wxICON_QUESTION, this) == wxYES)
    {
        if (CreateDefaultData())
            ShowInformation(_(L"База данных создана."), caption);
        else
            ShowError(_(L"Не удалось создать стандартные счета и статьи."), caption);
    }
    Restart();
}

void appFrame::ReleasePages()
{
    for (CPage* page : m_pages)
        if (page)
            page->ReleaseData();
}

void appFrame::RefreshCurrentPage()
{
    if (CPage* page = GetPage(m_notebook->GetSelection()))
        page->RefreshData();
}

void appFrame::Restart()
{
    wxGetApp().RequestRestart();
    Close();
}

void appFrame::EndWithoutDatabase()
{
    ShowError(_(L"Базу данных не удаётся открыть. Программа будет закрыта."), GetTitle());
    Close(true);
}
