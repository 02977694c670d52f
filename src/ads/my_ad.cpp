#include "ads/my_ad.hpp"

#include "ads/my_promotion.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "platform/services/link_opener.hpp"
#include "platform/services/services.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

namespace {
constexpr std::string_view kSiteSuffix = " - Melotrix";
constexpr std::string_view kEllipsis = "...";

// Bytes of the UTF-8 sequence that starts with `lead`, and the UTF-16 code
// units of the character it encodes (a malformed byte counts as one of each).
struct Utf8Char {
  size_t bytes, units;
};
Utf8Char utf8_char(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return {4, 2};
  if (lead >= 0xE0 && lead < 0xF0) return {3, 1};
  if (lead >= 0xC0 && lead < 0xE0) return {2, 1};
  return {1, 1};
}

size_t utf16_length(std::string_view s) {
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    const Utf8Char c = utf8_char(static_cast<unsigned char>(s[i]));
    i += c.bytes;
    units += c.units;
  }
  return units;
}

// The longest prefix of whole characters that fits in `units` UTF-16 code units.
std::string_view utf16_prefix(std::string_view s, size_t units) {
  size_t i = 0, used = 0;
  while (i < s.size()) {
    const Utf8Char c = utf8_char(static_cast<unsigned char>(s[i]));
    if (used + c.units > units || i + c.bytes > s.size()) break;
    i += c.bytes;
    used += c.units;
  }
  return s.substr(0, i);
}
}  // namespace

std::string MyAd::BannerTitle(std::string_view title) {
  std::string out;
  for (size_t at = 0;;) {
    const size_t next = title.find(kSiteSuffix, at);
    out += title.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    if (next == std::string_view::npos) break;
    at = next + kSiteSuffix.size();
  }
  if (utf16_length(out) <= kLongestTitle) return out;
  std::string cut(utf16_prefix(out, kCutTitle));
  cut += kEllipsis;
  return cut;
}

void MyAd::on_enable() {
  haveAd = false;
  if (_Banner) _Banner->set_active(false);
  request_due_ = true;
}

// The request waits until the frame is about to be drawn: a screen often
// enables a panel while it is built and hides it in its start, and such an
// enabling, never seen, must not use up an item of the feed.
void MyAd::late_update() {
  if (!request_due_) return;
  request_due_ = false;
  if (Object* promo = engine().find(MyCommon::_PromoObjectName)) {
    if (auto* reader = promo->get<MyPromotion>()) reader->RequestWhenEnable(*this);
  }
}

void MyAd::LetShow(PromotionPhoto thePhoto, std::string_view theTit, std::string_view theLink) {
  _CurrentLink = theLink;
  if (txtTitle) txtTitle->text = BannerTitle(theTit);
  if (thePhoto && *thePhoto && theThumb) {
    theThumb->sprite = thePhoto->asset();
    shown_photo_ = std::move(thePhoto);
  }
  if (_Banner) _Banner->set_active(true);
  haveAd = true;
}

void MyAd::pickMe() {
  if (!haveAd) return;
  engine().system<platform::LinkOpener>().open(_CurrentLink);
}

MyAd& add_promotion_banner(Object& parent, const Place& place) {
  platform::Engine& e = parent.engine();
  Object& holder = ui::node(parent, "MyAd", place);
  // Enabled once its parts are in place, so its first request can fill them.
  holder.set_active(false);
  MyAd& ad = holder.add<MyAd>();
  platform::ImageAsset frame = e.resources().image("UI/banner");
  platform::Image& face = ui::image(holder, "_Banner", Place::fill(), frame ? platform::Color::white() : theme::kCard,
                                    frame);
  face.corner_radius = frame ? 0 : theme::kRadius;
  face.object().add<platform::Button>(click_handler(ad, &MyAd::pickMe));
  const float side = place.size.y - 40;
  // Until the article's own picture arrives the thumbnail shows placeholder art.
  platform::ImageAsset placeholder = e.resources().image("UI/thumb_placeholder");
  platform::Image& thumb = ui::image(face.object(), "theThumb", Place::at({0, 0.5f}, {24, 0}, {side, side}),
                                     placeholder ? platform::Color::white() : theme::kCardShade, placeholder);
  thumb.raycast_target = false;
  thumb.preserve_aspect = true;
  // The title ends before the arrow drawn at the banner's right end.
  const float title_left = side + 52;
  const float title_right = place.size.x * (1 - MyAd::kArrowShare) - 16;
  platform::Text& title = ui::label(face.object(), "txtTitle",
                                    Place::at({0, 0.5f}, {title_left, 0}, {title_right - title_left, side}), "",
                                    type::kCaption, theme::kInk);
  title.align = platform::Text::Align::Left;
  ad._Banner = &face.object();
  ad.theThumb = &thumb;
  ad.txtTitle = &title;
  face.object().set_active(false);
  holder.set_active(true);
  return ad;
}

}  // namespace velora
