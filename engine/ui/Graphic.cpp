#include "engine/ui/Graphic.h"

#include "engine/content/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTheme.h"

namespace roll {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// clang-format off
void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color_)
      .Field("themeColor", &Graphic::themeColor_)
      .Field("raycastTarget", &Graphic::raycastTarget)
      .OnLoad([](Graphic& g, const GivenFields& given, std::string& why) {
        // Only where this entry names it: an override of "color" on a copy replaces it.
        if (g.themeColor_.empty() || !given("themeColor")) return true;
        if (given("color")) {
          why = "give \"color\" or \"themeColor\", not both";
          return false;
        }
        const UiTheme* theme = UiTheme::Require(why);
        return theme && theme->ColorFor(g.themeColor_, g.color_, why);
      });
}
// clang-format on

ROLL_COMPONENT(Graphic, roll::Component)

}  // namespace roll
