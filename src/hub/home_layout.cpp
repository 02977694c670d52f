/*
 * Builds the hub's object tree in code and wires it to its controller. build_home creates the
 * canvas and HomeControl, sizes the lists kept by game number, then calls one function for each
 * part of the screen. These store references to what they make in the hub's public fields and bind
 * buttons to its methods, so the hub can later show, hide and restyle the parts. The lists must
 * have their size before the tiles are added, and parts added later lie over earlier ones. Where a
 * picture is missing, a symbol, text or plain shape takes its place.
 */
#include "hub/home_layout.hpp"

#include "ads/ads_network.hpp"
#include "ads/my_ad.hpp"
#include "ads/my_promotion.hpp"
#include "core/click_handler.hpp"
#include "core/my_common.hpp"
#include "core/my_utils.hpp"
#include "core/screen_look.hpp"
#include "economy/daily_display.hpp"
#include "economy/daily_mission.hpp"
#include "hub/confetti.hpp"
#include "hub/home_control.hpp"
#include "hub/home_item.hpp"
#include "hub/mission_dialog_layout.hpp"
#include "hub/unlock_game.hpp"
#include "hub/unlock_game_layout.hpp"
#include "hub/unlock_invitation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/tween/dialog_motion.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Color;
using platform::Object;
using platform::Place;
using platform::Vec2;

