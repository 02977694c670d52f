// MyPromotion: the promotion reader, on the service object "MyPromotion"
// that the hub creates once a run. When it starts it reads the maker's RSS
// feed (the setting feed_url) once; every item gives a title, a link and a
// thumbnail address. Each banner (MyAd) that is enabled gets the next item
// in feed order, wrapping round, and the thumbnail of the item after it is
// fetched meanwhile, one request per turn.
//
// Every fault is silent: no connection, an HTTP error, a document that is
// not XML or has no rss/channel, an item missing its title, link or
// description, or a description without "src=" … "?resize=150" leave the
// reader unread for the rest of the run, and banners stay hidden. A failed
// thumbnail leaves that item's picture as it was; its next turn tries again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/my_ad.hpp"
#include "platform/engine/engine.hpp"

namespace velora {

// The items of a feed, in feed order; the three lists have the same length.
// The longest feed read: a few items of a title, a link and a thumbnail address.
inline constexpr int64_t kFeedMaxBytes = 256 * 1024;

struct PromotionItems {
  std::vector<std::string> titles, links, thumbs;
};

// Reads an RSS document: the last "rss" element of the document, its last
// "channel", and for every "item" the text of its first "title", "link" and
// "description". nullopt when any of that is missing or the text is not XML;
// empty lists for a channel without items.
std::optional<PromotionItems> read_promotion_feed(std::string_view document);

// The thumbnail address in an item's description: from one character after
// the first "src=" (skipping the quote) up to the first "?resize=150".
// nullopt when either is missing or they are out of order.
std::optional<std::string> thumbnail_address(std::string_view description);

class MyPromotion : public platform::Component {
 public:
  // Gives `theAd` the current item, if the feed is read, and moves on to the next.
  void RequestWhenEnable(MyAd& theAd);
  // Wraps the item index to 0 at the item count.
  void CheckTheShowCount();

  platform::Sequence GetAllData();
  platform::Sequence LoadPhotoForNext();

  // For tests and tools: whether the feed was read, and the items it gave.
  bool ready() const { return imInited; }
  const std::vector<std::string>& titles() const { return _Titles; }
  const std::vector<std::string>& links() const { return _Links; }
  const std::vector<std::string>& thumbs() const { return _Thumbs; }
  bool has_photo(size_t item) const { return item < _Photos.size() && _Photos[item]; }

 protected:
  void start() override;

 private:
  bool imInited = false;
  std::vector<std::string> _Titles;
  std::vector<std::string> _Links;
  std::vector<std::string> _Thumbs;
  std::vector<PromotionPhoto> _Photos;
  int32_t _ShowCount = 0;
  std::string feedLink;  // the setting feed_url, read when the object starts
};

// The template of the promotion service object.
platform::Object& make_my_promotion(platform::Engine& engine);

}  // namespace velora
