// The screen table: builders of screens by name, numbered in the order they
// are registered (the hub registers first and is screen 0).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velora::platform {

class Engine;

// Builds a screen's objects into the engine. Templates are builders too: a
// function that creates and returns an object.
using ScreenBuilder = std::function<void(Engine&)>;

// What losing the window's focus does on a screen: menus only pause the
// sound; games played against time also stop it behind a "Paused" card.
enum class OnFocusLoss { PauseSound, PausePlay };

class ScreenTable {
 public:
  // Returns the screen's index.
  int add(std::string name, ScreenBuilder builder, OnFocusLoss on_focus_loss = OnFocusLoss::PauseSound);
  OnFocusLoss on_focus_loss(int index) const { return screens_.at(index).on_focus_loss; }
  std::optional<int> index_of(std::string_view name) const;
  const std::string& name_of(int index) const { return screens_.at(index).name; }
  const ScreenBuilder& builder(int index) const { return screens_.at(index).builder; }
  int size() const { return static_cast<int>(screens_.size()); }

 private:
  struct Entry {
    std::string name;
    ScreenBuilder builder;
    OnFocusLoss on_focus_loss;
  };
  std::vector<Entry> screens_;
};

}  // namespace velora::platform
