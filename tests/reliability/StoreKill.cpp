// store_kill: a writer process is killed with SIGKILL at random instants while it writes to a
// store; after every kill the store must open without a warning and hold every write the
// writer had seen succeed (and at most the one write it was in the middle of, whole or not at
// all). The writes mix ints, floats, strings of up to a few kilobytes (invalid UTF-8
// included) and deletes, and the kills fall inside `Open` as well as between and inside writes.
//
//   store_kill [--kills N] [--seed S] [--dir DIR]
//
// Exit 0 when nothing was lost, 1 otherwise.
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

using namespace roll;
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

// Write number `i` of the endless sequence: which key, and its new value (none: a delete).
struct Op {
  std::string key;
  std::optional<Value> value;
};

std::string Payload(std::uint32_t i) {
  std::string text(static_cast<std::size_t>((i * 2654435761u) % 3000), '\0');
  std::uint32_t x = i * 747796405u + 1;
  for (char& c : text) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);  // any byte: NULs, controls, invalid UTF-8
  }
  return text;
}

Op OpAt(std::uint32_t i) {
  switch (i % 10) {
    case 6:
    case 7: return {"s" + std::to_string(i % 5), Value(Payload(i))};
    case 8: return {"f" + std::to_string(i % 3), Value(std::bit_cast<float>(i * 2246822519u))};
    case 9: return {"k" + std::to_string((i / 10) % 13), std::nullopt};
    default: return {"k" + std::to_string(i % 13), Value(static_cast<int>(i))};
  }
}

bool Apply(KeyValueStore& store, const Op& op) {
  if (!op.value) return store.DeleteKey(op.key);
  if (auto* v = std::get_if<int>(&*op.value)) return store.SetInt(op.key, *v);
  if (auto* v = std::get_if<float>(&*op.value)) return store.SetFloat(op.key, *v);
  return store.SetString(op.key, std::get<std::string>(*op.value));
}

// What the store holds under `key`, in the type the model expects there.
bool Holds(const KeyValueStore& store, const std::string& key, const std::optional<Value>& expected) {
  if (!expected) return !store.HasKey(key);
  if (!store.HasKey(key)) return false;
  if (auto* v = std::get_if<int>(&*expected)) return store.GetInt(key, ~*v) == *v;
  if (auto* v = std::get_if<float>(&*expected))
    return std::bit_cast<std::uint32_t>(store.GetFloat(key, 0)) == std::bit_cast<std::uint32_t>(*v) &&
           store.GetInt(key, -7) == -7;
  const auto& s = std::get<std::string>(*expected);
  return store.GetString(key, s + "x") == s;
}

// The writer: opens the store and writes from op `first` on, telling the parent after each
// write that succeeded. It never stops by itself; the parent kills it.
[[noreturn]] void Writer(const fs::path& file, std::uint32_t first, int ackFd) {
  log::SetLevel(log::Level::Off);
  auto store = KeyValueStore::Open(file);
  if (!store) _exit(3);
  for (std::uint32_t i = first;; ++i) {
    if (!Apply(*store, OpAt(i))) _exit(4);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 500;
  std::uint32_t seed = 1;
  fs::path dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--kills" && i + 1 < argc) {
      kills = std::atoi(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: store_kill [--kills N] [--seed S] [--dir DIR]\n");
      return 2;
    }
  }
  bool ownDir = dir.empty();
  if (ownDir) {
    std::string pattern = (fs::temp_directory_path() / "rollrace-store-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    dir = pattern;
  }
  fs::create_directories(dir);
  const fs::path file = dir / "prefs.db";
  std::mt19937 random(seed);

  std::map<std::string, std::optional<Value>> model;  // every key ever written, as it must be
  std::uint32_t next = 0;                             // the first op the next writer does
  long acknowledged = 0, landedInFlight = 0, earlyKills = 0;
  int lost = 0, round = 0;
  for (; round < kills && lost == 0; ++round) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 2;
    pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
      close(pipeFds[0]);
      Writer(file, next, pipeFds[1]);
    }
    close(pipeFds[1]);

    // The kill instant: after a random number of acknowledged writes (none: inside Open), and
    // a random spin after that, so it falls anywhere in the writer's cycle.
    const int waitFor =
        std::uniform_int_distribution<int>(0, 12)(random) == 0 ? 0 : std::uniform_int_distribution<int>(1, 30)(random);
    std::uint32_t last = next;
    bool any = false;
    for (int seen = 0; seen < waitFor; ++seen) {
      std::uint32_t i = 0;
      if (read(pipeFds[0], &i, sizeof i) != sizeof i) break;
      last = i;
      any = true;
    }
    for (int n = std::uniform_int_distribution<int>(0, 3000)(random); n > 0; --n) sched_yield();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      std::printf("kill %d: the writer stopped by itself (status %d)\n", round, status);
      ++lost;
      break;
    }
    // Acknowledgements still in the pipe were sent before the kill: those writes count too.
    std::uint32_t i = 0;
    while (read(pipeFds[0], &i, sizeof i) == sizeof i) {
      last = i;
      any = true;
    }
    close(pipeFds[0]);
    if (!any) ++earlyKills;

    // Every acknowledged op is in the model; the op after them may have landed or not.
    const std::uint32_t firstUnacked = any ? last + 1 : next;
    for (std::uint32_t op = next; op < firstUnacked; ++op) {
      Op o = OpAt(op);
      model[o.key] = o.value;
      ++acknowledged;
    }
    const Op inFlight = OpAt(firstUnacked);

    log::Capture capture;
    auto store = KeyValueStore::Open(file);
    if (!store) {
      std::printf("kill %d: the store does not open\n", round);
      ++lost;
      break;
    }
    for (const auto& record : capture.records()) {
      std::printf("kill %d: opening said: %s\n", round, record.text.c_str());
      ++lost;
    }
    for (const auto& [key, value] : model) {
      if (key == inFlight.key) continue;
      if (!Holds(*store, key, value)) {
        std::printf("kill %d: '%s' lost its acknowledged value\n", round, key.c_str());
        ++lost;
      }
    }
    const auto before = model.count(inFlight.key) ? model[inFlight.key] : std::optional<Value>();
    if (Holds(*store, inFlight.key, inFlight.value)) {
      model[inFlight.key] = inFlight.value;
      ++landedInFlight;
    } else if (!Holds(*store, inFlight.key, before)) {
      std::printf("kill %d: '%s' holds neither its acknowledged value nor the write in flight\n", round,
                  inFlight.key.c_str());
      ++lost;
    }
    next = firstUnacked + 1;
  }

  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) aside.push_back(entry.path());
  for (const auto& p : aside) std::printf("kept aside as damaged: %s\n", p.filename().c_str());
  lost += static_cast<int>(aside.size());

  std::printf(
      "store kill: %d writers killed (%ld before their first write was acknowledged), %ld acknowledged writes, all "
      "checked after every kill, %ld writes in flight landed whole, %d lost\n",
      round, earlyKills, acknowledged, landedInFlight, lost);
  if (ownDir) fs::remove_all(dir);
  return lost == 0 ? 0 : 1;
}
