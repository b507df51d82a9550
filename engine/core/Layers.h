#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace roll {

/// The names of the 32 layers (loaded from content at start-up).
class Layers {
public:
  static void SetName(int layer, std::string name);
  /// "" for a layer without a name or outside 0 to 31.
  static const std::string& LayerToName(int layer);
  /// −1 when no layer has this name.
  static int NameToLayer(std::string_view name);
  static void Clear();
};

/// A set of layers: layer i is in the mask when bit i is set.
struct LayerMask {
  std::uint32_t value = 0;
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  /// The mask of the named layers; unknown names are skipped.
  template <class... Names>
  static LayerMask GetMask(Names... names) {
    LayerMask m;
    for (std::string_view n : {std::string_view(names)...}) {
      int l = Layers::NameToLayer(n);
      if (l >= 0) m.value |= 1u << l;
    }
    return m;
  }
  static int NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }
  static const std::string& LayerToName(int layer) { return Layers::LayerToName(layer); }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace roll
