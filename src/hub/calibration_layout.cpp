/*
 * Builds the timing calibration in two steps. add_calibration makes the component on an object of
 * its own, together with the audio source for its clicks. build_calibration_panel then needs that
 * component, because it stores the panel and the proposal text in it and binds the pad and both
 * buttons to it. The component does not sit on the panel, so hiding the panel does not deactivate
 * it.
 */
#include "hub/calibration_layout.hpp"

#include "core/click_handler.hpp"
#include "core/sound_board.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/tween/dialog_motion.hpp"
#include "platform/ui/layout.hpp"

namespace velora {
namespace theme = platform::theme;
namespace type = platform::type;
namespace ui = platform::ui;
using platform::Object;
using platform::Place;

FTBCalibration& add_calibration(Object& parent) {
  Object& owner = parent.engine().create("_TheCalibration", &parent);
  auto& calibration = owner.add<FTBCalibration>();
  calibration.clickPlayer = &owner.add<platform::AudioSource>();
  calibration.clickClip = sound_clip(parent.engine(), Cue::Tick);
  return calibration;
}

Object& build_calibration_panel(Object& canvas, FTBCalibration& calibration) {
  Object& panel = ui::node(canvas, "_Calibration", Place::fill());
  calibration._Calibration = &panel;
  ui::blocker(panel);
  Object& card = ui::panel(panel, "Card", Place::center({0, 0}, {900, 1100}));
  // Sits on the panel, the object that is shown and hidden, but is given the card as the part to
  // move.
  panel.add<platform::PopInOnShow>().card = &card;
  card.get<platform::Image>()->drop_shadow = true;
  ui::label(card, "Title", Place::at({0.5f, 1}, {0, -60}, {800, 100}), "Timing", type::kTitle, theme::kPrimary);
  platform::Text& proposal = ui::label(card, "_Proposal", Place::at({0.5f, 1}, {0, -190}, {800, 130}), "", type::kBody,
                                       theme::kInkSoft);
  calibration._Proposal = &proposal;
  platform::Image& pad = ui::image(card, "TapAlong", Place::center({0, 20}, {360, 360}), theme::kSecondary);
  pad.corner_radius = 180;
  // The pad is an image with its own tap component, not a button, so raycast_target is not
  // switched off here as it is on purely decorative images.
  pad.object().add<FTBTapAlong>().calibration = &calibration;
  ui::label(pad.object(), "Label", Place::fill(20), "TAP", type::kTitle, theme::kLight);
  ui::button(card, "ClickUseOffset", Place::at({0.5f, 0}, {0, 210}, {520, 130}), "Use it",
             click_handler(calibration, &FTBCalibration::ClickUseOffset), platform::ButtonStyle::Accent);
  ui::button(card, "ClickCloseCalibration", Place::at({0.5f, 0}, {0, 60}, {520, 130}), "Close",
             click_handler(calibration, &FTBCalibration::ClickCloseCalibration), platform::ButtonStyle::Neutral);
  panel.set_active(false);
  return panel;
}

}  // namespace velora
