// Which network the game talks to. Real: libcurl and the system resolver. Simulated: nothing leaves
// the machine; look-ups and requests to hosts other than this machine's own (127.x, localhost, ::1)
// are answered on a later frame as the script says, and requests to this machine still go out for
// real, so tests can point the game at their own servers.
#pragma once
#include <string>

namespace engine::net {

enum class DnsBehaviour { Ok, Fail, Hang };
enum class WebBehaviour { Ok, Fail, Hang };

class Network {
 public:
  static void SetSimulated(bool simulated);
  static bool simulated();
  // Simulated look-ups: answer ok next frame, fail after `delay` seconds of real time, or never answer.
  // While the device reports no network they fail too.
  static void SetDns(DnsBehaviour b, float delay = 0);
  static DnsBehaviour dns();
  // Simulated requests: 200 with a "date" header read from the device clock, a connection error, or
  // no answer until the request's time-out.
  static void SetWeb(WebBehaviour b);
  static WebBehaviour web();
};

}  // namespace engine::net
