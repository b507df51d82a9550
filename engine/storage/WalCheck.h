#pragma once

#include <string>
#include <string_view>

namespace roll {

/// Reads an SQLite write-ahead log (the bytes of a "-wal" file) the way SQLite recovers it,
/// and tells whether it is damaged: something SQLite would silently drop although it cannot
/// be the tail of an interrupted write. That is a log shorter than its header, a header that
/// fails its checksum, or a frame that fails its checksum while a later transaction of the
/// same log follows it (that transaction began only after the broken one was on disk). An
/// empty log, frames left over from an earlier generation of the log, and a torn last
/// transaction are not damage. `why` says what is wrong when the result is true.
bool IsDamagedWal(std::string_view bytes, std::string* why);

}  // namespace roll
