// Program entry. The main window is not built yet: say so instead of pretending.
#include <cstdio>

int main()
{
    std::puts("bellwig: the main window is not built yet; nothing to run.");
    return 0;
}
