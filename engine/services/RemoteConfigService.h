// Stand-in for the remote-configuration SDK: the values of the last activated fetch, by key.
// Each value says whether the configuration defines it, so a reader can keep its own value for
// keys the configuration never mentions. Tests set values directly; the runner and a config file
// will fill them the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One remote value as the SDK hands it out: text, read as the caller needs it. An undefined key
// reads as false / 0 / "" without complaint; text that is not of the asked type logs one error
// and reads as false / 0 (the As... readings say so by coming back empty).
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string key, std::string text, bool defined)
      : key_(std::move(key)), text_(std::move(text)), defined_(defined) {}

  // True when the configuration sets this key (a value of the fetch, not an SDK default).
  bool defined() const { return defined_; }
  const std::string& key() const { return key_; }

  std::string StringValue() const { return text_; }
  // "1", "true", "t", "yes", "y", "on" (any case) are true; "0", "false", "f", "no", "n", "off"
  // and "" are false.
  bool BooleanValue() const { return AsBoolean().value_or(false); }
  double DoubleValue() const { return AsDouble().value_or(0.0); }
  // Whole-number text; a decimal number is truncated toward zero and clamped to 64 bits.
  int64_t LongValue() const { return AsLong().value_or(0); }

  // The same readings, empty for an undefined key or text of another type (which logs).
  std::optional<bool> AsBoolean() const;
  std::optional<double> AsDouble() const;
  std::optional<int64_t> AsLong() const;

 private:
  std::string key_, text_;
  bool defined_ = false;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// How a fetch task ended.
enum class FetchTaskState { Completed, Faulted, Canceled };
// What the next fetches do (the runner's `remote fetch` words).
enum class FetchOutcome { Success, Throttled, Error, Pending, Canceled };
bool ParseFetchOutcome(std::string_view word, FetchOutcome& out);

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::string throttledEndTime;  // the default date-time text of the throttle's end
};
std::string LastFetchStatusName(LastFetchStatus s);

// Values live per engine, so each test and each run starts with an empty configuration. The
// active values (GetValue) change only through an activation of fetched values, or directly in
// tests (SetValue). The server's values are what a fetch brings.
class RemoteConfigService {
 public:
  // A fetch answers on a later frame; a successful one holds the server's values for activation.
  static void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskState)> onDone);
  // Makes the fetched values the active ones; answers on a later frame whether the activation
  // task succeeded (it succeeds with nothing new to activate, too).
  static void ActivateAsync(std::function<void(bool)> onDone);
  static void SetActivateFails(bool fails);  // default false
  static FetchInfo Info();
  static int fetches();

  static void SetServerValue(std::string_view key, std::string_view text);
  // Server values from a JSON object of key to text, number or boolean (source names it in
  // errors). Text that is not such an object is one error and sets nothing; a value of another
  // kind is one error and is left out. Returns whether the text was such an object.
  static bool LoadServerValues(std::string_view json, std::string_view source);
  static void RemoveServerValue(std::string_view key);
  static void ClearServer();
  static void SetFetchOutcome(FetchOutcome outcome);  // default Success

  static ConfigValue GetValue(std::string_view key);
  static bool IsDefined(std::string_view key);
  static std::vector<std::string> Keys();  // sorted

  static void SetValue(std::string_view key, std::string_view text);
  static void SetBool(std::string_view key, bool value);
  static void SetLong(std::string_view key, int64_t value);
  static void SetDouble(std::string_view key, double value);
  static void Remove(std::string_view key);
  static void Clear();
};

}  // namespace engine
