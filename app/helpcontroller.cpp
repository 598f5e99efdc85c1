/*
 * Keeps one controller pointer and one book path in function-local statics, which the functions
 * here reach by reference. The book may be set before or after the controller exists: SetHelpBook
 * stores the path and adds it at once to an existing controller, and otherwise GetHelpController
 * adds it on creation.
 */
#include "app/helpcontroller.h"

#include "gui/closekey.h"

#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/log.h>

namespace
{
// The toolkit's help controller with a help window that Escape closes.
class CHelpController : public wxHtmlHelpController
{
public:
    CHelpController() : wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr) {}

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        // The lambda captures the frame it is bound to, so its pointer is valid whenever it runs.
        frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) { CloseOnEscape(frame, event); });
        return frame;
    }
};

wxHtmlHelpController*& Controller()
{
    static wxHtmlHelpController* controller = nullptr;
    return controller;
}

wxString& Book()
{
    static wxString book;
    return book;
}

void AddBook(wxHtmlHelpController* controller)
{
    if (Book().empty())
        return;
    wxLogNull quiet; // a missing book shows when help is asked for, not before
    controller->AddBook(wxFileName(Book()), false);
}
} // namespace

wxHtmlHelpController* GetHelpController()
{
    wxHtmlHelpController*& controller = Controller();
    if (!controller)
    {
        controller = new CHelpController;
        AddBook(controller);
    }
    return controller;
}

wxHtmlHelpController* FindHelpController()
{
    return Controller();
}

void SetHelpBook(const wxString& path)
{
    Book() = path;
    if (Controller())
        AddBook(Controller());
}

void DeleteHelpController()
{
    delete Controller();
    // Without this reset GetHelpController would hand out the deleted object.
    Controller() = nullptr;
}
