#include "engine/ui/InputField.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {

constexpr float kRepeatDelay = 0.5f;
constexpr float kRepeatInterval = 0.05f;

bool Control() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }
bool Shift() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }

}  // namespace

void InputField::SetText(std::string text) {
  const std::string before = text_;
  // Emptied first, so Insert has no selection to replace and measures the limit against an empty
  // text.
  text_.clear();
  caret_ = anchor_ = 0;
  Insert(text);
  caret_ = anchor_ = text_.size();
  if (text_ != before) onValueChanged.Invoke(text_);
  Refresh();
}

// Bytes of the form 10xxxxxx continue a character. In "aé", which takes three bytes, offset 2
// falls inside the second character and steps back to 1. Offsets past the end become the length.
void InputField::SetCaretPosition(std::size_t byteOffset) {
  byteOffset = std::min(byteOffset, text_.size());
  // Onto the start of the character it falls in.
  while (byteOffset > 0 && byteOffset < text_.size() && (static_cast<unsigned char>(text_[byteOffset]) & 0xC0) == 0x80)
    --byteOffset;
  caret_ = anchor_ = byteOffset;
  blinkStart_ = Time::unscaledTime();
}

std::u32string InputField::Clean(std::string_view typed) const {
  std::u32string add;
  for (char32_t c : utf8::Decode(typed)) {
    if (c == U'\r') continue;
    if (c == U'\n' && lineType == LineType::SingleLine) continue;
    if ((c < 0x20 && c != U'\n' && c != U'\t') || (c >= 0x7F && c <= 0x9F)) continue;
    add.push_back(c == U'\t' ? U' ' : c);
  }
  return add;
}

void InputField::FitRoom(std::u32string& add) const {
  if (characterLimit <= 0) return;
  const std::size_t have = utf8::Length(text_);
  const std::size_t room = have >= static_cast<std::size_t>(characterLimit) ? 0 : characterLimit - have;
  if (add.size() > room) add.resize(room);
}

void InputField::Insert(std::string_view typed) {
  std::u32string add = Clean(typed);
  if (add.empty()) return;
  DeleteSelection();
  FitRoom(add);
  if (add.empty()) return;
  const std::string bytes = utf8::Encode(add);
  text_.insert(caret_, bytes);
  caret_ += bytes.size();
  anchor_ = caret_;
}

void InputField::DeleteSelection() {
  if (!hasSelection()) return;
  const std::size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  text_.erase(a, b - a);
  caret_ = anchor_ = a;
}

void InputField::Changed() {
  blinkStart_ = Time::unscaledTime();
  onValueChanged.Invoke(text_);
  Refresh();
}

void InputField::Refresh() {
  if (Text* t = textComponent()) {
    std::string shown = text_;
    // The composition goes only into the shown copy; text_ doesn't hold it, so handlers and text()
    // never see it.
    if (!composition_.empty()) shown.insert(std::min(caret_, shown.size()), composition_);
    if (t->text() != shown) t->SetText(std::move(shown));
  }
  if (Graphic* p = placeholder()) {
    const bool empty = text_.empty() && composition_.empty();
    if (p->enabled() != empty) p->SetEnabled(empty);
  }
}

void InputField::EnsureCaret() {
  // One caret object is made per field and kept for later edits. Without a text component there is
  // no parent for it, so a later activation tries again.
  if (caretGraphic_ || !textComponent()) return;
  GameObject* go = GameObject::Create("Caret", textComponent()->transform());
  auto* rt = go->AddComponent<RectTransform>();
  // Anchors at opposite corners with no size delta make the caret's rect follow the text's rect.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  auto* caret = go->AddComponent<Caret>();
  // Graphics take pointer hits by default, and this one covers the whole text.
  caret->raycastTarget = false;
  caret->field = Ref<InputField>(this);
  caretGraphic_ = Ref<Caret>(caret);
}

void InputField::ActivateInputField() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  caret_ = anchor_ = text_.size();
  composition_.clear();
  compositionSource_.clear();
  blinkStart_ = Time::unscaledTime();
  EnsureCaret();
  Rect area;
  if (auto* rt = GetComponent<RectTransform>()) {
    const auto c = rt->GetWorldCorners();
    area = Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }
  Input::StartTextInput(area);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  compositionSource_.clear();
  anchor_ = caret_;
  Input::StopTextInput();
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
  ActivateInputField();
  // A field that refused activation, being inactive or not interactable, raises nothing.
  if (focused_) onSelect.Invoke(text_);
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnEnable() {
  // Content is bound straight to text_ and so bypasses Insert; this pass applies the limit and
  // line type to it.
  std::string given = std::move(text_);
  text_.clear();
  caret_ = anchor_ = 0;
  Insert(given);
  caret_ = anchor_ = text_.size();
  Refresh();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
  DeactivateInputField();
}

