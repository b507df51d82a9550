#pragma once

// The standard coroutine library. Emscripten's libc++ 14 still has it only as
// <experimental/coroutine>; there its names are brought into std, so the engine spells them
// std:: on every platform.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// Clang 14 warns at every coroutine that it found its traits in std::experimental.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
