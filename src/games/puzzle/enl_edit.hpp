// ENLEdit: the editing aid with which level entries are made. The designer
// places the window over a puzzle photo by hand on the screen "ENLEdit";
// ClickNote puts the entry of that placement on the clipboard:
// "<picture>_<x>_<y>_<width>_<height>_<rotation>", each number in general
// notation with up to seven significant digits, the rotation in 0…360.
//
// The screen's buttons move, turn and size the window and step through the
// 63 photos, fetched like the game's (cache first, else cloud storage, not
// cached here). The public fields are set by the layout (enl_edit_layout.cpp).
#pragma once

#include <string>

#include "platform/engine/engine.hpp"
#include "platform/net/cloud_storage.hpp"
#include "platform/net/http_client.hpp"
#include "platform/render/runtime_image.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace velora {

class ENLEdit : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> theWindow;
  platform::Ref<platform::Image> thePhoto;
  // The name of the picture on thePhoto ("pz23").
  std::string pictureName;
  // Shows the entry of the current placement as it changes.
  platform::Ref<platform::Text> _EntryText;
  // Shown while a photo is on its way.
  platform::Ref<platform::Object> _Loading;

  static constexpr float kMoveStep = 1, kTurnStep = 1, kSizeStep = 1;

  void ClickNote();
  // The entry of the current placement.
  std::string entry() const;

  // 0 left, 1 right, 2 up, 3 down.
  void MoveWindow(int direction);
  // +1 counter-clockwise, -1 clockwise.
  void TurnWindow(int sign);
  // 0 narrower, 1 wider, 2 lower, 3 taller.
  void SizeWindow(int which);
  // Shows the photo `step` puzzle numbers on (wrapping through 0…62).
  void PickPhoto(int step);
  // Shows puzzle photo `number`.
  void ShowPhoto(int number);

 protected:
  void start() override;
  void late_update() override;

 private:
  platform::Sequence LoadPhoto(int number);

  int number_ = 0;
  platform::SequenceId loading_;
  platform::LinkRequest link_;
  platform::HttpRequest request_;
  platform::RuntimeImage picture_;
};

}  // namespace velora
