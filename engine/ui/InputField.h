#pragma once

#include "engine/content/SceneEvent.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace roll {

template <class>
class TypeBuilder;

enum class LineType { SingleLine, MultiLine };

/// A text entry field. Pressing it selects it: SDL's text input starts (a phone shows its
/// keyboard), typed and pasted text goes in at the caret, an input method's composition shows
/// at the caret until it is committed, Backspace and Delete remove whole characters (a
/// multi-byte one at once), arrows, Home and End move the caret (with Shift they select),
/// Ctrl+A, C, X, V select all, copy, cut and paste. Return (single line) or pressing elsewhere
/// ends the edit. `characterLimit` (0: none) counts characters, not bytes, and holds for a
/// composition too. The text is
/// shown in `textComponent`; `placeholder` shows while it is empty. Typed and composed text
/// never holds control characters (nor line breaks on a single line) or invalid UTF-8.
class InputField final : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
  const std::string& text() const { return text_; }
  /// Sets the text (cleaned and cut to the limit like typed text); raises `onValueChanged`
  /// when it changes.
  void SetText(std::string text);

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t) { textComponent_ = Ref<Text>(t); }
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g) { placeholder_ = Ref<Graphic>(g); }
  int characterLimit = 0;
  LineType lineType = LineType::SingleLine;
  Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
  Color selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
  /// Blinks per second.
  float caretBlinkRate = 0.85f;
  /// Canvas units.
  float caretWidth = 3.0f;

  SceneEvent<std::string> onValueChanged;
  SceneEvent<std::string> onEndEdit;
  /// Raised when the field is selected, with its text.
  SceneEvent<std::string> onSelect;

  bool isFocused() const { return focused_; }
  /// Byte offsets into `text()`; the selection runs between the anchor and the caret.
  std::size_t caretPosition() const { return caret_; }
  std::size_t selectionAnchor() const { return anchor_; }
  void SetCaretPosition(std::size_t byteOffset);
  const std::string& compositionString() const { return composition_; }

  /// Starts or ends editing (selection through the event system does this).
  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerDown(PointerEventData& e) override;
  void Update() override;
  /// Cleans the text set in content (like typed text) and shows it, without raising events.
  void OnEnable() override;
  void OnDisable() override;

  /// Content fields: "text", "textComponent", "placeholder", "characterLimit", "lineType",
  /// "caretColor", "selectionColor", "onValueChanged", "onEndEdit", "onSelect" (and those of
  /// Selectable).
  static void Reflect(TypeBuilder<InputField>& t);

  /// Draws the caret and the selection over the text (a child of the text's object, made by
  /// the field).
  class Caret final : public Graphic {
  public:
    Ref<InputField> field;
    void Populate(UiQuadSink& sink, const Rect& rect, float pixelsPerUnit) override;
  };

private:
  /// Takes typed or pasted text: drops control characters, fits the limit, replaces the
  /// selection, and moves the caret behind it.
  void Insert(std::string_view typed);
  /// `typed` without control characters (nor line breaks on a single line), tabs as spaces.
  std::u32string Clean(std::string_view typed) const;
  /// Cuts `add` to the characters the limit leaves room for beside the text.
  void FitRoom(std::u32string& add) const;
  void DeleteSelection();
  bool hasSelection() const { return caret_ != anchor_; }
  void Changed();
  void Refresh();
  void EnsureCaret();
  /// Whether the field's text reads right to left (its first paragraph's direction).
  bool RightToLeft();
  std::size_t IndexAt(Vector2 screenPoint);
  /// True in the frame an editing key goes down and, while it is held, after
  /// `kRepeatDelay` seconds every `kRepeatInterval` (the input layer reports a press once).
  bool Pressed(KeyCode key);

  std::string text_;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  std::size_t caret_ = 0, anchor_ = 0;
  /// The composition as shown (cleaned, within the limit), and as the input method gave it.
  std::string composition_;
  std::string compositionSource_;
  bool focused_ = false;
  float blinkStart_ = 0;
  Ref<Caret> caretGraphic_;
  KeyCode repeatKey_ = KeyCode::None;
  float repeatAt_ = 0;
};

}  // namespace roll
