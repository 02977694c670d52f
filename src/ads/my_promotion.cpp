/*
 * Reads a promotion feed into parallel lists and deals its items out to banners. start() launches
 * GetAllData(), which has the document parsed on the network's worker, stores the lists and only
 * then sets imInited; until that flag is set, banner requests return empty-handed. _ShowCount is
 * the shared cursor: it names the item to show next and the one whose picture LoadPhotoForNext()
 * fetches.
 */
#include "ads/my_promotion.hpp"

#include <pugixml.hpp>

#include "platform/services/net.hpp"
#include "platform/services/services.hpp"

namespace velora {
namespace {
constexpr std::string_view kSrcMark = "src=";
constexpr std::string_view kResizeMark = "?resize=150";

// Among the children of `parent`, the last one named `name`.
pugi::xml_node last_child(const pugi::xml_node& parent, const char* name) {
  // Stays a null node, which tests false, when no child matches.
  pugi::xml_node found;
  for (pugi::xml_node n : parent.children(name)) found = n;
  return found;
}

// All the text inside `node`, markup left out, in document order.
std::string inner_text(const pugi::xml_node& node) {
  // Takes plain and CDATA text and descends into elements, so "a<b>c</b>d" gives "acd". Comments
  // add nothing.
  std::string text;
  for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      text += n.value();
    } else if (n.type() == pugi::node_element) {
      text += inner_text(n);
    }
  }
  return text;
}
}  // namespace

// For src="pic.jpg?resize=150 the marks are found at 0 and 12, the address begins at 5, and the
// result is "pic.jpg".
std::optional<std::string> thumbnail_address(std::string_view description) {
  const size_t src = description.find(kSrcMark);
  const size_t resize = description.find(kResizeMark);
  if (src == std::string_view::npos || resize == std::string_view::npos) return std::nullopt;
  const size_t begin = src + kSrcMark.size() + 1;
  // Without this the unsigned subtraction below would wrap round to a huge length.
  if (resize < begin) return std::nullopt;
  return std::string(description.substr(begin, resize - begin));
}

std::optional<PromotionItems> read_promotion_feed(std::string_view document) {
  pugi::xml_document doc;
  if (!doc.load_buffer(document.data(), document.size())) return std::nullopt;
  const pugi::xml_node nodeRss = last_child(doc, "rss");
  if (!nodeRss) return std::nullopt;
  const pugi::xml_node nodeChannel = last_child(nodeRss, "channel");
  if (!nodeChannel) return std::nullopt;
  PromotionItems items;
  for (pugi::xml_node nodeItem : nodeChannel.children("item")) {
    const pugi::xml_node title = nodeItem.child("title");
    const pugi::xml_node link = nodeItem.child("link");
    const pugi::xml_node description = nodeItem.child("description");
    // One incomplete item rejects the whole feed, not just itself. An element that is present but
    // empty passes.
    if (!title || !link || !description) return std::nullopt;
    std::optional<std::string> thumb = thumbnail_address(inner_text(description));
    if (!thumb) return std::nullopt;
    // Nothing is pushed until every check has passed, which keeps the three lists the same length.
    items.titles.push_back(inner_text(title));
    items.links.push_back(inner_text(link));
    items.thumbs.push_back(std::move(*thumb));
  }
  return items;
}

void MyPromotion::start() {
  feedLink = engine().services().settings().feed_url;
  if (!imInited) run(GetAllData());
}

platform::Sequence MyPromotion::GetAllData() {
  _Titles.clear();
  _Links.clear();
  _Thumbs.clear();
  // Read on the network's worker: a long feed never stops the frame.
  platform::HttpRequest feed = engine().system<platform::Net>().get_text(
      feedLink, {.max_bytes = kFeedMaxBytes,
                 .read = [](std::string_view document) -> std::any { return read_promotion_feed(document); }});
  co_await platform::until([&feed] { return feed.done(); });
  const auto* read = feed.reply<std::optional<PromotionItems>>();
  // Stops on a failed request, a rejected document or a feed without items, leaving imInited
  // false.
  if (!read || !*read || (*read)->titles.empty()) co_return;
  std::optional<PromotionItems> items = *read;
  _Titles = std::move(items->titles);
  _Links = std::move(items->links);
  _Thumbs = std::move(items->thumbs);
  _Photos.clear();
  // One empty slot per title: RequestWhenEnable() indexes _Photos without a check of its own.
  _Photos.resize(_Titles.size());
  CheckTheShowCount();
  imInited = true;
  run(LoadPhotoForNext());
}

platform::Sequence MyPromotion::LoadPhotoForNext() {
  // Taken before the wait, because banners may move _ShowCount on during the download; the picture
  // still lands on the item it was requested for.
  const size_t i = static_cast<size_t>(_ShowCount);
  if (i >= _Thumbs.size()) co_return;
  platform::HttpRequest photo = engine().system<platform::Net>().get_image(_Thumbs[i]);
  co_await platform::until([&photo] { return photo.done(); });
  if (!photo.ok()) co_return;
  if (platform::RuntimeImage picture = photo.take_image()) {
    _Photos[i] = std::make_shared<const platform::RuntimeImage>(std::move(picture));
  }
}

void MyPromotion::CheckTheShowCount() {
  if (_ShowCount >= static_cast<int32_t>(_Titles.size())) _ShowCount = 0;
}

// Shows first, then advances, then fetches. With three items and the cursor at 2, item 2 is shown,
// the cursor wraps to 0 and item 0's picture is requested again. A picture still on its way is
// passed as null.
void MyPromotion::RequestWhenEnable(MyAd& theAd) {
  if (!imInited) return;
  const size_t i = static_cast<size_t>(_ShowCount);
  if (i < _Titles.size() && i < _Links.size()) {
    theAd.LetShow(_Photos[i], _Titles[i], _Links[i]);
  }
  ++_ShowCount;
  CheckTheShowCount();
  run(LoadPhotoForNext());
}

// Only builds the object; the feed is requested later, from start().
platform::Object& make_my_promotion(platform::Engine& engine) {
  platform::Object& o = engine.create("MyPromotion");
  o.add<MyPromotion>();
  return o;
}

}  // namespace velora
