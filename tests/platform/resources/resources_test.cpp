/*
 * Checks the content index on a fixture folder: paths lead to typed handles, handles lead back to
 * names and files, and texts have their server token filled in.
 */
#include "platform/resources/resources.hpp"

#include <gtest/gtest.h>

namespace velora::platform {
namespace {

TEST(Resources, LookupByPathAndKind) {
  Resources r(VELORA_FIXTURES "/content");
  EXPECT_TRUE(r.audio("Song/s3"));
  EXPECT_FALSE(r.image("Song/s3")) << "a clip is not an image";
  EXPECT_FALSE(r.audio("Song/s4")) << "a text is not a clip";
  EXPECT_TRUE(r.text("Song/s4"));
  // In turn: an unknown name, wrong letter case, an added extension, an empty path, a leading
  // slash and a climb out of the folder.
  for (const char* missing : {"Song/s99", "song/s3", "Song/s3.wav", "", "/Song/s3", "../content/Song/s3"}) {
    EXPECT_FALSE(r.audio(missing)) << missing;
    EXPECT_FALSE(r.text(missing)) << missing;
  }
  EXPECT_EQ(r.name_of(r.audio("Song/s3")), "Song/s3");
  // A default handle and one numbered far past the index both give null.
  EXPECT_EQ(r.file_of(AudioClip{}), nullptr);
  EXPECT_EQ(r.file_of(AudioClip{9999}), nullptr);
}

TEST(Resources, ServerTokenIsReplacedInTexts) {
  Resources r(VELORA_FIXTURES "/content");
  r.set_server_base("http://127.0.0.1:4000");
  EXPECT_EQ(r.text("RewardLinks").value_or(""), "line one\nhttp://127.0.0.1:4000/x.jpg\n");
  EXPECT_EQ(expand_server_token("{server}{server}/a", "B"), "BB/a");
  EXPECT_EQ(expand_server_token("{serv}", "B"), "{serv}");
}

TEST(Resources, MissingFolderGivesAnEmptyIndex) {
  Resources r("/nonexistent/velora/content");
  EXPECT_EQ(r.size(), 0u);
  EXPECT_FALSE(r.text("RewardLinks"));
}

}  // namespace
}  // namespace velora::platform
