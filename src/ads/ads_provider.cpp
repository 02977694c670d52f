/*
 * Shows one advert card at a time above the current screen and decides when the next may open. A
 * show call passes through ready(), then open() builds the layer and puts an AdOverlay on the
 * card. From there the overlay runs by itself on frame updates, reporting back through
 * video_completed() when a countdown ends and overlay_closed() when the card is shut. Both kinds
 * share overlay_, which blocks a second advert, while ready_at_ holds a separate time for each
 * kind.
 */
#include "ads/ads_provider.hpp"

#include <algorithm>
#include <charconv>

#include "platform/services/services.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
using platform::BackControl;
using platform::Button;
using platform::ButtonStyle;
using platform::Color;
using platform::Component;
using platform::Engine;
using platform::Image;
using platform::ImageAsset;
using platform::Object;
using platform::Place;
using platform::RectTransform;
using platform::Ref;
using platform::Text;
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;

namespace {
constexpr int kAdSortOrder = 900;  // above every screen, below the alerts
constexpr std::string_view kHouseAds = "HouseAds";
}  // namespace

// Drives one open advert: the close button's delay, the video countdown.
class AdOverlay : public Component {
 public:
  AdOverlay(AdsProvider& ads, AdsProvider::Kind kind, AdsProvider::Reward reward)
      : ads_(ads), kind_(kind), promised_(reward == AdsProvider::Reward::Promised) {}
  // These three are filled in by open() after the component is added. The countdown pair stays
  // empty for an interstitial, hence the checks before use.
  Ref<Object> close;
  Ref<Text> countdown;
  Ref<RectTransform> countdown_bar;  // the time left, as a share of the track

  // The done_ flag makes a second tap on Close harmless: the load time restarts once per advert.
  void shut() {
    if (done_) return;
    done_ = true;
    // The component sits on the card, so the parent is the whole layer. Taking down the card alone
    // would leave the blocker swallowing taps.
    ui::pop_out(object().parent() ? *object().parent() : object(), ui::Then::Destroy);
    ads_.overlay_closed(kind_);
  }

 protected:
  void update() override {
    elapsed_ += engine().clock().unscaled_delta();
    if (kind_ == AdsProvider::Kind::Interstitial) {
      if (elapsed_ >= AdsProvider::kCloseDelay) {
        if (auto* c = close.get()) c->set_active(true);
      }
      // Leaving here keeps an interstitial from ever reaching the countdown and reporting a
      // completed video.
      return;
    }
    if (rewarded_) return;
    const double left = AdsProvider::kVideoSeconds - elapsed_;
    if (RectTransform* bar = countdown_bar.get()) {
      // At 2 seconds elapsed, 3 of 5 are left, so the bar ends at 0.6 of its track. The clamp
      // covers a last frame that overshoots zero.
      bar->anchor_max.x = static_cast<float>(std::max(0.0, left / AdsProvider::kVideoSeconds));
    }
    if (left <= 0) {
      // Set before the handlers run, so later frames stop at the check above and the video
      // completes once.
      rewarded_ = true;
      if (auto* t = countdown.get()) t->text = promised_ ? "Thanks for watching!" : "The video is over";
      ads_.video_completed();
      return;
    }
    if (auto* t = countdown.get()) {
      // Rounds up: 4.2 seconds left reads 5, exactly 3.0 reads 3. Since left is above zero here,
      // the label never shows 0.
      const int whole = static_cast<int>(left) + (left > static_cast<int>(left) ? 1 : 0);
      char digits[8];
      auto [end, ec] = std::to_chars(digits, digits + sizeof digits, whole);
      (void)ec;
      t->text = (promised_ ? "Reward in " : "Ends in ") + std::string(digits, end);
    }
  }

 private:
  AdsProvider& ads_;
  AdsProvider::Kind kind_;
  bool promised_;
  double elapsed_ = 0;
  bool rewarded_ = false;
  bool done_ = false;
};

// Cuts the text at newlines and each line at its first two tabs. Further tabs stay in the message,
// and an empty picture field is accepted. Blank lines and lines with fewer than two tabs are
// skipped.
std::vector<HouseAd> parse_house_ads(std::string_view text) {
  std::vector<HouseAd> ads;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Lists saved with CRLF line ends would otherwise carry the '\r' into the message.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t a = line.find('\t');
    // A missing first tab is passed on as npos, so the one check below covers both tabs.
    const size_t b = a == std::string_view::npos ? a : line.find('\t', a + 1);
    if (b == std::string_view::npos) continue;  // not an advert
    ads.push_back(
        {std::string(line.substr(0, a)), std::string(line.substr(a + 1, b - a - 1)), std::string(line.substr(b + 1))});
  }
  return ads;
}

// The setting is copied once, so a later change to it does not reach this object. Both kinds start
// with the same load time.
AdsProvider::AdsProvider(Engine& engine) : engine_(engine), enabled_(engine.services().settings().ads_enabled) {
  const double now = engine.clock().unscaled_time();
  ready_at_[0] = ready_at_[1] = now + kLoadSeconds;
}

// The Kind value is the index into ready_at_: Interstitial 0, Rewarded 1. An open card of either
// kind holds back both.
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

