#pragma once

#include <string>
#include <vector>

namespace roll {

class GameObject;

/// A loaded scene: its root objects in order. Owned by the world; a scene loaded from the
/// build table carries its build index (the persistent scene and made-up scenes have −1).
class Scene {
public:
  Scene(int handle, std::string name, std::string path, int buildIndex)
      : handle_(handle), name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

  int handle() const { return handle_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

private:
  friend class World;
  int handle_;
  std::string name_;
  std::string path_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<GameObject*> roots_;
};

}  // namespace roll
