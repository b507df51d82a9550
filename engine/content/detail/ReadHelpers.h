#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace roll {

class GameObject;

/// Pieces of reading JSON content that ObjectReader's two files share.
namespace detail {

/// "an integer", "a string", … for a wrong-type message.
std::string JsonTypeName(const nlohmann::json& v);
/// "wrong type: <what> is <expected>, not <what was given>".
std::string WrongType(const std::string& what, const std::string& expected, const nlohmann::json& got);
/// An integer within [lo, hi]; false for anything else.
bool ReadInt(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out);
/// A number that fits a float.
bool ReadFloat(const nlohmann::json& v, float& out);
/// "/Root/Child/…" of an object, for messages.
std::string ObjectPath(const GameObject* go);
std::vector<std::string> Split(const std::string& s, char sep);

}  // namespace detail
}  // namespace roll