namespace {

// Canvas units, 1080×1920, y up.
constexpr float kHeaderHeight = 350;
constexpr float kBottomZone = 330;  // the invitation or the footer
const Place kContentRegion = region(kHeaderHeight, kBottomZone);
constexpr float kBottomBarInset = 36;
constexpr Vec2 kBottomBarSize{1000, 260};

constexpr Vec2 kGroupCardSize{480, 580};
// By group number: top left, top right, bottom left, bottom right, measured from the container's
// centre. Centres 520 apart across and 620 apart down leave 40 units between cards of 480 by 580.
constexpr Vec2 kGroupCardCentres[4] = {{-260, 310}, {260, 310}, {-260, -310}, {260, -310}};

constexpr Vec2 kTileSize{320, 460};
constexpr Vec2 kLockedIconSize{150, 150};
constexpr float kLockedIconAlpha = 0.45f;
// How far each row's top lies below the container's top. The first clears the title, which is 110
// high; the second is 130 + 460 + 20 = 610. Two rows of three hold six tiles, so a group with a
// seventh game needs another entry here.
constexpr float kTileRowTops[2] = {130, 610};
constexpr float kTileColumnGap = 20;
constexpr float kLargeTileScale = 1.45f;
constexpr Vec2 kBannerSize{1000, 140};                  // under the tiles, above the footer
constexpr float kBannerBand = kBannerSize.y + 10 + 24;  // the banner, its inset and a gap above it
// 1920 - 350 - 330 = 1240, the height between the header and the bottom zone, needed as a number
// to centre the larger tiles.
constexpr float kContentHeight = 1920 - kHeaderHeight - kBottomZone;

// Icon colours when an icon picture is missing, by game number.
constexpr Color kIconFallback[12] = {Color::hex(0xFF7A59), Color::hex(0xFF5FA2), Color::hex(0x7C4DFF),
                                     Color::hex(0x3D8BFF), Color::hex(0x00B8A9), Color::hex(0xB04DFF),
                                     Color::hex(0xFF9F1C), Color::hex(0x2ECC8F), Color::hex(0xE84393),
                                     Color::hex(0x5F6CFF), Color::hex(0x16A6C9), Color::hex(0xF25C54)};

// What a group card shows when its game icons or the duel picture are missing: a symbol picture,
// the character to use without that picture, and their colour.
struct GroupCard {
  std::string_view symbol, fallback;
  Color color;
};
constexpr GroupCard kGroupCards[4] = {{"UI/glyph_play", "\u2605", theme::kSecondary},
                                      {"UI/glyph_note", "\u266A", theme::kPrimary},
                                      {"UI/glyph_magnifier", "\u2601", Color::hex(0x16A6C9)},
                                      {"UI/glyph_trophy", "\u2694", theme::kAccent}};
// The duel opens a screen of its own and has no entry in hub_groups(), so the fourth card takes
// its texts from here.
constexpr std::string_view kDuelTitle = "Duel", kDuelSubtitle = "two players, one screen";

// The initials of a game's name, shown on its tile when the icon is missing.
std::string initials_of(std::string_view name) {
  // Spaces and commas both end a word, and two letters are enough: "Eyes, Nose, Lips" gives "EN".
  std::string out;
  bool word_start = true;
  for (char c : name) {
    if (c == ' ' || c == ',') {
      word_start = true;
    } else if (word_start && out.size() < 2) {
      // toupper is undefined for negative values, which a plain char can hold for bytes outside
      // ASCII; hence the cast to unsigned char.
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      word_start = false;
    } else {
      word_start = false;
    }
  }
  return out;
}

void add_header(Object& canvas) {
  Object& header = ui::node(canvas, "Header", Place::top_band(kHeaderHeight));
  const Place logo_place = Place::at({0.5f, 1}, {0, -40}, {860, 240});
  if (platform::ImageAsset logo = canvas.engine().resources().image("UI/logo")) {
    platform::Image& img = ui::image(header, "Logo", logo_place, Color::white(), logo);
    img.preserve_aspect = true;
    // A plain decoration, so it must not catch taps.
    img.raycast_target = false;
  } else {
    ui::label(header, "Logo", logo_place, "VELORA", type::kHero, theme::kPrimary);
  }
  ui::label(header, "Tagline", Place::at({0.5f, 1}, {0, -282}, {960, 56}), "twelve games for true fans", type::kCaption,
            theme::kInk);
}

// The gear in the header's top right corner opens the settings screen.
void add_settings_gear(Object& canvas, HomeControl& hub) {
  Object& gear = add_emblem(canvas, "ClickGoToAScenceSettings", Place::at({1, 1}, {-30, -30}, {120, 120}),
                            "UI/glyph_gear", "\u2699", theme::kPrimary);
  // The emblem is itself the button here, so its image has to take taps.
  gear.get<platform::Image>()->raycast_target = true;
  gear.get<platform::Image>()->drop_shadow = true;
  gear.add<platform::Button>(click_handler(hub, &HomeControl::ClickGoToAScence, std::string("Settings")));
}

// A fan of the group's first game icons; a disc with a symbol when they are missing.
void add_group_art(Object& card, int group) {
  // Group 3 has no games and uses one duel picture. The others fan out their icons if the first
  // game's icon exists. Whichever picture is missing, the code falls through to the emblem at the
  // end.
  platform::Engine& e = card.engine();
  const Place art = Place::at({0.5f, 1}, {0, -50}, {300, 300});
  if (group == 3) {
    if (platform::ImageAsset duel = e.resources().image("Icons/duel")) {
      ui::image(card, "Art", Place::at({0.5f, 1}, {0, -60}, {260, 260}), Color::white(), duel).raycast_target = false;
      return;
    }
  } else {
    const std::vector<int>& games = hub_groups()[group].games;
    if (e.resources().image(composed_key("Icons/game", games[0]))) {
      Object& fan = ui::node(card, "Art", art);
      struct Spot {
        Vec2 at;
        float turn;
      };
      // Drawn in this order: the sides first, the middle on top.
      constexpr Spot three[3] = {{{-78, -40}, 12}, {{78, -40}, -12}, {{0, 10}, 0}};
      constexpr Spot two[2] = {{{-66, -20}, 10}, {{66, -20}, -10}};
      // Casual, with five games, shows its first three, the third in the middle on top. Online has
      // two and uses the pair of spots instead, which leaves no hole in the middle.
      const int shown = std::min<int>(3, static_cast<int>(games.size()));
      for (int k = 0; k < shown; ++k) {
        const Spot& spot = shown == 3 ? three[k] : two[k];
        platform::Image& icon = ui::image(fan, composed_key("Icon", k), Place::center(spot.at, {190, 190}),
                                          Color::white(), e.resources().image(composed_key("Icons/game", games[k])));
        icon.object().get<platform::RectTransform>()->rotation.z = spot.turn;
        icon.raycast_target = false;
      }
      return;
    }
  }
  add_emblem(card, "Art", Place::at({0.5f, 1}, {0, -60}, {280, 280}), kGroupCards[group].symbol,
             kGroupCards[group].fallback, kGroupCards[group].color);
}

// The returned container becomes the parent of the locks and the invitation, which is how they
// hide together with the cards.
Object& add_main(Object& canvas, HomeControl& hub) {
  Object& menu = ui::node(canvas, "_CTNMain", kContentRegion);
  hub._CTNMain = &menu;
  menu.add<platform::CanvasGroup>().flatten = true;  // for its fade in, as one picture
  for (int g = 0; g < 4; ++g) {
    const std::string_view title = g < 3 ? hub_groups()[g].title : kDuelTitle;
    const std::string_view subtitle = g < 3 ? hub_groups()[g].subtitle : kDuelSubtitle;
    Object& card = ui::panel(menu, composed_key("pickAGroup", g), Place::center(kGroupCardCentres[g], kGroupCardSize));
    card.get<platform::Image>()->drop_shadow = true;
    // The cards can be tapped while the games are locked; pickAGroup then answers with a notice
    // instead of opening the group.
    card.add<platform::Button>(click_handler(hub, &HomeControl::pickAGroup, g));
    add_group_art(card, g);
    ui::label(card, "Title", Place::at({0.5f, 0}, {0, 150}, {440, 80}), std::string(title), type::kHeading);
    ui::label(card, "Subtitle", Place::at({0.5f, 0}, {0, 80}, {440, 60}), std::string(subtitle), type::kCaption,
              theme::kInkSoft);
  }
  return menu;
}

// Builds a tile in its locked look: a small, faint icon and a hidden name. The hub's lists must
// already have a slot for `game`, because the tile is stored there by index.
// CheckTheDisplayForLock uses those slots later to give the tile its unlocked look.
HomeItem& add_tile(Object& container, HomeControl& hub, int game, const Place& place) {
  platform::Engine& e = container.engine();
  Object& card = ui::panel(container, composed_key("_GItems", game), place);
  card.get<platform::Image>()->drop_shadow = true;
  HomeItem& item = card.add<HomeItem>();
  card.add<platform::Button>(click_handler(item, &HomeItem::TapOnMe));
  item.hControl = &hub;
  const StarLook stars = star_look(e);
  item.cForStar = {stars.off, stars.on};

  // The fading and the resizing act on this frame. The icon fills it, so when the hub sets the
  // frame to 180 by 180 the icon grows with it.
  Object& frame = ui::node(card, composed_key("cdGame", game), Place::at({0.5f, 1}, {0, -36}, kLockedIconSize));
  frame.add<platform::CanvasGroup>().alpha = kLockedIconAlpha;
  const platform::ImageAsset icon = e.resources().image(composed_key("Icons/game", game));
  // White leaves the picture's own colours as they are. Without a picture the same image becomes a
  // rounded square in the game's fallback colour, with the initials on it.
  platform::Image& face = ui::image(frame, "myIcon", Place::fill(), icon ? Color::white() : kIconFallback[game], icon);
  face.corner_radius = icon ? 0 : 40;
  face.raycast_target = false;
  item.myIcon = &face;
  if (!icon) {
    ui::label(face.object(), "Initials", Place::fill(), initials_of(MyCommon::_ListGameNames[game]), type::kTitle,
              theme::kLight);
  }
  // The slot is the game number, not the place within the group: the first tile of Goodies is game
  // 5 and goes into slot 5. The icon is stored even when its picture is missing, so the slot holds
  // a value and the hub still sets the tile up.
  hub.cdGame[game] = &frame;
  hub._GItems[game] = &item;
  hub._GIcon[game] = icon;

  platform::Text& name = ui::label(card, composed_key("gNames", game), Place::at({0.5f, 1}, {0, -232}, {296, 120}),
                                   std::string(MyCommon::_ListGameNames[game]), type::kButton);
  // Hung from the top, so a name of one line and one of two start level.
  name.valign = platform::Text::VAlign::Top;
  // Stays hidden while the games are locked; the hub shows it through gNames.
  name.object().set_active(false);
  hub.gNames[game] = &name.object();

  // Games 0 to 9 get three stars, centred at -88, 0 and 88, which leaves 8 units between stars 80
  // wide. The puzzle gets an empty text line to be filled in later, and the rhythm game gets
  // neither.
  if (game < HomeItem::kPuzzleGame) {
    for (int i = 0; i < 3; ++i) {
      item.myStars.push_back(
          &add_star(card, composed_key("myStars", i), Place::at({0.5f, 0}, {(i - 1) * 88.f, 36}, {80, 80})));
    }
  } else if (game == HomeItem::kPuzzleGame) {
    platform::Text& level = ui::label(card, "myProgress", Place::at({0.5f, 0}, {0, 40}, {296, 76}), "", type::kCaption,
                                      theme::kPrimary);
    item.myProgress = &level;
  }
  return item;
}

void add_group_containers(Object& canvas, HomeControl& hub) {
  // In the order of hub_groups(), which is also the order of cases 0 to 2 in
  // HomeControl::pickAGroup. All three have to change together, or a card would open the wrong
  // group.
  platform::Ref<Object>* fields[3] = {&hub._CTNCasual, &hub._CTNGoodies, &hub._CTNOnline};
  for (int g = 0; g < 3; ++g) {
    const HubGroup& group = hub_groups()[g];
    Object& container = ui::node(canvas, std::string(group.field), kContentRegion);
    container.add<platform::CanvasGroup>().flatten = true;  // for its fade in, as one picture
    *fields[g] = &container;
    ui::button(container, "ShowMainSC", Place::at({0, 1}, {40, 0}, {220, 110}), "Back",
               click_handler(hub, &HomeControl::ShowMainSC), platform::ButtonStyle::Neutral)
        .object()
        .add<platform::BackControl>();
    ui::label(container, "Title", Place::at({0.5f, 1}, {0, 0}, {560, 110}), std::string(group.title), type::kHeading,
              theme::kInk);
    const int count = static_cast<int>(group.games.size());
    for (int k = 0; k < count; ++k) {
      // Each row is centred on its own number of tiles, with a step of 320 + 20 = 340. Five games
      // give a first row at -340, 0 and 340; the second row has two, so x is (0 - 0.5) * 340 =
      // -170 and then 170.
      const int row = k / 3;
      const int in_row = std::min(3, count - row * 3);
      const int column = k % 3;
      const float step = kTileSize.x + kTileColumnGap;
      const float x = (column - (in_row - 1) / 2.f) * step;
      HomeItem& tile = add_tile(container, hub, group.games[k],
                                Place::at({0.5f, 1}, {x, -kTileRowTops[row]}, kTileSize));
      // A group of two fills its page with larger tiles, set midway between
      // the title and the banner, rather than leave it half empty.
      if (count <= 2) {
        // For a pair, x goes from 170 to 246.5 either side, which scales the gap along with the
        // tiles. The height left over is 1240 - 130 - 174 - 667 = 269; half of it goes above the
        // tiles, so their tops lie 264.5 below the container's top. The max keeps them from rising
        // into the title if the sizes ever leave no room.
        auto* rect = tile.object().get<platform::RectTransform>();
        rect->scale = {kLargeTileScale, kLargeTileScale, 1};
        rect->anchored_position.x *= kLargeTileScale;
        const float free = kContentHeight - kTileRowTops[0] - kBannerBand - kTileSize.y * kLargeTileScale;
        rect->anchored_position.y = -(kTileRowTops[0] + std::max(0.f, free) / 2);
      }
    }
    add_promotion_banner(container, Place::at({0.5f, 0}, {0, -10}, kBannerSize));
  }
}

// A padlock badge: the lock symbol, else one drawn from shapes (a ring over a block).
void add_lock(Object& parent, std::string name, Vec2 at) {
  const Place place = Place::center(at, {110, 110});
  // The picture is looked for here because the fallback is a drawing, while add_emblem is given
  // only a character to fall back on, and here an empty one.
  if (parent.engine().resources().image("UI/glyph_lock")) {
    add_emblem(parent, std::move(name), place, "UI/glyph_lock", "", theme::kInk);
    return;
  }
  platform::Image& badge = ui::image(parent, std::move(name), place, theme::kInk);
  badge.corner_radius = 55;
  badge.raycast_target = false;
  Object& b = badge.object();
  // The order of the shapes makes the padlock: the hole, in the badge's own colour, turns the
  // shackle into a ring, and the body comes last to cover the ring's lower end.
  platform::Image& ring = ui::image(b, "Shackle", Place::center({0, 14}, {50, 56}), theme::kAccent);
  ring.corner_radius = 25;
  platform::Image& hole = ui::image(b, "Hole", Place::center({0, 16}, {26, 36}), theme::kInk);
  hole.corner_radius = 13;
  platform::Image& body = ui::image(b, "Body", Place::center({0, -14}, {62, 46}), theme::kAccent);
  body.corner_radius = 10;
  for (platform::Image* part : {&ring, &hole, &body}) part->raycast_target = false;
}

// Part of the main container, so it hides with it; the invitation card
// itself stands below the container, where the footer comes once unlocked.
UnlockInvitation& add_invitation(Object& menu, HomeControl& hub, Object& canvas) {
  Object& invitation = ui::node(menu, "_UnlockGame", Place::fill());
  hub._UnlockGame = &invitation;
  for (int g = 0; g < 4; ++g) {
    const Vec2 c = kGroupCardCentres[g];
    // In the card's top right corner, 56 in from both edges. For card 0, centred at (-260, 310),
    // that is (-260 + 240 - 56, 310 + 290 - 56) = (-76, 544).
    add_lock(invitation, composed_key("Lock", g), {c.x + kGroupCardSize.x / 2 - 56, c.y + kGroupCardSize.y / 2 - 56});
  }
  // The offset is 36 - 330 = -294 from the container's bottom edge. That edge lies 330 above the
  // canvas's, so the card ends up 36 above the bottom of the screen, exactly where the footer
  // goes.
  Object& card = ui::panel(invitation, "Invitation",
                           Place::at({0.5f, 0}, {0, kBottomBarInset - kBottomZone}, kBottomBarSize));
  card.get<platform::Image>()->drop_shadow = true;
  add_emblem(card, "Art", Place::at({0, 0.5f}, {36, 0}, {170, 170}), "UI/glyph_question", "?", theme::kAccent);
  platform::Text& heading = ui::label(card, "Heading", Place::at({0, 1}, {236, -36}, {470, 70}), "Entrance quiz",
                                      type::kHeading);
  heading.align = platform::Text::Align::Left;
  platform::Text& body = ui::label(card, "Body", Place::at({0, 1}, {236, -106}, {470, 120}),
                                   "Answer 10 questions about Velora to unlock every game.", type::kCaption,
                                   theme::kInkSoft);
  body.align = platform::Text::Align::Left;
  body.valign = platform::Text::VAlign::Top;
  ui::button(card, "ClickPlayUnlockGame", Place::at({1, 0.5f}, {-36, 0}, {250, 130}), "Start",
             click_handler(hub, &HomeControl::ClickPlayUnlockGame), platform::ButtonStyle::Accent);
  // Sits on the canvas rather than on the invitation, since the main container, and the invitation
  // with it, is hidden while the quiz is played. The caller hands it on to the quiz and to the
  // celebration.
  UnlockInvitation& told = canvas.add<UnlockInvitation>();
  told.heading = &heading;
  told.body = &body;
  return told;
}

// Over the hub when the quiz is passed; it lets taps through to the hub.
void add_unlock_celebration(Object& canvas, UnlockInvitation& told) {
  Object& shown = ui::node(canvas, "_Unlocked", Place::fill());
  Object& card = ui::panel(shown, "Card", Place::center({0, 180}, {860, 420}));
  card.get<platform::Image>()->drop_shadow = true;
  card.get<platform::Image>()->raycast_target = false;
  // The positive offset lifts the badge 60 above the card's top edge, with the other 110 of its
  // height inside, clear of the title at 130.
  add_emblem(card, "Art", Place::at({0.5f, 1}, {0, 60}, {170, 170}), "UI/glyph_check", "\u2714", theme::kGood);
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -130}, {780, 100}), "Every game is open!", type::kTitle,
            theme::kPrimary);
  ui::label(card, "Body", Place::at({0.5f, 1}, {0, -240}, {780, 120}), "Ten right answers. Pick a game and play!",
            type::kBody, theme::kInkSoft);
  told.celebration = &shown;
  told.confetti = &ui::node(shown, "Confetti", Place::fill()).add<Confetti>();
  // Hidden from the start; the UnlockInvitation holds the references needed to bring it up.
  shown.set_active(false);
}

