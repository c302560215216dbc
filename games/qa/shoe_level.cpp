#include "games/qa/shoe_level.h"

#include "platform/core/registry.h"
#include "platform/ui/sprite.h"

namespace {
const auto girlReg = ds::Register<Girl>("Girl")
                         .Field("clothName", &Girl::clothName)
                         .Field("correctShoeName", &Girl::correctShoeName)
                         .Field("image", &Girl::image)
                         .Field("answerNo", &Girl::answerNo);
const auto shoeReg = ds::Register<Shoe>("Shoe")
                         .Field("name", &Shoe::name)
                         .Field("image", &Shoe::image)
                         .Field("answerNo", &Shoe::answerNo);
const auto levelReg = ds::Register<Level>("Level")
                          .Field("number", &Level::number)
                          .Field("questionGirls", &Level::questionGirls)
                          .Field("answers", &Level::answers);
}  // namespace
