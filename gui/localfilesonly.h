// The toolkit's virtual file system without its network handlers: linking the network library
// registers one that fetches http:// and ftp:// addresses, so an HTML window (help, reports, schedules,
// previews) would load what a page points to on the network. Links the user follows still go to the
// browser; no page of the program loads anything from the network.
#pragma once

// Takes every handler that opens network addresses out of the file system's list; call once the
// toolkit's modules are initialised (they add theirs then).
void RemoveNetworkFileHandlers();
