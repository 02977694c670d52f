/*
 * Small builders for the arcade screens: each creates or changes engine objects and keeps no state
 * of its own. world_object is the base that the camera and its backdrop are made with.
 */
#include "games/arcade/common/arcade_look.hpp"

#include "platform/render/renderer.hpp"
#include "platform/ui/layout.hpp"
#include "platform/world/camera.hpp"
#include "platform/world/sprite_renderer.hpp"
#include "platform/world/transform.hpp"

namespace velora {

using platform::Object;
using platform::Place;
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;

Object& world_object(platform::Engine& e, std::string name, Object* parent, platform::Vec3 at) {
  Object& o = e.create(std::move(name), parent);
  o.add<platform::Transform>().local_position = at;
  return o;
}

Object& add_world_camera(platform::Engine& e, std::string_view backdrop, float size, platform::Color background,
                         float z) {
  Object& cam = world_object(e, "_TheCam", nullptr, {0, 0, z});
  auto& camera = cam.add<platform::Camera>();
  camera.size = size;
  camera.background = background;
  // A child of the camera, so the backdrop moves along when a game scrolls its view.
  Object& back = world_object(e, "Backdrop", &cam);
  auto& sky = back.add<platform::SpriteRenderer>();
  sky.sprite = e.resources().image(backdrop);
  // A sprite without a picture is made fully transparent, which lets the camera's background
  // colour through.
  sky.color = sky.sprite ? platform::Color::white() : platform::Color::clear();
  e.system<platform::Renderer>().set_surround(sky.sprite);
  // `size` is half the view's height, so the full height is twice that and the width follows the
  // canvas shape. On a canvas half as wide as it is tall, a size of 5 gives 5 by 10.
  sky.size = {2 * size * platform::kCanvasSize.x / platform::kCanvasSize.y, 2 * size};
  sky.order = -100;
  return cam;
}

Object& add_message_panel(Object& parent, std::string name, std::string text, float y) {
  Object& panel = ui::panel(parent, std::move(name), Place::center({0, y}, {860, 260}));
  panel.get<platform::Image>()->raycast_target = false;
  ui::label(panel, "Label", Place::fill(30), std::move(text), type::kHeading);
  return panel;
}

void wear_member_picture(platform::SpriteRenderer& sprite, const std::vector<platform::ImageAsset>& pictures,
                         platform::Random& random) {
  if (pictures.empty()) return;
  // Relies on the upper bound being left out of the draw: 3 pictures must give an index from 0 to
  // 2.
  sprite.sprite = pictures[static_cast<size_t>(random.range(0, static_cast<int>(pictures.size())))];
  sprite.color = platform::Color::white();
}

}  // namespace velora
