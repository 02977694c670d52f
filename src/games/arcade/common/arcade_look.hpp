// What the arcade screens share: plain world objects, the camera with its
// backdrop picture, the white message panels and the member pictures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.hpp"
#include "platform/math/vec.hpp"
#include "platform/random/random.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/button.hpp"
#include "platform/world/sprite_renderer.hpp"

namespace velora {

// An object with a Transform at `at` (local to `parent`).
platform::Object& world_object(platform::Engine& e, std::string name, platform::Object* parent, platform::Vec3 at = {});

// "_TheCam": an orthographic camera of half-height `size` world units, with
// the picture `backdrop` filling its view behind everything (the background
// colour shows where the picture is missing).
platform::Object& add_world_camera(platform::Engine& e, std::string_view backdrop, float size,
                                   platform::Color background, float z = -30);

// A white card with one bold line, `y` canvas units above the centre; it
// lets taps through to the game below.
platform::Object& add_message_panel(platform::Object& parent, std::string name, std::string text, float y);

// Puts a member picture drawn from `pictures` on `sprite`, untinted (the
// fallback colour of the empty sprite would dye the photo); none leaves it as it is.
void wear_member_picture(platform::SpriteRenderer& sprite, const std::vector<platform::ImageAsset>& pictures,
                         platform::Random& random);

}  // namespace velora
