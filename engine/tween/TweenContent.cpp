#include "engine/content/Reflection.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

// The tweening options by name, for the components that expose them in content.
ROLL_ENUM(roll::RotateMode, {{"Fast", roll::RotateMode::Fast},
                             {"FastBeyond360", roll::RotateMode::FastBeyond360},
                             {"WorldAxisAdd", roll::RotateMode::WorldAxisAdd},
                             {"LocalAxisAdd", roll::RotateMode::LocalAxisAdd}})
ROLL_ENUM(roll::LoopType, {{"Restart", roll::LoopType::Restart},
                           {"Yoyo", roll::LoopType::Yoyo},
                           {"Incremental", roll::LoopType::Incremental}})
ROLL_ENUM(roll::Ease, {{"Linear", roll::Ease::Linear},
                       {"InSine", roll::Ease::InSine},
                       {"OutSine", roll::Ease::OutSine},
                       {"InOutSine", roll::Ease::InOutSine},
                       {"InQuad", roll::Ease::InQuad},
                       {"OutQuad", roll::Ease::OutQuad},
                       {"InOutQuad", roll::Ease::InOutQuad},
                       {"InCubic", roll::Ease::InCubic},
                       {"OutCubic", roll::Ease::OutCubic},
                       {"InOutCubic", roll::Ease::InOutCubic},
                       {"InQuart", roll::Ease::InQuart},
                       {"OutQuart", roll::Ease::OutQuart},
                       {"InOutQuart", roll::Ease::InOutQuart},
                       {"InQuint", roll::Ease::InQuint},
                       {"OutQuint", roll::Ease::OutQuint},
                       {"InOutQuint", roll::Ease::InOutQuint},
                       {"InExpo", roll::Ease::InExpo},
                       {"OutExpo", roll::Ease::OutExpo},
                       {"InOutExpo", roll::Ease::InOutExpo},
                       {"InCirc", roll::Ease::InCirc},
                       {"OutCirc", roll::Ease::OutCirc},
                       {"InOutCirc", roll::Ease::InOutCirc},
                       {"InElastic", roll::Ease::InElastic},
                       {"OutElastic", roll::Ease::OutElastic},
                       {"InOutElastic", roll::Ease::InOutElastic},
                       {"InBack", roll::Ease::InBack},
                       {"OutBack", roll::Ease::OutBack},
                       {"InOutBack", roll::Ease::InOutBack},
                       {"InBounce", roll::Ease::InBounce},
                       {"OutBounce", roll::Ease::OutBounce},
                       {"InOutBounce", roll::Ease::InOutBounce}})
