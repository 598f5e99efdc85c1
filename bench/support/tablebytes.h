// The plain read a table load is measured against.
#pragma once

// Reads every byte of the seven table files of the database folder with read(), in 1 MiB blocks; the
// number of bytes read (a missing file counts nothing).
long long ReadTableBytes();
