// Thumbnails of the promotion feed: served/thumbs/<N>.png, 300x300, one per
// feed item, showing the item's member on her backdrop.
#pragma once

#include <memory>
#include <vector>

#include "output.hpp"
#include "pictures/canvas.hpp"
#include "pictures/person/look.hpp"
#include "thread_pool.hpp"

namespace contentgen {

std::unique_ptr<Canvas> render_feed_thumbnail(int item, const std::vector<person::Look>& looks);

void submit_feed_thumbnails(const OutputTree& out, const std::vector<person::Look>& looks, ThreadPool& pool,
                            Failures& failures);

}  // namespace contentgen
