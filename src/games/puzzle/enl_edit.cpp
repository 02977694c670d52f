/*
 * Turns a window placed by hand over a puzzle photo into the text of a level entry. The window's
 * RectTransform itself holds the placement: the button handlers change it, and entry() reads it
 * back for both the live label and the clipboard. ShowPhoto sets the picture name at once, then a
 * sequence brings the image from the cache folder or the cloud.
 */
#include "games/puzzle/enl_edit.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "core/my_utils.hpp"
#include "games/puzzle/enl_play.hpp"
#include "platform/services/net.hpp"
#include "platform/services/services.hpp"

namespace velora {
namespace {
void append_general(std::string& out, float value) {
  char digits[32];
  // to_chars ignores the locale, so the decimal mark is a point on every machine. General format
  // drops trailing zeros: 12.50 gives "12.5". Seven digits with sign, point and exponent fit
  // easily into 32 characters.
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 7);
  out.append(digits, end);
}
}  // namespace

std::string ENLEdit::entry() const {
  const platform::RectTransform* window = theWindow.get();
  if (!window) return {};
  // fmod keeps the sign, so a negative turn needs one more full circle: -450 gives -90, then 270.
  float turn = std::fmod(window->rotation.z, 360.f);
  if (turn < 0) turn += 360.f;
  const platform::Vec2 size = window->size();
  std::string text = pictureName;
  for (float value : {window->anchored_position.x, window->anchored_position.y, size.x, size.y, turn}) {
    text += '_';
    append_general(text, value);
  }
  return text;
}

void ENLEdit::ClickNote() { engine().services().set_clipboard(entry()); }

void ENLEdit::start() {
  // Starts on the placement of level 1, the example every designer knows.
  const std::optional<ENL_Entry> first = parse_level_entry(puzzle::kListMap[0]);
  if (platform::RectTransform* window = theWindow.get(); window && first) {
    window->anchored_position = {first->x, first->y};
    window->set_size({first->w, first->h});
    window->rotation = {0, 0, first->r};
    ShowPhoto(first->number);
  }
}

void ENLEdit::late_update() {
  if (platform::Text* t = _EntryText.get()) {
    std::string now = entry();
    if (t->text != now) t->text = std::move(now);
  }
}

void ENLEdit::MoveWindow(int direction) {
  platform::RectTransform* window = theWindow.get();
  if (!window) return;
  static constexpr platform::Vec2 kDirections[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  if (direction >= 0 && direction < 4) window->anchored_position += kDirections[direction] * kMoveStep;
}

void ENLEdit::TurnWindow(int sign) {
  if (platform::RectTransform* window = theWindow.get()) window->rotation.z += static_cast<float>(sign) * kTurnStep;
}

void ENLEdit::SizeWindow(int which) {
  platform::RectTransform* window = theWindow.get();
  if (!window || which < 0 || which > 3) return;
  platform::Vec2 size = window->size();
  // side refers into the local copy, so the change reaches the window only through set_size. With
  // which = 3 the height grows by a step; a width of 1 stays 1 when narrowed.
  float& side = which < 2 ? size.x : size.y;
  side = std::max(1.f, side + (which % 2 == 0 ? -kSizeStep : kSizeStep));
  window->set_size(size);
}

void ENLEdit::PickPhoto(int step) {
  const int count = static_cast<int>(puzzle::kListMap.size());
  // % keeps the sign of its left operand, hence the added count: with 63 photos, step -1 from 0
  // gives -1, then 62.
  ShowPhoto(((number_ + step) % count + count) % count);
}

void ENLEdit::ShowPhoto(int number) {
  number_ = number;
  pictureName = composed_key(MyUtils::_MemPuzzleNamePrefix, number);
  if (platform::Object* loading = _Loading.get()) loading->set_active(true);
  if (platform::Image* photo = thePhoto.get()) photo->color = platform::Color::clear();
  // Two runs would share link_ and request_, so the old one ends before the new one starts.
  stop(loading_);
  loading_ = run(LoadPhoto(number));
}

platform::Sequence ENLEdit::LoadPhoto(int number) {
  platform::Net& net = engine().system<platform::Net>();
  const std::string cached = MyUtils::NameOfCacheFolder() + composed_key(MyUtils::_MemPuzzleNamePrefix, number) +
                             ".jpg";
  std::error_code ec;
  if (std::filesystem::is_regular_file(cached, ec)) {
    request_ = net.read_image(cached);
  } else {
    platform::Result<platform::StorageLocation> root = net.bucket_root();
    if (!root) co_return;
    link_ = net.download_link(
        root->child("VeloraBand").child("Puzzles").child(composed_key(MyUtils::_MemPuzzleNamePrefix, number) + ".jpg"));
    co_await platform::until([this] { return link_.done(); });
    if (!link_.ok()) co_return;
    request_ = net.get_image(link_.link());
  }
  co_await platform::until([this] { return request_.done(); });
  if (!request_.ok()) co_return;
  // Held in a member, so the image outlives this sequence while the sprite uses its asset.
  picture_ = request_.take_image();
  if (platform::Image* photo = thePhoto.get()) {
    photo->sprite = picture_.asset();
    photo->color = platform::Color::white();
  }
  if (platform::Object* loading = _Loading.get()) loading->set_active(false);
}

}  // namespace velora
