// A one-line text field: shows what was typed, with a blinking caret, in its
// child Text "Value" (the placeholder, dimmed, while empty). While the field
// is live it turns the desktop's text entry on and takes the text it delivers
// (Input's text_this_frame), Backspace removes the last character, and Enter calls
// on_submit. At most max_characters characters (code points) are kept.
//
//   TextInput& name = ui::text_input(card, "Name", place, "Your name");
//   name.on_submit = [&](const std::string& v) { … };
#pragma once

#include <functional>
#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/ref.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/layout.hpp"

namespace velora::platform {

class TextInput : public Component {
 public:
  std::string value;
  std::string placeholder;
  int max_characters = 16;
  std::function<void(const std::string&)> on_submit;
  Ref<Text> shown;  // the child "Value"

  // Sets the value (cut to max_characters) and shows it.
  void set_value(std::string text);

 protected:
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  void refresh(bool caret);
  bool caret_on_ = false;
};

namespace ui {
TextInput& text_input(Object& parent, std::string name, const Place& place, std::string placeholder,
                      const TextStyle& style = type::kBody);
}  // namespace ui

}  // namespace velora::platform
