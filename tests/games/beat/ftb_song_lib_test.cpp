// The song list and its downloads against the content server, with faults
// injected on the probe page, the link request and the song file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "../../platform/audio/clip_files.hpp"
#include "../../support/leftovers.hpp"
#include "../../support/log_capture.hpp"
#include "../../support/raw_http_server.hpp"
#include "../../support/text_contrast.hpp"
#include "ads/ads_provider.hpp"
#include "beat_run.hpp"
#include "platform/input/navigation.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_walk.hpp"

namespace velora {
namespace {
using platform::Fault;
using testing_beat::BeatRun;

// Drives the song list from the online check to a finished, failed or cancelled download, and
// checks the alert, the row's icon, the files on disk and the adverts. Faults are set on one
// request at a time: the probe page, the link lookup or this path, the song file itself. Where a
// reply has to be malformed in a way of its own, a raw server takes the place of the storage API
// while the probe still goes to the content server. ask_for_song_4 only starts a download, so each
// test then waits for the icon, the alert or the progress it expects.
const std::string kSongPath = "/storage/velora-fan-content/VeloraBand/ZivoRuvAved/nb4.mp3";

// Each row has the same inner layout, so only the number tells them apart: item(4, "icPlay") gives
// "Item 4/ClickMe/icPlay".
std::string item(int i, std::string_view part) { return "Item " + std::to_string(i) + "/ClickMe/" + std::string(part); }

// A rewarded video when one is ready, else an interstitial request.
bool advert_shown(BeatRun& run, const AdsNetwork& ads) {
  return run.shown("RewardedVideo") || ads.interstitials_due() > 0;
}

// Looks for temporary files as well as the final name, because a transfer cut short could leave
// its data under either.
bool no_file_left(BeatRun& run, int i) {
  const std::filesystem::path f = run.song_file(i);
  return !std::filesystem::exists(f) && !testing_support::has_temporaries(f);
}

// Asks for song 4 and confirms the download.
void ask_for_song_4(BeatRun& run) {
  // The alert is up as soon as PickASong returns, without a step in between. After the tap the
  // transfer runs on a worker, so nothing is on disk yet when this helper returns.
  run.lib().PickASong(4);
  ASSERT_EQ(run.alert(), "Download") << "a missing song asks first";
  ASSERT_TRUE(run.h().tap("Alert/YEAH"));
}

TEST(FTBSongLib, ProbeAnsweringAnErrorStatusOpensTheConnectionAlert) {
  BeatRun run;
  // Set before open(), since the check starts with the screen.
  run.faults().inject("/probe.html", Fault::status_code(503));
  run.open();
  ASSERT_TRUE(run.wait_alert());
  EXPECT_EQ(run.alert(), "Connection Error") << "an HTTP error status fails the check";
  EXPECT_FALSE(run.shown("_Container")) << "no list before a check succeeds";
  // Must come before the retry, or the second check would meet the same 503.
  run.faults().clear();
  ASSERT_TRUE(run.h().tap("Alert/Try again"));
  EXPECT_TRUE(run.wait_list()) << "the check runs again and passes";
}

TEST(FTBSongLib, QuitFromTheConnectionAlertGoesHome) {
  BeatRun run;
  run.faults().inject("/probe.html", Fault::status_code(500));
  run.open();
  ASSERT_TRUE(run.wait_alert());
  ASSERT_TRUE(run.h().tap("Alert/Quit"));
  run.h().step();
  EXPECT_EQ(run.h().engine().screen_name(), "Home");
}

TEST(FTBSongLib, ListsTheLastTitleOnTopAndSongZeroAtTheBottom) {
  BeatRun run;
  run.open();
  ASSERT_TRUE(run.wait_list());
  const auto& items = run.lib()._ListItems;
  ASSERT_EQ(items.size(), 13u);
  const float h = run.lib()._ItemHeight;
  for (int i = 0; i < 13; ++i) {
    const auto* rect = items[static_cast<size_t>(i)]->get<platform::RectTransform>();
    // Rows are 1.25 heights apart and start 10 below the top: song 12 sits at -10 and song 0 at
    // -(15h + 10).
    EXPECT_FLOAT_EQ(rect->anchored_position.y, -(12 - i) * 1.25f * h - 10) << "song " << i;
    EXPECT_EQ(items[static_cast<size_t>(i)]->name(), "Item " + std::to_string(i));
    EXPECT_TRUE(run.shown(item(i, "icDown"))) << "nothing downloaded: a download icon on song " << i;
    EXPECT_FALSE(run.shown(item(i, "icPlay")));
  }
  EXPECT_EQ(run.text(item(0, "theName")), run.lib()._SongsNames[0]);
  EXPECT_NE(run.lib()._SongsNames[12].find(" - "), std::string::npos) << "title, then the line-up";
}

TEST(FTBSongLib, TheListAndAPlayingSongAreReadable) {
  BeatRun run;
  platform::Renderer& renderer = run.h().engine().system<platform::Renderer>();
  ASSERT_TRUE(renderer.open_offscreen(testing_support::kContrastWidth, testing_support::kContrastHeight).ok());
  // Song 12 is the top row, so its button can be tapped without scrolling the list first.
  run.have_song(12);
  run.open();
  ASSERT_TRUE(run.wait_list());
  run.h().step_seconds(0.5);
  // A count is checked as well, because a pass that measured no text would find nothing
  // unreadable.
  EXPECT_GT(testing_support::expect_readable(run.h(), "song_list"), 5u) << "the list's texts were measured";
  ASSERT_TRUE(run.h().tap("Item 12/ClickMe")) << "the downloaded song at the top";
  ASSERT_TRUE(run.wait_play());
  run.h().step_seconds(3);
  EXPECT_GT(testing_support::expect_readable(run.h(), "song_play"), 0u) << "the play screen's texts were measured";
}

TEST(FTBSongLib, AControllerAloneReachesEverySongOfTheScrolledList) {
  BeatRun run;
  run.open();
  ASSERT_TRUE(run.wait_list());
  auto& nav = run.h().engine().system<platform::Navigation>();
  std::set<std::string> songs;
  // Forty presses leave room for stops on buttons that are not songs. The set ignores repeated
  // visits, so going past the end of the list does no harm.
  for (int press = 0; press < 40; ++press) {
    nav.on_pad(platform::PadButton::Down);
    run.h().step();
    const platform::Button* b = nav.focused();
    ASSERT_NE(b, nullptr) << "the d-pad shows the ring";
    if (b->object().name() != "ClickMe") continue;
    // The buttons of all rows are named ClickMe, so the parent's name has to tell the songs apart.
    songs.insert(b->object().parent()->name());
    EXPECT_TRUE(run.h().engine().find(b->object().parent()->name()) &&
                platform::visible_center(run.h().engine(), b->object()).has_value())
        << b->object().parent()->name() << " is in view while the ring is on it";
  }
  EXPECT_EQ(songs.size(), 13u) << "every song of the list, the scrolled ones too";
  // And back up the list, which scrolls down again to its top.
  std::set<std::string> back;
  for (int press = 0; press < 40; ++press) {
    nav.on_pad(platform::PadButton::Up);
    run.h().step();
    const platform::Button* b = nav.focused();
    if (b && b->object().name() == "ClickMe") back.insert(b->object().parent()->name());
  }
  EXPECT_EQ(back.size(), 13u) << "every song going up as well";
}

TEST(FTBSongLib, ADownloadedSongShowsItsPlayIconAndAnAdvertFollows) {
  BeatRun run;
  // Added before the screen opens and kept across screens, so the same object is still there to be
  // asked after the change to GM11.
  AdsNetwork& ads = run.add_ads();
  run.h().store().set_int("RideDovaRividur4", 77);
  run.open();
  ASSERT_TRUE(run.wait_list());
  ask_for_song_4(run);
  EXPECT_TRUE(run.shown("_DownloadDialog")) << "the progress dialog is up";
  ASSERT_TRUE(run.step_until([&] { return run.shown(item(4, "icPlay")); })) << "the download ends";
  run.h().step(2);
  EXPECT_FALSE(run.shown("_DownloadDialog"));
  EXPECT_TRUE(std::filesystem::exists(run.song_file(4))) << "kept in ZivoRuvAved in the data folder";
  EXPECT_FLOAT_EQ(run.lib()._DProgress->value(), 10) << "the bar spans 0 to 10";
  EXPECT_TRUE(advert_shown(run, ads)) << "an advert after the download";
  EXPECT_EQ(run.text(item(4, "theBest")), "BEST: 77") << "the row shows the song's best";
  // Which advert comes depends on whether a video is ready, so the video's own texts are checked
  // only when it is the one shown.
  if (run.shown("RewardedVideo")) {
    // Nobody here is rewarded for it, and the video says nothing of a reward.
    EXPECT_EQ(run.text("RewardedVideo/Badge"), "Video");
    EXPECT_EQ(run.text("RewardedVideo/Countdown").find("Reward"), std::string::npos);
    run.h().step_seconds(AdsProvider::kVideoSeconds + 0.1);
    EXPECT_EQ(run.text("RewardedVideo/Countdown"), "The video is over") << "and no thanks for a reward";
    ASSERT_TRUE(run.h().tap("RewardedVideo/Close")) << "the video can be closed";
  }
  // Picking it now plays it without a request.
  const uint64_t requests = run.server().requests();
  run.lib().PickASong(4);
  EXPECT_TRUE(run.wait_play());
  EXPECT_EQ(run.server().requests(), requests) << "a downloaded song needs no network";
}

TEST(FTBSongLib, ACutDownloadLeavesNoFileAndOffersARetry) {
  BeatRun run;
  AdsNetwork& ads = run.add_ads();
  // Only the song file is hit. The probe and the link lookup succeed, so the failure falls in the
  // middle of the transfer.
  run.faults().inject(kSongPath, Fault::of(Fault::Kind::CutConnection));
  run.open();
  ASSERT_TRUE(run.wait_list());
  ask_for_song_4(run);
  ASSERT_TRUE(run.wait_alert());
  EXPECT_EQ(run.alert(), "Error");
  EXPECT_TRUE(no_file_left(run, 4)) << "half a song never becomes a playable file";
  run.h().step(2);
  EXPECT_FALSE(run.shown("_DownloadDialog")) << "hidden after a failed transfer";
  EXPECT_FALSE(advert_shown(run, ads)) << "no advert for a failed download";
  run.faults().clear();
  ASSERT_TRUE(run.h().tap("Alert/Try again"));
  EXPECT_TRUE(run.step_until([&] { return run.shown(item(4, "icPlay")); })) << "a fresh download of the same song";
}

TEST(FTBSongLib, ASongShorterThanTheListingSaysIsNoDownload) {
  // A server that ends the body early without ever saying how long it is.
  const std::string listing = R"({"mediaLink": "{base}/nb4.mp3", "size": "6000"})";
  velora::testing_support::RawHttpServer storage({
      {"/api/b/velora-fan-content/o/VeloraBand%2FZivoRuvAved%2Fnb4.mp3", "HTTP/1.1 200 OK\r\n\r\n" + listing},
      {"/nb4.mp3", "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n" + std::string(3000, 'm')},
  });
  BeatRun run(storage.url("/api"));
  run.open();
  ASSERT_TRUE(run.wait_list());
  ask_for_song_4(run);
  ASSERT_TRUE(run.wait_alert());
  EXPECT_EQ(storage.requests(), 2) << "the listing, then the file";
  EXPECT_EQ(run.alert(), "Error");
  EXPECT_TRUE(no_file_left(run, 4)) << "half a song is never taken for the song";
  ASSERT_TRUE(run.h().tap("Alert/Cancel"));
  EXPECT_TRUE(run.shown(item(4, "icDown"))) << "still to be downloaded";
}

// Checked at download time, not at first play: a reply of the right length
// that is not a song never takes the song's name, and the log says why.
TEST(FTBSongLib, AnErrorPageOrATooShortSoundServedAsTheSongIsNoDownload) {
  const std::string page = "<html><body><h1>Service unavailable</h1><p>Try again later.</p></body></html>";
  // Half a second of silence: 11025 samples at 22050 a second. It is real audio, so it passes as
  // sound and has to be refused for its length.
  const std::string click = [] {
    const std::filesystem::path wav = std::filesystem::temp_directory_path() / "velora-click.wav";
    platform::testing::write_silent_wav(wav, 22050 / 2, 22050);
    std::ifstream in(wav, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(wav);
    return bytes;
  }();
  struct Case {
    const char* what;
    std::string body;
    const char* logged;
  };
  for (const Case& c : {Case{"an HTML page, sized as the listing says", page, "not audio"},
                        Case{"half a second of sound", click, "not a song"}}) {
    // The listing gives the exact size of the body, so the size check passes and only the look at
    // the content can refuse the file.
    const std::string listing = R"({"mediaLink": "{base}/nb4.mp3", "size": ")" + std::to_string(c.body.size()) +
                                R"("})";
    velora::testing_support::RawHttpServer storage({
        {"/api/b/velora-fan-content/o/VeloraBand%2FZivoRuvAved%2Fnb4.mp3", "HTTP/1.1 200 OK\r\n\r\n" + listing},
        {"/nb4.mp3", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(c.body.size()) +
                         "\r\n\r\n" + c.body},
    });
    // Created before the run, so that it is already listening when the download fails.
    testing_support::LogCapture log;
    BeatRun run(storage.url("/api"));
    run.open();
    ASSERT_TRUE(run.wait_list()) << c.what;
    ask_for_song_4(run);
    ASSERT_TRUE(run.wait_alert()) << c.what;
    EXPECT_EQ(run.alert(), "Error") << c.what;
    EXPECT_TRUE(no_file_left(run, 4)) << c.what << ": it is not kept as nb4.mp3";
    EXPECT_NE(log.text().find(std::string("song 4: download failed: ") + c.logged), std::string::npos)
        << c.what << ": the log says why: " << log.text();
  }
}

