#pragma once

// Tween shortcuts for the UI, all on the tween module:
// - `tween::DOAnchorPos`, `DOAnchorPosX`, `DOAnchorPosY`: move a `RectTransform`'s anchored
//   position; `tween::DOShakeAnchorPos`: shake it and bring it back;
// - `tween::DOScale` (a transform's local scale, also of UI objects);
// - `tween::DOFade`: the alpha of a `CanvasGroup`, an `Image` or a `Text`; `tween::DOColor`:
//   the colour of a graphic.
// Each tween is linked to its target and stops when the target is destroyed.

#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/UiShortcuts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