// Gives the mission indicators on its daily-mission button.
std::vector<platform::Ref<platform::Image>> add_footer(Object& canvas, HomeControl& hub) {
  Object& footer = ui::panel(canvas, "_Footer", Place::at({0.5f, 0}, {0, kBottomBarInset}, kBottomBarSize));
  footer.get<platform::Image>()->drop_shadow = true;
  hub._Footer = &footer;
  // Three buttons 290 wide, with centres 325 apart, have 35 units between them and end 470 from
  // the centre, inside the bar's half width of 500.
  const Vec2 size{290, 200};
  platform::Button& daily = add_icon_button(footer, "ClickOpenDailyMission", Place::center({-325, 0}, size),
                                            "UI/glyph_calendar", "\u2714", "Missions", theme::kPrimary,
                                            click_handler(hub, &HomeControl::ClickOpenDailyMission));
  const platform::ImageAsset dot_picture = canvas.engine().resources().image("UI/indicator");
  std::vector<platform::Ref<platform::Image>> indicators;
  // The dots start 30, 64 and 98 below the button's top, so 10 units separate them. They are
  // handed back because the mission dialog they belong to is built after the footer.
  for (int i = 0; i < 3; ++i) {
    platform::Image& dot = ui::image(daily.object(), composed_key("_CPLIndicators", i),
                                     Place::at({1, 1}, {-30, -30.f - i * 34}, {24, 24}), {1, 1, 1, 0.35f}, dot_picture);
    // A column in the corner, clear of the calendar and of the rounded edge.
    dot.corner_radius = dot_picture ? 0 : 12;
    dot.raycast_target = false;
    indicators.push_back(&dot);
  }
  add_icon_button(footer, "ClickShowLeaderboard", Place::center({0, 0}, size), "UI/glyph_trophy", "\u265B", "Ranks",
                  theme::kSecondary, click_handler(hub, &HomeControl::ClickShowLeaderboard));
  add_icon_button(footer, "ClickGoFacebook", Place::center({325, 0}, size), "UI/glyph_social", "\u2665", "Social",
                  Color::hex(0x0A7294), click_handler(hub, &HomeControl::ClickGoFacebook));  // white reads at 5.5:1
  // The footer shares its place with the invitation, so it stays hidden until
  // CheckTheDisplayForLock hides the one and shows the other.
  footer.set_active(false);
  return indicators;
}

