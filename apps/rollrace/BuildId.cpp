#include "apps/rollrace/BuildId.h"

#if defined(__linux__) && __has_include(<link.h>)
#include <elf.h>
#include <link.h>
#define ROLL_HAS_BUILD_ID 1
#endif

#include <cstdio>
#include <cstring>

namespace {

#ifdef ROLL_HAS_BUILD_ID
// The GNU build id note of the main program (the first object dl_iterate_phdr reports).
int FindBuildId(dl_phdr_info* info, std::size_t, void* data) {
  auto* out = static_cast<std::string*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    const char* at = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
    const char* end = at + segment.p_memsz;
    while (at + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, at, sizeof note);
      const char* name = at + sizeof note;
      const char* desc = name + ((note.n_namesz + 3) & ~3u);
      if (desc + note.n_descsz > end) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        for (unsigned k = 0; k < note.n_descsz; ++k) {
          char hex[3];
          std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(desc[k]));
          *out += hex;
        }
        return 1;
      }
      at = desc + ((note.n_descsz + 3) & ~3u);
    }
  }
  return 1;  // only the main program is looked at
}
#endif

}  // namespace

std::string GameBuildId() {
  std::string id;
#ifdef ROLL_HAS_BUILD_ID
  dl_iterate_phdr(FindBuildId, &id);
#endif
  return std::string("rollrace ") + ROLLRACE_VERSION + (id.empty() ? "" : "+" + id);
}
