/*
 * Feeds typed text and keys through Input into a text field and checks its value after engine
 * steps. The first test runs a chain of edits on one field, then submits and hides it. The second
 * swaps in a recording text entry to see when the field switches it on and off.
 */
#include "platform/input/text_input.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

TEST(TextInput, TakesTypedTextBackspaceAndEnterWithinItsLength) {
  Harness h;
  Object& root = ui::canvas(h.engine(), "Canvas");
  TextInput& field = ui::text_input(root, "Name", Place::center({0, 0}, {800, 120}), "Your name");
  // The limit counts characters, not bytes: "Mina美咲" is 4 + 2 = 6 characters but 10 bytes in
  // UTF-8.
  field.max_characters = 6;
  std::string submitted = "(none)";
  field.on_submit = [&](const std::string& v) { submitted = v; };
  Input& input = h.engine().system<Input>();
  struct Step {
    const char* typed;
    int backspaces;
    const char* value;
  };
  // The steps build on each other, as the field keeps its value between them. One backspace
  // removes the two-byte "á" whole, tab and delete characters are dropped, "xyz" falls beyond the
  // limit, and surplus backspaces on an emptied field do nothing. The literal is split after \x7f
  // because the "a" would otherwise be read as part of the hex escape.
  for (const Step s : {Step{"Mi", 0, "Mi"}, Step{"ná", 0, "Miná"}, Step{"", 1, "Min"},
                       Step{"\t\x7f"
                            "a",
                            0, "Mina"},
                       Step{"美咲xyz", 0, "Mina美咲"}, Step{"", 2, "Mina"}, Step{"", 9, ""}}) {
    if (*s.typed) input.push_text(s.typed);
    for (int i = 0; i < s.backspaces; ++i) {
      input.push_key(Key::Backspace);
      h.step();
    }
    h.step();
    EXPECT_EQ(field.value, s.value) << "after typing '" << s.typed << "' and " << s.backspaces << " backspaces";
  }
  EXPECT_EQ(submitted, "(none)");
  input.push_text("Bo");
  // Text and Enter arrive in the same frame; the text has to be taken in first for the submitted
  // value to be "Bo".
  input.push_key(Key::Return);
  h.step();
  EXPECT_EQ(submitted, "Bo") << "Enter submits what is typed";

  field.object().set_active(false);
  input.push_text("zz");
  h.step();
  EXPECT_EQ(field.value, "Bo") << "a hidden field takes nothing";
}

// The desktop's input methods and screen keyboard work only while the text
// entry is on: on while a field is live, off once it is hidden.
TEST(TextInput, TurnsTheDesktopsTextEntryOnWhileLive) {
  struct Recording : TextEntry {
    std::vector<std::string>* calls;
    explicit Recording(std::vector<std::string>* c) : calls(c) {}
    void start() override { calls->push_back("start"); }
    void stop() override { calls->push_back("stop"); }
  };
  // Declared before the harness, so the list outlives the recorder that is handed over to Input
  // and writes through a raw pointer.
  std::vector<std::string> calls;
  Harness h;
  h.engine().system<Input>().use_text_entry(std::make_unique<Recording>(&calls));
  Object& root = ui::canvas(h.engine(), "Canvas");
  TextInput& field = ui::text_input(root, "Name", Place::center({0, 0}, {800, 120}), "Your name");
  h.step();
  EXPECT_EQ(calls, std::vector<std::string>{"start"}) << "a live field turns the text entry on";
  field.object().set_active(false);
  h.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "stop"})) << "a hidden field turns it off";
}

}  // namespace
}  // namespace velora::platform
