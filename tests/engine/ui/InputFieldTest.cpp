#include "UiFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace roll;

class InputFieldTest : public UiTest {
protected:
  InputFieldTest() {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Box(canvas->gameObject(), "Field", {0, 0}, {600, 100});
    rt->gameObject()->AddComponent<Image>();
    RectTransform* textRt = Node(rt->gameObject(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    text = textRt->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    RectTransform* placeRt = Node(rt->gameObject(), "Placeholder", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
    placeholder = placeRt->gameObject()->AddComponent<Text>();
    placeholder->SetText("Your name");
    field = rt->gameObject()->AddComponent<InputField>();
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    field->onSelect.AddListener([this](const std::string&) { ++selected; });
  }
  // The field ends its edit when the world is cleared, and its listeners write into this
  // fixture's members: clear it while they still exist.
  ~InputFieldTest() override { Clean(); }

  /// Taps the field in frame 1 and steps past it: the field is then being edited.
  void Focus() {
    Tap(1, {540, 960});
    Step(2);
    ASSERT_TRUE(field->isFocused());
  }
  void Key(std::int64_t frame, KeyCode key) {
    script.KeyDown(frame, key);
    script.KeyUp(frame + 1, key);
  }

  InputField* field = nullptr;
  Text* text = nullptr;
  Text* placeholder = nullptr;
  std::vector<std::string> changes, ended;
  int selected = 0;
};

TEST_F(InputFieldTest, TapSelectsAndStartsTextInput) {
  EXPECT_FALSE(Input::isTextInputActive());
  Focus();
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(Input::isTextInputActive());
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), field->gameObject());
  // A tap elsewhere ends the edit.
  Tap(3, {100, 100});
  Step(2);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(Input::isTextInputActive());
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, TypingAndBackspaceOverMultiByteCharacters) {
  Focus();
  script.TypeText(3, "Zoë ");
  script.TypeText(4, "שלום");
  Step(2);
  EXPECT_EQ(field->text(), "Zoë שלום");
  EXPECT_EQ(text->text(), "Zoë שלום");
  EXPECT_FALSE(placeholder->enabled());
  Key(5, KeyCode::Backspace);  // ם is two bytes: both go
  Step(2);
  EXPECT_EQ(field->text(), "Zoë שלו");
  Key(7, KeyCode::LeftArrow);
  Key(9, KeyCode::LeftArrow);
  Key(11, KeyCode::LeftArrow);
  Key(13, KeyCode::LeftArrow);
  Key(15, KeyCode::Backspace);  // the ë before the space
  Step(10);
  EXPECT_EQ(field->text(), "Zo שלו");
  Key(17, KeyCode::Delete);
  Step(2);
  EXPECT_EQ(field->text(), "Zoשלו");
  EXPECT_EQ(changes.back(), "Zoשלו");
  Key(19, KeyCode::Return);
  Step(2);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Zoשלו"});
}

TEST_F(InputFieldTest, CompositionShowsAtTheCaretUntilCommitted) {
  Focus();
  script.TypeText(3, "ab");
  script.Compose(4, "に");
  script.Compose(5, "にほ");
  Step(3);
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(field->compositionString(), "にほ");
  EXPECT_EQ(text->text(), "abにほ");
  script.TypeText(6, "日本");  // committed: the composition ends
  Step();
  EXPECT_EQ(field->text(), "ab日本");
  EXPECT_EQ(field->compositionString(), "");
  EXPECT_EQ(text->text(), "ab日本");
  // A composition does not count as text: the placeholder stays while only it shows.
  field->SetText("");
  script.Compose(7, "か");
  Step();
  EXPECT_EQ(text->text(), "か");
  EXPECT_FALSE(placeholder->enabled());
  script.Compose(8, "");
  Step();
  EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  field->characterLimit = 5;
  Focus();
  script.TypeText(3, "ééé");
  script.TypeText(4, "abcdef");
  Step(2);
  EXPECT_EQ(field->text(), "éééab");
  // Pasting past the limit keeps what fits; selecting all and pasting replaces.
  script.SetClipboardText("xyz");
  Key(5, KeyCode::Backspace);
  script.KeyDown(7, KeyCode::LeftControl);
  Key(8, KeyCode::V);
  Step(5);
  EXPECT_EQ(field->text(), "éééax");
  Key(10, KeyCode::A);
  Key(12, KeyCode::V);
  Step(5);
  EXPECT_EQ(field->text(), "xyz");
  Key(14, KeyCode::A);
  Key(16, KeyCode::C);
  Step(5);
  EXPECT_EQ(script.ClipboardText(), "xyz");
}

TEST_F(InputFieldTest, ACompositionKeepsToTheLimitAndHoldsNoControlCharacters) {
  field->characterLimit = 5;
  Focus();
  script.TypeText(3, "abc");
  script.Compose(4, "に\x01ほ\x7f\u0085\nん" + std::string(10000, 'x'));
  Step(2);
  EXPECT_EQ(field->compositionString(), "にほ");
  EXPECT_EQ(text->text(), "abcにほ");
  // Without a limit only the control characters go.
  field->characterLimit = 0;
  script.Compose(5, "に\x01ほ\tん");
  Step();
  EXPECT_EQ(field->compositionString(), "にほ ん");
}

TEST_F(InputFieldTest, OutsideTextIsCleaned) {
  Focus();
  script.TypeText(3, std::string("a\tb\nc\x01\x7f") + "\xff\xfe" + "d");
  Step();
  // Tabs become spaces, line breaks and control characters go, bad bytes read as U+FFFD.
  EXPECT_EQ(field->text(),
            "a bc\xEF\xBF\xBD\xEF\xBF\xBD"
            "d");
  field->SetText("x\ny");
  EXPECT_EQ(field->text(), "xy");
  field->lineType = LineType::MultiLine;
  field->SetText("x\ny");
  EXPECT_EQ(field->text(), "x\ny");
}

TEST_F(InputFieldTest, NotInteractableFieldIsNotEdited) {
  field->SetInteractable(false);
  Tap(1, {540, 960});
  script.TypeText(3, "abc");
  Step(4);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(selected, 0);
}

TEST_F(InputFieldTest, PressInTheTextPlacesTheCaret) {
  field->SetText("abcdef");
  Focus();
  EXPECT_EQ(field->caretPosition(), 6u);
  // The text starts at the left of its rect (x 250 on screen); the caret goes to the nearest
  // gap between characters.
  text->LayoutFor(text->rectTransform()->rect());
  const float gap3 = text->CaretAt(3).x;
  const Vector2 screen = {540 + gap3 + 2, 960};
  Tap(3, screen);
  Step(2);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->caretPosition(), 3u);
  script.TypeText(5, "X");
  Step();
  EXPECT_EQ(field->text(), "abcXdef");
}

TEST_F(InputFieldTest, HeldBackspaceRepeats) {
  field->SetText("abcdefghijklmnopqrstuvwxyz");
  Focus();
  // Held for one second: one press, then after half a second one more every 1/20 s.
  script.KeyDown(3, KeyCode::Backspace);
  script.KeyUp(63, KeyCode::Backspace);
  Step(61);
  const std::size_t left = field->text().size();
  EXPECT_GE(left, 26u - 12u);
  EXPECT_LE(left, 26u - 10u);
  Step(30);
  EXPECT_EQ(field->text().size(), left);  // released: no more
}
