#include "InputFixture.h"

#include "engine/input/InputScriptError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace roll;

TEST_F(InputTest, ScriptDrivesKeysTouchesMouseAndText) {
  // The text mixes what a parser must accept: comment and blank lines, leading spaces, a CRLF
  // ending, a trailing comment, key names in either case, and a frame 2 line that comes after
  // frame 4.
  script.LoadScript(
      "# a swipe to the right, then a key press\n"
      "\n"
      "  2 touch_down 640 360\r\n"
      "3 touch_move 800.5 360 # to the right\n"
      "4 touch_up 800.5 360\n"
      "2 touch_down 10 10 1\n"
      "5 key_down d\n"
      "6 key_up D\n"
      "7 mouse_down 1 2 1\n"
      "7 mouse_move 3 4\n"
      "8 text hello  #1\n"
      "9 key_down 7\n",
      "swipe.txt");
  // Twelve lines less the comment and the blank one leave ten events; lastFrame is the highest
  // frame number, 9.
  EXPECT_EQ(script.pendingCount(), 10u);
  EXPECT_EQ(script.lastFrame(), 9);

  // Step n plays frame n, so two steps reach frame 2, where both fingers go down although their
  // lines are not adjacent.
  Step(2);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 360));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  Step();
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(800.5f, 360));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  // The press at (1, 2) and the move to (3, 4) share frame 7, and the later one sets the position.
  EXPECT_EQ(Input::mousePosition(), Vector3(3, 4, 0));
  Step();
  // In a text command '#' does not start a comment, and the double space is kept.
  EXPECT_EQ(Input::inputString(), "hello  #1");
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha7));
  EXPECT_EQ(script.pendingCount(), 0u);
}

TEST(InputScript, BadLinesNameTheLineAndTheFault) {
  struct Case {
    const char* line;
    const char* reason;
  } const cases[] = {
      {"abc key_down D", "'abc' is not a frame number"},
      {"0 key_down D", "frames count from 1"},
      {"-4 key_down D", "frames count from 1"},
      {"12", "a command must follow"},
      {"12 jump", "unknown command 'jump'"},
      {"12 key_down", "key_down needs a key name"},
      {"12 key_down Shift", "unknown key 'Shift'"},
      {"12 key_up D D", "unexpected 'D' after key_up"},
      {"12 touch_down 640", "touch_down needs X and Y"},
      {"12 touch_move 640 x", "'x' is not a number"},
      {"12 touch_up 1 2 -1", "finger -1 is negative"},
      {"12 touch_up 1 2 1.5", "'1.5' is not a whole number"},
      {"12 mouse_down 1 2 3", "mouse button 3 is not 0, 1 or 2"},
      {"12 mouse_move 1 2 0", "unexpected '0' after mouse_move"},
      {"12 text", "text needs the text"},
      {"12 key_down # D", "key_down needs a key name"},
      {"12 text ", "text needs the text"},
  };
  for (const Case& c : cases) {
    ScriptedInputSource source;
    std::string text = "# header\n5 key_down A\n" + std::string(c.line) + "\n9 key_up A\n";
    try {
      source.LoadScript(text, "bad.txt");
      ADD_FAILURE() << "no error for: " << c.line;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.source(), "bad.txt");
      EXPECT_EQ(e.line(), 3) << c.line;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.line << " -> " << e.reason();
      // rfind with position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind("bad.txt:3: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(source.pendingCount(), 0u) << "a script with a bad line adds nothing: " << c.line;
  }
}

TEST_F(InputTest, ScriptLoadsFromAFile) {
  // The process id keeps test processes that run side by side from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("roll_input_script_" + std::to_string(::getpid()) + ".txt");
  {
    // The inner scope closes the stream, so the text is flushed to disk before LoadFile reads it.
    std::ofstream out(path);
    out << "1 key_down Space\n2 key_up Space\n";
  }
  script.LoadFile(path);
  // The events are queued by now and no longer need the file; its absence is what the second
  // LoadFile below depends on.
  std::filesystem::remove(path);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));

  try {
    script.LoadFile(path);
    ADD_FAILURE() << "no error for a missing file";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(e.line(), 0);
    EXPECT_EQ(e.source(), path.string());
  }
}

TEST_F(InputTest, ScriptFileMustBeARegularFileOfBoundedSize) {
  // Each used to hang (FIFO), read until memory ran out (/dev/zero) or pass as an empty script.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("roll_input_scripts_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  { std::ofstream big(dir / "big.txt"); }
  fs::resize_file(dir / "big.txt", ScriptedInputSource::kMaxScriptBytes + 1);  // sparse: costs no disk
  struct Case {
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {dir, "is a folder"},         {dir / "fifo", "is not a regular file"}, {"/dev/zero", "is not a regular file"},
      {dir / "big.txt", "at most"}, {dir / "missing.txt", "cannot open"},
  };
  for (const Case& c : cases) {
    try {
      script.LoadFile(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const InputScriptError& e) {
      EXPECT_EQ(e.line(), 0) << c.path;
      EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.path << " -> " << e.reason();
      EXPECT_EQ(std::string(e.what()), c.path.string() + ": " + e.reason());
    }
  }
  EXPECT_EQ(script.pendingCount(), 0u);
  fs::remove_all(dir);
}

TEST(KeyCodeNames, RoundTripAndAliases) {
  // The loop relies on codes running without gaps up to kKeyCodeCount - 1. A code whose name came
  // out as "None" would fail, because "None" does not convert back.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
  }
  // Every letter is a key of its own name (X and K among them).
  for (char c = 'A'; c <= 'Z'; ++c)
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'))), std::string(1, c));
  // Lookup ignores case, and a bare digit stands for the Alpha key.
  EXPECT_EQ(KeyCodeFromName("x"), KeyCode::X);
  EXPECT_EQ(KeyCodeFromName("uparrow"), KeyCode::UpArrow);
  EXPECT_EQ(KeyCodeFromName("0"), KeyCode::Alpha0);
  EXPECT_EQ(KeyCodeFromName("None"), std::nullopt);
  EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(9999)), "None");
}
