/*
 * Shows built-in advert cards of two kinds, an interstitial and a rewarded video, one at a time.
 * The show methods ask ready() first, then open() builds the card on its own canvas with an
 * AdOverlay that runs its timers. Closing the card goes through shut() to overlay_closed(), which
 * frees the slot and starts that kind's loading time again. The reward takes a separate path: the
 * end of the countdown calls the subscribed handlers while the card is still open.
 */
#include "platform/services/ads_provider.hpp"

#include <charconv>

#include "platform/services/services.hpp"
#include "platform/ui/layout.hpp"

namespace velora::platform {
namespace {
constexpr int kAdSortOrder = 900;  // above every screen, below the alerts
}

// Drives one open advert: the close button's delay, the video countdown.
class AdOverlay : public Component {
 public:
  AdOverlay(AdsProvider& ads, AdsProvider::Kind kind) : ads_(ads), kind_(kind) {}
  Ref<Object> close;
  Ref<Text> countdown;

  void shut() {
    // A second press before the destroyed object is gone must not report the closing twice.
    if (done_) return;
    done_ = true;
    engine().destroy(&object());
    ads_.overlay_closed(kind_);
  }

 protected:
  void update() override {
    // Unscaled time keeps the advert's timers running while game time stands still.
    elapsed_ += engine().clock().unscaled_delta();
    if (kind_ == AdsProvider::Kind::Interstitial) {
      if (elapsed_ >= AdsProvider::kCloseDelay) {
        if (auto* c = close.get()) c->set_active(true);
      }
      return;
    }
    // The reward is given once per card, however long it stays open afterwards.
    if (rewarded_) return;
    const double left = AdsProvider::kVideoSeconds - elapsed_;
    if (left <= 0) {
      rewarded_ = true;
      if (auto* t = countdown.get()) t->text = "Thanks for watching!";
      ads_.video_completed();
      return;
    }
    if (auto* t = countdown.get()) {
      // Rounds up, so the text never shows 0 while time is left: 4.2 gives 5, 4.0 gives 4 and 0.3
      // gives 1.
      const int whole = static_cast<int>(left) + (left > static_cast<int>(left) ? 1 : 0);
      char digits[8];
      auto [end, ec] = std::to_chars(digits, digits + sizeof digits, whole);
      (void)ec;
      t->text = "Reward in " + std::string(digits, end);
    }
  }

 private:
  AdsProvider& ads_;
  AdsProvider::Kind kind_;
  double elapsed_ = 0;
  bool rewarded_ = false;
  bool done_ = false;
};

AdsProvider::AdsProvider(Engine& engine)
    : engine_(engine), enabled_(engine.services().settings().ads_enabled) {
  const double now = engine.clock().unscaled_time();
  // Both kinds start loading now, so neither can be shown during the first kLoadSeconds.
  ready_at_[0] = ready_at_[1] = now + kLoadSeconds;
}

bool AdsProvider::ready(Kind kind) const {
  return enabled_ && !overlay_ && engine_.clock().unscaled_time() >= ready_at_[static_cast<int>(kind)];
}

bool AdsProvider::interstitial_ready() const { return ready(Kind::Interstitial); }
bool AdsProvider::rewarded_ready() const { return ready(Kind::Rewarded); }

bool AdsProvider::show_interstitial() {
  if (!ready(Kind::Interstitial)) return false;
  open(Kind::Interstitial);
  return true;
}

bool AdsProvider::show_rewarded() {
  if (!ready(Kind::Rewarded)) return false;
  open(Kind::Rewarded);
  return true;
}

void AdsProvider::open(Kind kind) {
  const bool video = kind == Kind::Rewarded;
  Object& root = ui::canvas(engine_, video ? "RewardedVideo" : "Interstitial", kAdSortOrder);
  // Lets the card outlive a change of screen.
  engine_.keep_across_screens(root);
  ui::blocker(root, "Blocker", theme::kDim);
  AdOverlay& overlay = root.add<AdOverlay>(*this, kind);
  ui::panel(root, "Card", Place::center({0, 0}, {900, 1300}));
  Text& badge = ui::label(root, "Badge", Place::center({0, 560}, {800, 60}), video ? "Rewarded video" : "Advert",
                          theme::kSmallSize, theme::kInkSoft);
  badge.bold = true;
  Text& title = ui::label(root, "Title", Place::center({0, 300}, {800, 300}),
                          video ? "Velora live on tour" : "Velora: the new album is out", theme::kTitleSize);
  title.bold = true;
  title.min_font_size = 48;
  ui::label(root, "Message", Place::center({0, 20}, {800, 200}),
            video ? "Watch to the end for your reward" : "Play every day, collect every wallpaper",
            theme::kBodySize, theme::kInkSoft);
  if (video) {
    overlay.countdown = &ui::label(root, "Countdown", Place::center({0, -220}, {800, 120}), "Reward in 5",
                                   theme::kHeadingSize, theme::kSecondary);
  }
  // The handler keeps a reference to the overlay component, which sits on the root of the same
  // canvas as the button.
  Button& close = ui::button(root, "Close", Place::center({0, -500}, {420, 130}), "Close",
                             [&overlay] { overlay.shut(); }, ButtonStyle::Neutral);
  close.object().add<BackControl>();
  overlay.close = &close.object();
  // An interstitial hides its button until update() has counted kCloseDelay. A video can be closed
  // at once, but the reward comes from the countdown alone.
  if (!video) close.object().set_active(false);
  overlay_ = &root;
}

void AdsProvider::overlay_closed(Kind kind) {
  overlay_.reset();
  // The other kind keeps its own loading time.
  ready_at_[static_cast<int>(kind)] = engine_.clock().unscaled_time() + kLoadSeconds;
}

int AdsProvider::on_rewarded_completed(CompletedHandler handler) {
  handlers_.emplace_back(next_token_, std::move(handler));
  // Returns the token just stored and moves on to the next, so no two subscriptions share one.
  return next_token_++;
}

void AdsProvider::unsubscribe(int token) {
  std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void AdsProvider::video_completed() {
  // A handler may unsubscribe while we call it: walk a copy.
  const auto handlers = handlers_;
  // Because of the copy, a handler unsubscribed by an earlier one is still called in this round.
  for (const auto& [token, handler] : handlers) handler(kNetwork, kPlacement);
}

}  // namespace velora::platform