bool InputField::RightToLeft() {
  Text* t = textComponent();
  if (!t) return false;
  const ShapedText& shaped = t->shaped();
  return !shaped.paragraphs.empty() && shaped.paragraphs.front().baseLevel % 2 == 1;
}

std::size_t InputField::IndexAt(Vector2 screenPoint) {
  Text* t = textComponent();
  if (!t || !t->rectTransform()) return text_.size();
  // CaretAt is queried below, so the layout has to match the current rect first.
  t->LayoutFor(t->rectTransform()->rect());
  const Vector2 local = t->rectTransform()->ScreenToLocal(screenPoint);
  // The nearest caret place on the text's first line that is at or above the point.
  const std::size_t count = utf8::Length(text_);
  std::size_t best = count;
  float bestDistance = 1e30f;
  for (std::size_t i = 0; i <= count; ++i) {
    const Text::Caret c = t->CaretAt(i);
    // Being below a line's box costs four times the distance. For a baseline of 100, a height of
    // 20 and a point at 60, the penalty is (80 - 60) * 4 = 80, so a lower line that reaches the
    // point wins at a similar x. On a tie the earlier index stays.
    const float dy = local.y < c.baseline - c.height ? (c.baseline - c.height - local.y) * 4 : 0;
    const float d = std::fabs(c.x - local.x) + dy;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return utf8::OffsetOf(text_, best);
}

// One key repeats at a time, and the newest press takes over. A key pressed at 10.0 s reports
// then, again from 10.5 s, and after that about every 0.05 s.
bool InputField::Pressed(KeyCode key) {
  const float now = Time::unscaledTime();
  if (Input::GetKeyDown(key)) {
    repeatKey_ = key;
    repeatAt_ = now + kRepeatDelay;
    return true;
  }
  if (repeatKey_ == key && Input::GetKey(key) && now >= repeatAt_ - 1e-4f) {
    // Counted from now rather than from the missed time, so a slow frame yields one repeat and not
    // a burst.
    repeatAt_ = now + kRepeatInterval;
    return true;
  }
  return false;
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // Runs after the base handler, so a press that gave focus also places the caret. During a
  // composition the shown text is longer than text_, and the indices wouldn't match.
  if (focused_ && composition_.empty()) SetCaretPosition(IndexAt(e.position));
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    DeactivateInputField();
    return;
  }
  bool changed = false;
  const std::string before = text_;

  if (!Input::inputString().empty()) Insert(Input::inputString());

  if (Control()) {
    if (Input::GetKeyDown(KeyCode::A)) {
      anchor_ = 0;
      caret_ = text_.size();
    }
    if ((Input::GetKeyDown(KeyCode::C) || Input::GetKeyDown(KeyCode::X)) && hasSelection()) {
      const std::size_t a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
      Input::SetClipboardText(text_.substr(a, b - a));
      if (Input::GetKeyDown(KeyCode::X)) DeleteSelection();
    }
    if (Input::GetKeyDown(KeyCode::V)) Insert(utf8::Sanitize(Input::clipboardText()));
  }
  if (Pressed(KeyCode::Backspace)) {
    if (hasSelection()) {
      DeleteSelection();
    } else if (caret_ > 0) {
      const std::size_t from = utf8::Previous(text_, caret_);
      text_.erase(from, caret_ - from);
      caret_ = anchor_ = from;
    }
  }
  if (Pressed(KeyCode::Delete)) {
    if (hasSelection()) {
      DeleteSelection();
    } else if (caret_ < text_.size()) {
      text_.erase(caret_, utf8::Next(text_, caret_) - caret_);
    }
  }
  const auto move = [&](std::size_t to) {
    caret_ = to;
    if (!Shift()) anchor_ = caret_;
    blinkStart_ = Time::unscaledTime();
  };
  // The arrows go back and forth through the text; in a right-to-left paragraph back is right.
  const bool rtl = RightToLeft();
  if (Pressed(rtl ? KeyCode::RightArrow : KeyCode::LeftArrow))
    move(hasSelection() && !Shift() ? std::min(caret_, anchor_) : utf8::Previous(text_, caret_));
  if (Pressed(rtl ? KeyCode::LeftArrow : KeyCode::RightArrow))
    move(hasSelection() && !Shift() ? std::max(caret_, anchor_) : utf8::Next(text_, caret_));
  if (Input::GetKeyDown(KeyCode::Home)) move(0);
  if (Input::GetKeyDown(KeyCode::End)) move(text_.size());

  if (Input::compositionString() != compositionSource_) {
    compositionSource_ = Input::compositionString();
    if (!compositionSource_.empty()) DeleteSelection();
    // What the input method composes is shown as typed text would be kept: cleaned and within
    // the room the limit leaves.
    std::u32string shown = Clean(compositionSource_);
    FitRoom(shown);
    composition_ = utf8::Encode(shown);
    changed = true;
  }
  if (text_ != before) {
    Changed();
  } else if (changed) {
    Refresh();
  }

  const bool submit = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
  if (submit && lineType == LineType::SingleLine) {
    EventSystem::SetSelectedGameObject(nullptr);
    DeactivateInputField();
  } else if (submit) {
    Insert("\n");
    Changed();
  }
}

