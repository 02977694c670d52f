/*
 * Turns a configuration into a running server in a fixed order: open the leaderboards, build the
 * content server's definition around them, then start it. The definition holds only a raw pointer
 * to the service, both in its route and in its warning callback. A failure at any step returns an
 * error and releases what was already opened.
 */
#include "server/running_server.hpp"

#include "server/leaderboard/open_leaderboard_service.hpp"

namespace velora::platform {

Result<ContentServerDef> content_server_def(const ServerConfig& config, LeaderboardService* leaderboards) {
  Result<TrustedProxies> proxies = TrustedProxies::parse(config.trusted_proxies);
  if (!proxies) return Error{proxies.error()};
  ContentServerDef def;
  def.root = config.served;
  def.host = config.host;
  def.port = config.port;
  def.threads = config.threads;
  def.limits = config.limits;
  def.trusted_proxies = std::move(*proxies);
  if (leaderboards) {
    def.apis.push_back(leaderboards->route());
    def.stats_warning = [leaderboards] { return leaderboards->durability_gap(); };
  }
  return def;
}

Result<RunningServer> start_server(const ServerConfig& config) {
  RunningServer running;
  Result<std::unique_ptr<LeaderboardService>> leaderboards = open_leaderboard_service(config);
  if (!leaderboards) return Error{"cannot serve the leaderboards: " + leaderboards.error()};
  running.leaderboards = std::move(*leaderboards);
  // The pointer stays valid when running is returned: moving a unique_ptr does not move the
  // service it owns.
  Result<ContentServerDef> def = content_server_def(config, running.leaderboards.get());
  if (!def) return Error{def.error()};
  Result<std::unique_ptr<ContentServer>> content = ContentServer::start(std::move(*def));
  if (!content) return Error{"cannot serve: " + content.error()};
  running.content = std::move(*content);
  return running;
}

}  // namespace velora::platform
