#include "app/helpcontroller.h"

namespace
{
wxHtmlHelpController*& Controller()
{
    static wxHtmlHelpController* controller = nullptr;
    return controller;
}
} // namespace

wxHtmlHelpController* GetHelpController()
{
    wxHtmlHelpController*& controller = Controller();
    if (!controller)
        controller = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
    return controller;
}

void DeleteHelpController()
{
    delete Controller();
    Controller() = nullptr;
}
