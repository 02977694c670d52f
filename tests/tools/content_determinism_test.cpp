/*
 * Renders member pictures again and compares them pixel by pixel, once with the files of the build
 * and once between a single thread and a pool of workers. A second group of tests needs no
 * rendering: it compares the looks that all_looks deals from a seed, for variety within one seed
 * and for change between seeds. Both groups start from all_looks, whose result is indexed by
 * member number. The portrait test needs the build's content to be in place before it runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "content_paths.hpp"
#include "pictures/member_pictures.hpp"
#include "pictures/person/look.hpp"
#include "rng.hpp"
#include "thread_pool.hpp"

namespace {

using contentgen::Canvas;
using contentgen::person::all_looks;

// The bytes are copied into a vector of their own, so the result stays valid after the temporary
// canvas it was taken from is gone.
std::vector<uint8_t> bytes_of(const Canvas& canvas) {
  const auto pixels = canvas.pixels();
  return {pixels.begin(), pixels.end()};
}

// A fresh render in this process against the file the build wrote in its own
// run: the same seed must give the same pixels, whatever ran before.
TEST(ContentDeterminism, PortraitsMatchTheFilesOfTheBuild) {
  const auto looks = all_looks(contentgen::kDefaultSeed);
  for (int m : {0, 13}) {
    const auto canvas = contentgen::render_portrait(looks[static_cast<std::size_t>(m)]);
    const content_test::Picture file(content_test::kContent.packaged / "Members" /
                                     ("m" + contentgen::decimal(m) + ".png"));
    ASSERT_NE(file.surface, nullptr) << "portrait " << m;
    const auto pixels = canvas->pixels();
    int differing = 0;
    for (int y = 0; y < canvas->height(); ++y)
      for (int x = 0; x < canvas->width(); ++x) {
        // Four bytes are copied into a word in the machine's byte order, the same form in which
        // Picture::pixel returns ARGB8888. Going through memcpy avoids an aliasing or misaligned
        // read of the byte buffer. Differences are counted, so a bad portrait gives one message
        // instead of thousands.
        uint32_t drawn;
        std::memcpy(&drawn, pixels.data() + y * canvas->stride() + 4 * x, 4);
        if (drawn != file.pixel(x, y)) ++differing;
      }
    EXPECT_EQ(differing, 0) << "portrait " << m << " differs from the build's file";
  }
}

TEST(ContentDeterminism, WorkersDrawTheSamePixelsAsOneThread) {
  const auto looks = all_looks(contentgen::kDefaultSeed);
  // parallel gets its four elements up front, so each job can assign its own slot without a lock
  // and no reallocation moves the slots.
  std::vector<std::vector<uint8_t>> serial, parallel(4);
  for (int m : {3, 4}) {
    serial.push_back(bytes_of(*contentgen::render_face_token(looks[static_cast<std::size_t>(m)])));
    serial.push_back(bytes_of(*contentgen::render_chibi(looks[static_cast<std::size_t>(m)])));
  }
  contentgen::ThreadPool pool(4);
  for (int i = 0; i < 4; ++i) {
    // i is captured by value because the loop moves on before a job may run; the rest is captured
    // by reference and must outlive the jobs, which pool.wait() below ensures.
    pool.submit([&, i] {
      // Jobs follow the order of serial: i = 0 and 1 are the face and chibi of look 3, i = 2 and 3
      // those of look 4.
      const auto& look = looks[static_cast<std::size_t>(3 + i / 2)];
      parallel[static_cast<std::size_t>(i)] = bytes_of(i % 2 == 0 ? *contentgen::render_face_token(look)
                                                                  : *contentgen::render_chibi(look));
    });
  }
  // No element of parallel may be read before this returns, since the workers may still be
  // writing.
  pool.wait();
  for (std::size_t i = 0; i < serial.size(); ++i) EXPECT_EQ(serial[i], parallel[i]) << "picture " << i;
}

TEST(MemberLooks, EveryMemberLooksClearlyDifferent) {
  const auto looks = all_looks(contentgen::kDefaultSeed);
  ASSERT_EQ(looks.size(), 21u);
  std::set<std::tuple<double, double, double>> hair_colours;
  for (const auto& look : looks) hair_colours.insert({look.hair.r, look.hair.g, look.hair.b});
  EXPECT_EQ(hair_colours.size(), 21u) << "two members share a hair colour";
  for (std::size_t a = 0; a < looks.size(); ++a)
    for (std::size_t b = a + 1; b < looks.size(); ++b) {
      const auto& x = looks[a];
      const auto& y = looks[b];
      // Five traits are scored, and the hair style counts as one that matches only when length,
      // extra and fringe all agree. A pair with the same face, outfit and backdrop scores 3 and
      // fails, while two of these still pass.
      const int shared = (x.length == y.length && x.extra == y.extra && x.fringe == y.fringe) + (x.face == y.face) +
                         (x.outfit == y.outfit) + (x.backdrop == y.backdrop) + (x.accessories == y.accessories);
      EXPECT_LE(shared, 2) << "members " << a << " and " << b << " look too alike";
    }
}

TEST(MemberLooks, TheSeedChangesWhoLooksHowAndNothingElse) {
  const auto first = all_looks(1), again = all_looks(1), other = all_looks(2);
  int changed = 0;
  for (std::size_t m = 0; m < first.size(); ++m) {
    EXPECT_EQ(first[m].hair.r, again[m].hair.r) << "same seed, other hair for member " << m;
    // The whole condition adds 0 or 1, so a member whose hair colour and length both change counts
    // once.
    changed += first[m].hair.r != other[m].hair.r || first[m].length != other[m].length;
  }
  EXPECT_GT(changed, 10) << "another seed should deal the looks anew";
}

}  // namespace
