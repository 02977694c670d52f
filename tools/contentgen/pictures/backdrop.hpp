// Backdrops behind a member: a soft two-colour gradient with the member's own
// pattern (dots, stripes, rays, bokeh, sparkles, hearts or waves).
#pragma once

#include <cairo.h>

#include "pictures/person/look.hpp"

namespace contentgen {

// Fills (0, 0)-(width, height); `variant` changes the scatter, not the style.
void draw_backdrop(cairo_t* cr, const person::Look& look, double width, double height, int variant);

}  // namespace contentgen
