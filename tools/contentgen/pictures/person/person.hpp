// Draws a member as a stylised illustration: hair, face, make-up, clothes and
// accessories, at any place, size and tilt on a cairo context.
//
// Everything is laid out in "face units": origin at the centre of the face,
// x to the right, y downwards, 1 unit = the width of the face. Eyes sit near
// y = 0, the nose tip near 0.2, the lips near 0.37, the chin near 0.6; the
// shoulders of a bust reach about 1.5 units below the centre.
#pragma once

#include <cairo.h>

#include "pictures/person/look.hpp"

namespace contentgen::person {

// Where the face goes on the canvas: its centre and width in pixels, and its
// tilt in radians (positive turns clockwise on screen).
struct Placement {
  double x = 0, y = 0;
  double face_width = 100;
  double tilt = 0;
};

enum class Expression { Smile, Grin, Calm };
enum class Body { Bust, Chibi };

struct Pose {
  Expression expression = Expression::Smile;
  double gaze = 0;         // -1 looks to the viewer's left, 1 to the right
  double eye_scale = 1.0;  // chibis have bigger eyes
  Body body = Body::Bust;
};

void draw_person(cairo_t* cr, const Look& look, const Placement& where, const Pose& pose);

// Face features a puzzle window can show. LeftEye is the eye on the viewer's left.
enum class Feature { LeftEye, RightEye, Nose, Lips };

struct FaceBox {
  double x, y;           // centre, face units
  double width, height;  // face units
};
// Where a feature is drawn and how much room it takes, for this look.
FaceBox feature_box(const Look& look, Feature feature);

}  // namespace contentgen::person