void add_consent(Object& canvas, HomeControl& hub) {
  Object& dialog = ui::node(canvas, "_GDPRDialog", Place::fill());
  hub._GDPRDialog = &dialog;
  // Added before the card, so that the card and its buttons lie over it.
  ui::blocker(dialog);
  Object& card = ui::panel(dialog, "Card", Place::center({0, -20}, {940, 1240}));  // below the header
  add_emblem(card, "Art", Place::at({0.5f, 1}, {0, -70}, {220, 220}), "", "\u2665", theme::kSecondary);
  dialog.add<platform::PopInOnShow>().card = &card;
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -320}, {840, 90}), "Welcome to Velora!", type::kHeading);
  platform::Text& message = ui::label(
      card, "Message", Place::at({0.5f, 1}, {0, -440}, {820, 420}),
      "Velora keeps your scores, stars and progress on this device, and asks nothing about you. "
      "Before you play, please read how the game handles your data and accept its privacy policy.",
      type::kBody, theme::kInkSoft);
  message.valign = platform::Text::VAlign::Top;
  platform::Button& policy = ui::button(card, "ClickViewPolicy", Place::at({0.5f, 0}, {0, 236}, {640, 90}),
                                        "Read the privacy policy", click_handler(hub, &HomeControl::ClickViewPolicy),
                                        platform::ButtonStyle::Plain);
  // Recolours the caption to set the link apart from the text above; a button without a "Label"
  // child is left as it is.
  if (Object* caption = policy.object().find_child("Label")) caption->get<platform::Text>()->color = theme::kPrimary;
  // The keyboard ring starts on the way in, not on the link above it.
  ui::button(card, "ClickAcceptGDPR", Place::at({0.5f, 0}, {0, 80}, {640, 140}), "Accept and play",
             click_handler(hub, &HomeControl::ClickAcceptGDPR))
      .object()
      .add<platform::FocusFirst>();
  // CheckTheGDPR shows the dialog when the stored consent is too low.
  dialog.set_active(false);
}

