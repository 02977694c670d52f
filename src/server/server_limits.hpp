// What the content server allows a client, so that many clients, slow ones
// and hostile ones cannot starve the rest. Read from the server's
// configuration ("limits", docs/server.md).
#pragma once

namespace velora::platform {

struct ServerLimits {
  // Open connections in all. One beyond takes the place of the connection
  // that has waited longest for a whole request; only when every place is
  // busy answering is it answered 503 and closed at once.
  int max_connections = 1024;
  // Open connections from one client address; the same, among its own.
  int max_connections_per_address = 64;
  // Seconds a client has to send a whole request (head and any body) from
  // the moment its connection opens, however slowly it trickles; a
  // kept-alive connection gets `idle_timeout` more for its next request.
  double head_deadline = 10;
  // Whole seconds without any traffic after which a connection is closed.
  int idle_timeout = 10;
};

}  // namespace velora::platform
