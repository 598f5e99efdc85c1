// The plain read of a database folder's seven table files (read() in 1 MiB blocks on one thread), the
// floor of any load of them: prints its milliseconds. bench/startup.sh runs it beside each start.
// usage: bench_plainread DATABASE_DIR

#include "bench/support/tablebytes.h"
#include "core/folders.h"

#include <wx/init.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s DATABASE_DIR\n", argv[0]);
        return 2;
    }
    wxInitializer toolkit;
    SetDatabaseDirOverride(wxString::FromUTF8(argv[1]));
    const auto start = std::chrono::steady_clock::now();
    const long long bytes = ReadTableBytes();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (bytes <= 0)
    {
        std::fprintf(stderr, "no table files in %s\n", argv[1]);
        return 1;
    }
    std::printf("%.0f\n", took.count());
    return 0;
}
