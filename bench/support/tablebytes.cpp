/*
 * Passes each table file through one static buffer and adds up the byte counts, ignoring the
 * contents. The buffer is allocated on the first call and reused afterwards.
 */
#include "bench/support/tablebytes.h"

#include "core/folders.h"
#include "dbengine/tablegate.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

long long ReadTableBytes()
{
    static std::vector<char> block(1 << 20);
    long long total = 0;
    for (const char* name : kTableFileNames)
    {
        const int fd = open((GetDatabaseDir() + name).fn_str(), O_RDONLY);
        if (fd < 0)
            continue;
        for (ssize_t got; (got = read(fd, block.data(), block.size())) > 0;)
            total += got;
        close(fd);
    }
    return total;
}