TEST(FTBSongLib, ALinkThatCannotBeResolvedMakesNoFileRequest) {
  BeatRun run;
  run.faults().inject("/storage/v1/", Fault::status_code(500));
  // The lookup's path starts with /storage/v1/ and the file's does not, so the two faults stay
  // apart.
  run.faults().inject(kSongPath, Fault::status_code(410));  // would show if it were asked
  run.open();
  ASSERT_TRUE(run.wait_list());
  ask_for_song_4(run);
  ASSERT_TRUE(run.wait_alert());
  EXPECT_EQ(run.alert(), "Error");
  EXPECT_TRUE(run.shown("_DownloadDialog")) << "the dialog stays until the alert is answered";
  ASSERT_TRUE(run.h().tap("Alert/Cancel"));
  // The dialog goes with the answer to the alert and needs no further step.
  EXPECT_FALSE(run.shown("_DownloadDialog"));
  EXPECT_TRUE(run.shown("_Container"));
  EXPECT_TRUE(no_file_left(run, 4));
}

TEST(FTBSongLib, CancellingADownloadShowsNoAdvertAndNoAlert) {
  BeatRun run;
  AdsNetwork& ads = run.add_ads();
  // The slow body keeps the transfer running long enough to be cancelled between the first bytes
  // and the last.
  run.faults().inject(kSongPath, Fault::slow_body(64 * 1024));
  run.open();
  ASSERT_TRUE(run.wait_list());
  ask_for_song_4(run);
  ASSERT_TRUE(run.step_until([&] { return run.lib()._DProgress->value() > 0; })) << "bytes arrive";
  const float progress = run.lib()._DProgress->value();
  // Below the full 10, so the cancel comes while the song is still incomplete.
  EXPECT_LT(progress, 10);
  ASSERT_TRUE(run.h().tap("CancelTheDowload"));
  EXPECT_FALSE(run.shown("_DownloadDialog")) << "hidden at once";
  // Gives a late result from the worker time to arrive, as it would be the one to raise an alert
  // or an advert by mistake.
  run.h().step_seconds(1);
  EXPECT_EQ(run.alert(), "") << "no alert for a cancelled download";
  EXPECT_FALSE(advert_shown(run, ads)) << "no advert";
  // The dialog closes at once but the worker stops in its own time, so the clean-up is waited for
  // and not checked straight away.
  EXPECT_TRUE(run.step_until([&] { return no_file_left(run, 4); }))
      << "the transfer's worker removes its temporary file";
  EXPECT_TRUE(run.shown(item(4, "icDown")));
}

}  // namespace
}  // namespace velora