// Added last by build_home, so it covers the rest of the hub, the dialogs included.
// SwitchThroughLoading shows it and hides it again if the screen does not exist.
void add_loading(Object& canvas, HomeControl& hub) {
  Object& loading = ui::node(canvas, "_Loading", Place::fill());
  hub._Loading = &loading;
  ui::blocker(loading);
  Object& card = ui::panel(loading, "Card", Place::center({0, 0}, {560, 340}));
  add_emblem(card, "Spinner", Place::at({0.5f, 1}, {0, -50}, {120, 120}), "UI/glyph_note", "\u266A", theme::kPrimary);
  ui::label(card, "Label", Place::at({0.5f, 0}, {0, 50}, {480, 90}), "Loading\u2026", type::kHeading);
  loading.set_active(false);
}

}  // namespace

// The index here is the group number used by the cards and by pickAGroup. `games` decides which
// tiles are built and in what order, so a game listed in no group would have no tile and an empty
// slot in the hub's lists. The counts in the subtitles are plain text and have to be changed by
// hand with the lists. The table is built on first use and lives until the program ends, so the
// reference stays valid.
const std::array<HubGroup, 3>& hub_groups() {
  static const std::array<HubGroup, 3> groups = {{
      {"_CTNCasual", "Casual", "5 arcade games", {0, 1, 2, 3, 4}},
      {"_CTNGoodies", "Goodies", "5 music quizzes", {5, 6, 7, 8, 9}},
      {"_CTNOnline", "Online", "puzzle and rhythm", {10, 11}},
  }};
  return groups;
}

