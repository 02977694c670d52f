// Member pictures packaged with the game, one set per member m:
//   Members/m<m>.png      portrait, 512x512, opaque, on the member's backdrop
//   Members/face<m>.png   round face, 256x256, transparent outside the circle
//   Members/chibi<m>.png  small full-body figure, 256x320, transparent
#pragma once

#include <memory>
#include <vector>

#include "output.hpp"
#include "pictures/canvas.hpp"
#include "pictures/person/look.hpp"
#include "thread_pool.hpp"

namespace contentgen {

std::unique_ptr<Canvas> render_portrait(const person::Look& look);
std::unique_ptr<Canvas> render_face_token(const person::Look& look);
std::unique_ptr<Canvas> render_chibi(const person::Look& look);

void submit_member_pictures(const OutputTree& out, const std::vector<person::Look>& looks, ThreadPool& pool,
                            Failures& failures);

}  // namespace contentgen
