/*
 * Maps layer numbers 0 to 31 to names and back through one table built on first use. Numbers
 * outside that range are ignored or answered with an empty name.
 */
#include "engine/core/Layers.h"

#include <array>

namespace roll {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
const std::string kEmpty;
}  // namespace

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return kEmpty;
  return Names()[static_cast<std::size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this test an empty name would match one of them,
  // such as layer 3.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

void Layers::Clear() {
  for (auto& n : Names()) n.clear();
  Names()[0] = "Default";
}

}  // namespace roll