void build_home(platform::Engine& engine) {
  Object& canvas = ui::canvas(engine, "Home");
  // On the same object as HomeControl, because checkShowGoodies looks for its player there.
  canvas.add<platform::AudioSource>();  // the hub's song player
  HomeControl& hub = canvas.add<HomeControl>();
  // These are stored, not called: the hub runs them after consent, and only if the service objects
  // do not exist yet.
  hub._PRFAds = make_ads_network;
  hub._PRFPromo = make_my_promotion;
  hub._PRFDaily = make_daily_mission;
  const size_t games = MyCommon::_ListGameNames.size();
  // add_tile writes into these lists by game number without growing them, so they get their full
  // size before any container is built.
  hub.cdGame.resize(games);
  hub.gNames.resize(games);
  hub._GItems.resize(games);
  hub._GIcon.resize(games);

  add_backdrop(canvas, "UI/bg_hub");
  add_header(canvas);
  add_settings_gear(canvas, hub);
  // The main container is built first because the invitation becomes its child. The component that
  // comes back is linked to the quiz and the celebration below, once those are built.
  UnlockInvitation& invitation = add_invitation(add_main(canvas, hub), hub, canvas);
  add_group_containers(canvas, hub);
  auto indicators = add_footer(canvas, hub);
  DailyDisplay& missions = build_mission_dialog(canvas, hub);
  // The dots were made with the footer, before this dialog existed, and are handed over now.
  missions._CPLIndicators = std::move(indicators);
  missions._CPLColor = theme::kAccent;
  build_unlock_game(canvas, hub)._Invitation = &invitation;
  add_unlock_celebration(canvas, invitation);
  add_consent(canvas, hub);
  add_loading(canvas, hub);
}

}  // namespace velora