void InputField::Caret::Populate(UiQuadSink& sink, const Rect& rect, float) {
  InputField* f = field.get();
  Text* t = f ? f->textComponent() : nullptr;
  if (!f || !f->isFocused() || !t || !t->rectTransform()) return;
  // The caret's rect is the text's; both share a pivot, so their local spaces agree.
  auto* own = rectTransform();
  if (own && own->pivot() != t->rectTransform()->pivot()) own->SetPivot(t->rectTransform()->pivot());
  t->LayoutFor(t->rectTransform()->rect());
  (void)rect;
  const UiTexture white = UiTexture::Solid();
  const Rect uv;
  const std::size_t caretIndex =
      utf8::Length(std::string_view(f->text_).substr(0, f->caret_)) + utf8::Length(f->composition_);
  if (f->hasSelection()) {
    const std::size_t a = utf8::Length(std::string_view(f->text_).substr(0, std::min(f->caret_, f->anchor_)));
    const std::size_t b = utf8::Length(std::string_view(f->text_).substr(0, std::max(f->caret_, f->anchor_)));
    // Character by character: in mixed-direction text a selection made in logical order may
    // show as several pieces.
    const float height = t->CaretAt(a).height, descent = height * 0.25f;
    for (std::size_t i = a; i < b; ++i) {
      float left = 0, right = 0, baseline = 0;
      if (!t->CharacterSpan(i, left, right, baseline)) continue;
      sink.AddQuad(white, Rect::MinMaxRect(left, baseline - descent, right, baseline - descent + height), uv,
                   f->selectionColor);
    }
  }
  if (!f->composition_.empty()) {
    // The composition is underlined until the input method commits it.
    const std::size_t start = utf8::Length(std::string_view(f->text_).substr(0, f->caret_));
    const Text::Caret c0 = t->CaretAt(start), c1 = t->CaretAt(caretIndex);
    sink.AddQuad(white, Rect::MinMaxRect(c0.x, c0.baseline - 4, c1.x, c0.baseline - 2), uv, f->caretColor);
  }
  const float period = f->caretBlinkRate > 0 ? 1.0f / f->caretBlinkRate : 0.0f;
  const bool on = period <= 0 || std::fmod(Time::unscaledTime() - f->blinkStart_, period) < period * 0.5f;
  if (on && !f->hasSelection()) {
    const Text::Caret c = t->CaretAt(caretIndex);
    const float descent = c.height * 0.25f;
    sink.AddQuad(white, Rect(c.x - f->caretWidth * 0.5f, c.baseline - descent, f->caretWidth, c.height), uv,
                 f->caretColor);
  }
}

// clang-format off
void InputField::Reflect(TypeBuilder<InputField>& t) {
  // Bound to the raw string, so loading raises no event; OnEnable cleans it later.
  t.Field("text", &InputField::text_)
      .Field("textComponent", &InputField::textComponent_).Required()
      .Field("placeholder", &InputField::placeholder_)
      .Field("characterLimit", &InputField::characterLimit).Min(0)
      .Field("lineType", &InputField::lineType)
      .Field("caretColor", &InputField::caretColor)
      .Field("selectionColor", &InputField::selectionColor)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("onSelect", &InputField::onSelect);
}
// clang-format on

ROLL_ENUM(LineType, {{"SingleLine", LineType::SingleLine}, {"MultiLine", LineType::MultiLine}})
ROLL_COMPONENT(InputField, roll::Selectable)

}  // namespace roll
