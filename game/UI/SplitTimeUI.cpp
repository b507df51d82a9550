#include "game/UI/SplitTimeUI.h"

#include "engine/content/Reflection.h"
#include "engine/core/Time.h"

#include <cmath>
#include <cstdio>

using namespace roll;

std::string SplitTimeUI::SplitText(float difference) {
  if (!std::isfinite(difference)) difference = 0;
  // Rounded to hundredths first, so a difference that shows as 0.00 is never "-0.00".
  const double hundredths = std::round(static_cast<double>(difference) * 100);
  char text[32];
  std::snprintf(text, sizeof text, "%c%.2f", hundredths < 0 ? '-' : '+', std::fabs(hundredths) / 100);
  return text;
}

void SplitTimeUI::OnEnable() {
  GhostRacer::OnSplit.Subscribe(this, &SplitTimeUI::Show);
  for (GameObject* p : {panel.get(), finishPanel.get()})
    if (p && p->activeSelf()) p->SetActive(false);
}

void SplitTimeUI::OnDisable() { GhostRacer::OnSplit.Unsubscribe(this, &SplitTimeUI::Show); }

void SplitTimeUI::Show(const GhostRacer::Split& split) {
  const bool finish = split.checkpoint < 0;
  std::string text = finish ? finishFormat : checkpointFormat;
  if (const std::size_t at = text.find("{split}"); at != std::string::npos)
    text.replace(at, 7, Localization::FormatNumber(SplitText(split.difference)));
  const bool own = finish && finishPanel && finishLabel;
  Text* on = own ? finishLabel.get() : label.get();
  on->SetText(text);
  on->SetColor(std::round(split.difference * 100) < 0 ? aheadColor : behindColor);
  if (GameObject* before = shown.get()) before->SetActive(false);
  shown = own ? finishPanel : panel;
  shown->SetActive(true);
  hideAt = Time::unscaledTime() + (finish ? finishShowTime : showTime);
}

void SplitTimeUI::Update() {
  if (hideAt < 0 || Time::unscaledTime() < hideAt) return;
  hideAt = -1;
  if (GameObject* p = shown.get()) p->SetActive(false);
}

// clang-format off
void SplitTimeUI::Reflect(TypeBuilder<SplitTimeUI>& t) {
  t.Field("panel", &SplitTimeUI::panel).Required()
      .Field("label", &SplitTimeUI::label).Required()
      .Field("finishPanel", &SplitTimeUI::finishPanel)
      .Field("finishLabel", &SplitTimeUI::finishLabel)
      .Field("aheadColor", &SplitTimeUI::aheadColor)
      .Field("behindColor", &SplitTimeUI::behindColor)
      .Field("checkpointFormat", &SplitTimeUI::checkpointFormat)
      .Field("finishFormat", &SplitTimeUI::finishFormat)
      .Field("showTime", &SplitTimeUI::showTime).Min(0)
      .Field("finishShowTime", &SplitTimeUI::finishShowTime).Min(0);
}
// clang-format on

ROLL_COMPONENT(SplitTimeUI, roll::Component)
