// Contacts between colliders, as the physics reports them after a step.
//
// A component that wants to hear about contacts of its object's colliders
// derives from ContactReceiver too:
//
//   class Spike : public Component, public ContactReceiver {
//     void on_trigger_enter(const Contact2D& c) override {
//       if (c.other_name == "Character") ...;
//     }
//   };
//
// A contact is a trigger contact when either collider is a trigger; else a
// collision. Both objects hear of it, each with the other as `other`.
// Receivers are called after the step, never inside it, and only while they
// are live; so they may move, hide or destroy any body, their own included.
// A Contact2D is valid only during the call.
#pragma once

#include <string_view>

#include "platform/engine/ref.hpp"

namespace velora::platform {

class Collider2D;
class Object;

struct Contact2D {
  Ref<Collider2D> self;   // this object's collider in the contact
  Ref<Collider2D> other;  // the other object's collider
  std::string_view other_name;
};

class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void on_trigger_enter(const Contact2D&) {}
  virtual void on_trigger_exit(const Contact2D&) {}
  virtual void on_collision_enter(const Contact2D&) {}
  virtual void on_collision_exit(const Contact2D&) {}
};

}  // namespace velora::platform
