// Answers the modal dialogs of a test from a script, in order, and records every one shown.
//
// While a ModalScript lives, every ShowModal (message boxes, file dialogs, the program's own dialogs)
// is handed to the next answer instead of running. An answer returns the dialog's result (wxID_OK,
// wxID_YES, ...), or wxID_NONE to let the dialog really run (drive it with CallAfter then). A dialog
// beyond the script fails the test and is answered with wxID_CANCEL, so a run never hangs.
#pragma once

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

class ModalScript : public wxModalDialogHook
{
public:
    using Answer = std::function<int(wxDialog*)>;

    struct Shown
    {
        std::string kind; // "message", "file", "choice" or the dialog's type name (typeid)
        wxString text;    // a message box's message, otherwise the title
        wxString caption; // a message box's caption
        long style = 0;   // a message box's style
    };

    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }

    ModalScript& Then(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        return *this;
    }
    // Shorthands: a fixed result; a file dialog that returns `path` typed with the filter `filter`
    // chosen (-1 leaves the dialog's own; the native dialog takes its selection from the event loop,
    // which is run until it has it).
    ModalScript& Then(int result)
    {
        return Then([result](wxDialog*) { return result; });
    }
    ModalScript& ThenFile(const wxString& path, int filter = -1)
    {
        return Then(
            [path, filter](wxDialog* dialog)
            {
                auto* file = dynamic_cast<wxFileDialog*>(dialog);
                if (!file)
                    return static_cast<int>(wxID_CANCEL);
                if (filter >= 0)
                    file->SetFilterIndex(filter);
                // GTK's chooser takes the path asynchronously, slowly on a loaded machine: wait up to
                // 10 s, handing the path over again now and then.
                for (int i = 0; i < 2000 && file->GetPath() != path; ++i)
                {
                    if (i % 200 == 0)
                        file->SetPath(path);
                    wxYield();
                    wxMilliSleep(5);
                }
                EXPECT_EQ(file->GetPath(), path);
                return static_cast<int>(wxID_OK);
            });
    }

    const std::vector<Shown>& GetShown() const { return m_shown; }
    size_t Pending() const { return m_answers.size(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_shown.push_back(Describe(dialog));
        if (m_answers.empty())
        {
            ADD_FAILURE() << "unexpected dialog: " << m_shown.back().kind << " \""
                          << m_shown.back().text.utf8_str().data() << "\"";
            return wxID_CANCEL;
        }
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    static Shown Describe(wxDialog* dialog)
    {
        Shown shown;
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
        {
            shown.kind = "message";
            shown.text = message->GetMessage();
            shown.caption = message->GetTitle();
            shown.style = message->GetMessageDialogStyle();
            return shown;
        }
        if (dynamic_cast<wxFileDialog*>(dialog))
            shown.kind = "file";
        else if (dynamic_cast<wxSingleChoiceDialog*>(dialog))
            shown.kind = "choice";
        else
            shown.kind = typeid(*dialog).name();
        shown.text = dialog->GetTitle();
        return shown;
    }

    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
};
