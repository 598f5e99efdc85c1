#include "app/helpcontroller.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace
{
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
        controller = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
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
    Controller() = nullptr;
}
