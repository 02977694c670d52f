// MyAd: a promotion banner in a screen layout. Every time it is enabled it
// starts hidden and, if it is still enabled when the frame is drawn, asks the
// "MyPromotion" object for the next item; when the feed has been read it
// shows that item's title and thumbnail in that same frame,
// and a tap opens the item's link in the browser (http and https only).
// Without the promotion object, or before its feed is read, it stays hidden.
//
//   add_promotion_banner(panel, Place::at({0.5f, 0}, {0, 40}, MyAd::kSize));
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/engine.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/layout.hpp"

namespace velora {

// A downloaded thumbnail, shared by the reader and the banners that show it,
// so a banner's picture lives on when the reader fetches a newer one.
using PromotionPhoto = std::shared_ptr<const platform::RuntimeImage>;

class MyAd : public platform::Component {
 public:
  platform::Ref<platform::Object> _Banner;
  platform::Ref<platform::Image> theThumb;
  platform::Ref<platform::Text> txtTitle;

  static constexpr platform::Vec2 kSize{1000, 180};  // canvas units
  static constexpr size_t kLongestTitle = 85;        // UTF-16 code units shown whole
  static constexpr size_t kCutTitle = 80;            // kept of a longer one, before "..."
  static constexpr float kArrowShare = 0.15f;        // of the banner's width, at its right end

  // The title as the banner shows it: without " - Melotrix", and a title
  // longer than 85 UTF-16 code units cut to its first 80 and "...".
  static std::string BannerTitle(std::string_view title);

  // Shows an item; no picture leaves the thumbnail as it is.
  void LetShow(PromotionPhoto thePhoto, std::string_view theTit, std::string_view theLink);
  void pickMe();

  bool shows_item() const { return haveAd; }

 protected:
  void on_enable() override;
  void late_update() override;

 private:
  std::string _CurrentLink;
  bool haveAd = false;
  bool request_due_ = false;    // enabled since the last frame was drawn
  PromotionPhoto shown_photo_;  // keeps the thumbnail's picture alive
};

// A banner with its placeholder thumbnail and title, under `parent`; the
// component sits on an always-shown holder "MyAd" and the banner is its child "_Banner".
MyAd& add_promotion_banner(platform::Object& parent, const platform::Place& place);

}  // namespace velora