bool AdsProvider::show_rewarded(Reward reward) {
  if (!ready(Kind::Rewarded)) return false;
  open(Kind::Rewarded, reward);
  return true;
}

// The house adverts take turns, whichever kind shows them; without the
// list, one plain advert of each kind.
const HouseAd& AdsProvider::next_ad(Kind kind) {
  if (!house_ads_read_) {
    // Set before the lookup, so a missing list is not searched for again at every advert.
    house_ads_read_ = true;
    if (auto text = engine_.resources().text(kHouseAds)) house_ads_ = parse_house_ads(*text);
  }
  static const HouseAd kPlain[2] = {{"", "Velora: the new album is out", "Play every day, collect every wallpaper"},
                                    {"", "Velora live on tour", "Watch to the end for your reward"}};
  if (house_ads_.empty()) return kPlain[kind == Kind::Rewarded ? 1 : 0];
  // With three adverts the turns go 0, 1, 2, 0. The returned reference stays valid because the
  // list is not changed after its first read.
  return house_ads_[ads_shown_++ % house_ads_.size()];
}

// Does not test readiness itself; the show methods must do so first, or a second layer would
// replace the first in overlay_.
void AdsProvider::open(Kind kind, Reward reward) {
  const bool video = kind == Kind::Rewarded;
  const bool promised = reward == Reward::Promised;
  const HouseAd& ad = next_ad(kind);
  Object& root = ui::canvas(engine_, "AdvertLayer", kAdSortOrder);
  engine_.keep_across_screens(root);
  ui::blocker(root, "Blocker", theme::kDim);
  // The card is the advert itself ("Interstitial/Close"), wide and tall
  // enough to hide any dialog card it comes over.
  Object& card = ui::panel(root, video ? "RewardedVideo" : "Interstitial", Place::center({0, 0}, {980, 1400}));
  AdOverlay& overlay = card.add<AdOverlay>(*this, kind, reward);
  const float inner = 980 - 2 * theme::kPadding;
  ui::label(card, "Badge", Place::at({0.5f, 1}, {0, -theme::kPadding}, {inner, 60}),
            !video     ? "Advert"
            : promised ? "Rewarded video"
                       : "Video",
            type::kCaption, theme::kInkSoft);
  // Without a picture the art is left out, and the title and message keep their fixed places.
  if (ImageAsset art = ad.picture.empty() ? ImageAsset{} : engine_.resources().image(ad.picture)) {
    Image& picture = ui::image(card, "Art", Place::at({0.5f, 1}, {0, -130}, {inner, 480}), Color::white(), art);
    picture.preserve_aspect = true;
    picture.raycast_target = false;
  }
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -640}, {inner, 180}), ad.title, type::kTitle);
  ui::label(card, "Message", Place::at({0.5f, 1}, {0, -840}, {inner, 130}), ad.message, type::kBody, theme::kInkSoft);
  if (video) {
    // This first text spells out kVideoSeconds and has to change with it; update() rewrites it
    // from the constant.
    overlay.countdown = &ui::label(card, "Countdown", Place::at({0.5f, 0}, {0, 330}, {inner, 80}),
                                   promised ? "Reward in 5" : "Ends in 5", type::kHeading, theme::kSecondary);
    // The time left, as a bar that empties towards the reward.
    Image& track = ui::image(card, "CountdownTrack", Place::at({0.5f, 0}, {0, 270}, {640, 36}), theme::kCardShade);
    track.corner_radius = 18;
    track.raycast_target = false;
    // A child of the track that fills it, so lowering its right anchor shrinks it: 0.6 leaves 384
    // of the 640 units.
    Image& bar = ui::image(track.object(), "CountdownBar", Place::fill(), theme::kSecondary);
    bar.corner_radius = 18;
    bar.raycast_target = false;
    overlay.countdown_bar = bar.object().get<RectTransform>();
  }
  Button& close = ui::button(
      card, "Close", Place::at({0.5f, 0}, {0, theme::kPadding + 30}, {420, 130}), "Close",
      [&overlay] { overlay.shut(); }, ButtonStyle::Neutral);
  close.object().add<BackControl>();
  overlay.close = &close.object();
  // An interstitial's button waits for update() to turn it on; a video's can be tapped from the
  // start.
  if (!video) close.object().set_active(false);
  ui::pop_in(root, card);
  overlay_ = &root;
}

// Only the closed kind waits again. An interstitial closed at 20 s is ready at 21 s, while a video
// whose own time has passed can open at once.
void AdsProvider::overlay_closed(Kind kind) {
  overlay_.reset();
  ready_at_[static_cast<int>(kind)] = engine_.clock().unscaled_time() + kLoadSeconds;
}

// Tokens count up from 1, so 0 is free to mean "not subscribed" in a caller.
int AdsProvider::on_rewarded_completed(CompletedHandler handler) {
  handlers_.emplace_back(next_token_, std::move(handler));
  return next_token_++;
}

// An unknown or already removed token changes nothing.
void AdsProvider::unsubscribe(int token) {
  std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
}

void AdsProvider::video_completed() {
  // A handler may unsubscribe while we call it: walk a copy.
  const auto handlers = handlers_;
  for (const auto& [token, handler] : handlers) handler(kNetwork, kPlacement);
}

}  // namespace velora
