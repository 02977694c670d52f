/*
 * Reads the operator's JSON into a ServerConfig and the boards' ceilings into a map. A Reader
 * wraps one JSON object: values are taken key by key over the defaults, the first fault is
 * remembered while reading goes on, and finish reports it. The nested limits get a Reader of their
 * own, whose fault is passed up to the outer one. Loading from a file adds the file's name to the
 * message and its folder as the base for relative paths.
 */
#include "server/server_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "server/leaderboard/server_key.hpp"

namespace velora::platform {
namespace {
using nlohmann::json;

Result<std::string> read_whole(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return Error{"cannot read " + file.string()};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads keys of one object; the first fault (a wrong type, a value out of
// range, and at the end a key nobody asked for) is kept and named.
class Reader {
 public:
  // Keeps a reference to the object, so the parsed JSON must outlive the Reader.
  Reader(const json& object, std::string where) : object_(object), where_(std::move(where)) {}

  template <class T>
  void take(const char* key, T& out) {
    const json* value = find(key);
    // An absent key leaves the default in place.
    if (!value) return;
    try {
      out = value->template get<T>();
    } catch (const json::exception&) {
      fail(fmt::format("{}{} has the wrong type", where_, key));
    }
  }
  template <class T>
  void take_in(const char* key, T& out, T least, T most) {
    take(key, out);
    // Checks the value as it now stands, so a default is held to the range too when the key is
    // absent.
    if (!(out >= least && out <= most)) fail(fmt::format("{}{} must lie in {}…{}", where_, key, least, most));
  }
  // An absolute path replaces the base.
  void take_path(const char* key, std::filesystem::path& out, const std::filesystem::path& base) {
    std::string text;
    take(key, text);
    // An absent or empty text keeps the path as it was.
    if (!text.empty()) out = base / text;
  }
  // The object under `key`, when there is one.
  const json* object(const char* key) {
    const json* value = find(key);
    if (value && !value->is_object()) {
      fail(where_ + key + " is not an object");
      return nullptr;
    }
    return value;
  }
  void fail(std::string why) {
    // Later faults are dropped, so the message names the one met first.
    if (fault_.empty()) fault_ = std::move(why);
  }
  Status finish() {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      // Has to run after every known key has been asked for; a key not yet asked for would be
      // reported as unknown.
      if (std::find(seen_.begin(), seen_.end(), it.key()) == seen_.end()) fail("unknown key " + where_ + it.key());
    }
    if (!fault_.empty()) return Error{fault_};
    return {};
  }

 private:
  const json* find(const char* key) {
    // Recorded even when the key is absent, since what counts is that the code knows it.
    seen_.emplace_back(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  const json& object_;
  std::string where_;
  std::vector<std::string> seen_;
  std::string fault_;
};

Status read_limits(const json& j, ServerConfig& c) {
  Reader r(j, "limits.");
  ServerLimits& l = c.limits;
  LeaderboardLimits& b = c.leaderboard;
  r.take_in("max_connections", l.max_connections, 1, 100000);
  // The upper bound is the value read just before, so the order of these two matters. With
  // max_connections at 50, the default of 64 per address is out of range and has to be lowered as
  // well.
  r.take_in("max_connections_per_address", l.max_connections_per_address, 1, l.max_connections);
  r.take_in("head_deadline", l.head_deadline, 0.1, 3600.0);
  r.take_in("idle_timeout", l.idle_timeout, 1, 3600);
  r.take_in("submissions_per_player", b.per_player, 1, 1000000);
  r.take_in("submissions_per_address", b.per_address, 1, 1000000);
  r.take_in("registrations_per_address", b.registrations, 1, 1000000);
  // The file gives seconds, the field holds milliseconds: 0.25 is stored as 250 ms. Starting from
  // the current value lets an absent key come back unchanged.
  double top_cache = std::chrono::duration<double>(b.top_cache).count();
  r.take_in("top_cache", top_cache, 0.0, 1.0);
  b.top_cache = std::chrono::milliseconds(std::llround(top_cache * 1000));
  return r.finish();
}

}  // namespace

std::filesystem::path ServerConfig::key_file_or_default() const {
  return key_file.empty() ? state_dir / kServerKeyFile : key_file;
}

std::filesystem::path ServerConfig::ceilings_or_default() const {
  // Worked out on each call and not while parsing, so a served folder filled in after parsing is
  // still followed.
  return ceilings.empty() ? served / kCeilingsFile : ceilings;
}

Result<ServerConfig> parse_server_config(std::string_view json_text, const std::filesystem::path& base) {
  // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
  // anything else.
  const json j = json::parse(json_text, nullptr, false);
  if (j.is_discarded()) return Error{"the server configuration is not JSON"};
  if (!j.is_object()) return Error{"the server configuration is not a JSON object"};
  ServerConfig c;
  // Without a state_dir key the state lives in the base folder, not in the process's working
  // directory.
  c.state_dir = base;
  Reader r(j, "");
  r.take("host", c.host);
  r.take_in("port", c.port, 0, 65535);
  r.take_in("threads", c.threads, 1, 256);
  r.take_path("served", c.served, base);
  r.take_path("state_dir", c.state_dir, base);
  r.take("leaderboard_store", c.leaderboard_store);
  if (c.leaderboard_store.starts_with("sqlite:")) {
    // Skips the 7 characters of "sqlite:". With base /etc/v, sqlite:state/a.db becomes
    // sqlite:/etc/v/state/a.db; an absolute path stays as it is.
    const std::string file = c.leaderboard_store.substr(7);
    if (file.empty()) r.fail("leaderboard_store sqlite: names no file");
    else c.leaderboard_store = "sqlite:" + (base / file).string();
  } else if (!c.leaderboard_store.empty() && !c.leaderboard_store.starts_with("redis://")) {
    r.fail("leaderboard_store is sqlite:PATH or redis://HOST:PORT[/DB], not " + c.leaderboard_store);
  }
  r.take_path("key_file", c.key_file, base);
  r.take("key", c.key);
  r.take_path("ceilings", c.ceilings, base);
  r.take("trusted_proxies", c.trusted_proxies);
  if (const json* limits = r.object("limits")) {
    if (Status s = read_limits(*limits, c); !s) r.fail(s.error());
  }
  if (Status s = r.finish(); !s) return Error{s.error()};
  return c;
}

Result<ServerConfig> load_server_config(const std::filesystem::path& file) {
  Result<std::string> text = read_whole(file);
  if (!text) return Error{text.error()};
  // A bare file name such as server.json has an empty parent, which stands for the current folder.
  Result<ServerConfig> c = parse_server_config(*text, file.parent_path().empty() ? "." : file.parent_path());
  if (!c) return Error{file.string() + ": " + c.error()};
  return c;
}

Result<std::map<std::string, int64_t>> load_ceilings(const std::filesystem::path& file) {
  Result<std::string> text = read_whole(file);
  if (!text) return Error{text.error() + " (the content generator writes the ceilings of the boards there)"};
  const json j = json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return Error{file.string() + " is not a JSON object"};
  std::map<std::string, int64_t> ceilings;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The type is tested first because get would throw on a text. 1200 passes, while 1200.0 and -1
    // are refused. An unsigned number too big for int64_t turns negative in the conversion and is
    // refused as well.
    if (!it->is_number_integer() || it->get<int64_t>() < 0)
      return Error{fmt::format("{}: the ceiling of {} is not a whole number ≥ 0", file.string(), it.key())};
    ceilings[it.key()] = it->get<int64_t>();
  }
  return ceilings;
}

}  // namespace velora::platform
