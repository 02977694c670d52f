/*
 * Paints a person back to front, so that each layer covers the one before it, and tells callers
 * where a face feature ends up. Translation, rotation and scale turn face units into pixels first,
 * and the outer save and restore give the caller's context back unchanged. The feature boxes use
 * the same nose and mouth helpers and the same units, so a placement computed from them suits this
 * transform.
 */
#include "pictures/person/person.hpp"

#include "pictures/person/parts.hpp"

namespace contentgen::person {

void draw_person(cairo_t* cr, const Look& look, const Placement& where, const Pose& pose) {
  cairo_save(cr);
  cairo_translate(cr, where.x, where.y);
  cairo_rotate(cr, where.tilt);
  cairo_scale(cr, where.face_width, where.face_width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A chibi has a rounder head on its small body.
  const double head_squash = pose.body == Body::Chibi ? 0.86 : 1.0;

  // This inner save keeps the waist clip and the squash off the body. The clip is set before the
  // squash, so it ends at y = -3 + 4.05 = 1.05 in body units.
  cairo_save(cr);
  if (pose.body == Body::Chibi) {
    // ... and its hair stops at its waist.
    cairo_rectangle(cr, -3, -3, 6, 4.05);
    cairo_clip(cr);
  }
  cairo_scale(cr, 1, head_squash);
  draw_hair_back(cr, look);
  cairo_restore(cr);

  switch (pose.body) {
    case Body::Bust:
      draw_clothes_behind(cr, look);
      draw_neck(cr, look);
      draw_bust_clothes(cr, look);
      draw_accessories(cr, look, AccessoryLayer::Neck);
      draw_hair_locks(cr, look);
      break;
    case Body::Chibi:
      draw_chibi_body(cr, look);
      break;
  }
  cairo_scale(cr, 1, head_squash);
  if (!look.ears_hidden()) draw_ears(cr, look);
  draw_face(cr, look, pose);
  draw_accessories(cr, look, AccessoryLayer::Ears);
  draw_accessories(cr, look, AccessoryLayer::UnderFringe);
  draw_hair_front(cr, look);
  draw_accessories(cr, look, AccessoryLayer::OverFringe);
  cairo_restore(cr);
}

FaceBox feature_box(const Look& look, Feature feature) {
  const double eye = look.eye_size;
  switch (feature) {
    case Feature::LeftEye:
      return {-kEyeX, -0.02, 0.24 * eye, 0.13 * eye};
    case Feature::RightEye:
      return {kEyeX, -0.02, 0.24 * eye, 0.13 * eye};
    case Feature::Nose:
      return {0, nose_tip_y(look) - 0.04, 0.17 * look.nose_width, 0.19};
    case Feature::Lips:
      break;
  }
  return {0, mouth_y(look) + 0.01, 0.25 * look.mouth_width, 0.1 * look.lip_fullness};
}

}  // namespace contentgen::person
