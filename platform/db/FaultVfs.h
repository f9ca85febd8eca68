// The engine's file layer as every connection of ours uses it: the system's own, passed through, except
// that a write meets the failure a test has switched on (FileSystem::SetWriteFault) as the system's
// would reach the engine: a full disk as "database or disk is full", any other as an I/O error.
#pragma once

namespace platform::db {

// The name to open connections with; the layer is registered on the first call.
const char* FaultVfsName();

// The error number that the last failing file operation of this thread met, forgotten once taken.
// The engine's own record of it is kept on some of its paths only and outlives the failure.
int TakeFileError();

} // namespace platform::db
