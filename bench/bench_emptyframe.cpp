// The toolkit's own start: a program that shows one empty frame, built against the same libraries as
// the program. Run it under bench_mapwatch for the floor of a start on this machine:
//   xvfb-run -a build-rel/bench/bench_mapwatch build-rel/bench/bench_emptyframe
#include <wx/app.h>
#include <wx/frame.h>

class EmptyFrameApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new wxFrame(nullptr, wxID_ANY, "empty"))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(EmptyFrameApp);
