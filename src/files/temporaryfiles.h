// The temporary files of writes in progress, removed when SIGINT, SIGTERM or SIGHUP ends the
// process, so that an interrupted batch leaves no hidden half-written file beside its outputs.
#pragma once

namespace lumetra {

// Records a temporary file's path; returns its entry, or -1 when every entry is taken (the file is
// then written unguarded). The entry is released once the file has been renamed or removed.
int RegisterTemporaryFile(const char* path);
void ReleaseTemporaryFile(int entry);

// Installs the handlers that remove the registered files and then end the process by the same
// signal. Signals the process ignores stay ignored.
void RemoveTemporaryFilesOnSignals();

}  // namespace lumetra
