// The temporary files of writes in progress, removed when SIGINT, SIGTERM or SIGHUP ends the
// process, so that an interrupted batch leaves no hidden half-written file beside its outputs.
#pragma once

#include <sys/types.h>

namespace lumetra {

// Creates the file at path (open with O_CREAT | O_EXCL and flags) and records it, as one step the
// signal handlers see whole: a file created before a handler starts is removed by it, and none is
// created after. Returns the descriptor, or -1 with errno (EINTR once a handler is ending the
// process). entry is the record to release once the file has been renamed or removed, or -1 when
// every record is taken (the file is then unguarded).
int CreateTemporaryFile(const char* path, int flags, mode_t mode, int& entry);
void ReleaseTemporaryFile(int entry);

// Installs the handlers that remove the recorded files and then end the process by the same
// signal. Signals the process ignores stay ignored.
void RemoveTemporaryFilesOnSignals();

}  // namespace lumetra
