#pragma once

#include "engine/EngineState.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

inline const std::string kDataDir = std::string(ROLL_TEST_DATA_DIR) + "/data";

/// A clean world and a loader on the test content folder (tests/engine/content/data).
class ContentTest : public ::testing::Test {
protected:
  ContentTest() {
    Clean();
    roll::ContentLoader::Init(kDataDir);
  }
  ~ContentTest() override {
    Clean();
    roll::ContentLoader::Shutdown();
  }
  static void Clean() { roll::ResetEngineState(); }

  static roll::ContentLoader& Loader() { return roll::ContentLoader::Get(); }

  /// Builds scene JSON into a fresh active scene and wakes it, as a scene load does.
  std::vector<roll::GameObject*> Load(std::string_view json, const std::string& fileName = "test.json") {
    roll::World& w = roll::World::Get();
    roll::Scene* s = w.CreateScene("test", fileName, -1);
    w.SetActiveScene(s);
    auto roots = Loader().BuildSceneText(json, fileName, *s);
    w.Wake(roots);
    return roots;
  }

  /// The ContentError that building the scene JSON throws (fails the test when none).
  roll::ContentError LoadError(std::string_view json, const std::string& fileName = "test.json") {
    try {
      Load(json, fileName);
    } catch (const roll::ContentError& e) {
      return e;
    }
    ADD_FAILURE() << "no ContentError for:\n" << json;
    return roll::ContentError("", "", "");
  }

  static roll::GameObject* Find(const std::vector<roll::GameObject*>& roots, std::string_view path) {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (roll::GameObject* r : roots) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      roll::Transform* t = r->transform()->Find(path.substr(slash + 1));
      return t ? t->gameObject() : nullptr;
    }
    return nullptr;
  }
};
