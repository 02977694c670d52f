// Internal to the person renderer: the layers a person is drawn in, and the
// shared geometry of the face. All coordinates are face units (person.hpp).
#pragma once

#include <cairo.h>

#include "pictures/person/person.hpp"

namespace contentgen::person {

inline constexpr double kLine = 0.008;  // outline width
inline constexpr double kEyeX = 0.2;    // eye centres at (±kEyeX, kEyeY)
inline constexpr double kEyeY = 0.02;

struct FaceGeometry {
  double top, temple_y, cheek, jaw, jaw_y, chin_y, chin_width;
};
FaceGeometry face_geometry(FaceShape shape);
double nose_tip_y(const Look& look);
double mouth_y(const Look& look);

// Adds the outline of the face (without ears) as a closed path.
void face_outline(cairo_t* cr, const Look& look);

// Hair behind the head (and gathered hair: tails, buns), drawn first.
void draw_hair_back(cairo_t* cr, const Look& look);
// Braids and locks that fall in front of the shoulders, drawn after the body.
void draw_hair_locks(cairo_t* cr, const Look& look);
// Fringe and the side hair that frames the face, drawn after the face.
void draw_hair_front(cairo_t* cr, const Look& look);

void draw_ears(cairo_t* cr, const Look& look);
void draw_face(cairo_t* cr, const Look& look, const Pose& pose);

// A hood or anything else worn behind the neck.
void draw_clothes_behind(cairo_t* cr, const Look& look);
void draw_neck(cairo_t* cr, const Look& look);
void draw_bust_clothes(cairo_t* cr, const Look& look);
void draw_chibi_body(cairo_t* cr, const Look& look);

enum class AccessoryLayer { UnderFringe, Ears, Neck, OverFringe };
void draw_accessories(cairo_t* cr, const Look& look, AccessoryLayer layer);

}  // namespace contentgen::person
