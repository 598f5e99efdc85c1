// The toolkit's own start: a program that shows one empty frame with a menu bar and a status bar, built
// against the same libraries as the program. Run it under bench_mapwatch for the floor of a start on this
// machine:
//   xvfb-run -a build-rel/bench/bench_mapwatch build-rel/bench/bench_emptyframe
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>

class EmptyFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "empty");
        auto* file = new wxMenu;
        file->Append(wxID_EXIT, "Exit");
        auto* bar = new wxMenuBar;
        bar->Append(file, "File");
        frame->SetMenuBar(bar);
        frame->CreateStatusBar();
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(EmptyFrameApp);
