// Script commands for the stand-in SDKs (ad networks, consent, app services, remote
// configuration), the event log they write, and the time scale that full-screen ads and menus set.
#include <fmt/format.h>

#include <cmath>
#include <map>

#include "app/Commands.h"
#include "app/Script.h"
#include "app/ScriptedAds.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AppServices.h"
#include "engine/services/ConsentService.h"
#include "engine/services/EventLog.h"
#include "engine/services/RemoteConfigService.h"

namespace app {

using engine::AdKind;
using engine::AdNetworkId;
using engine::AdScript;

namespace {

// Pairs one script word for an ad kind with the network and kind it drives, plus the outcome words
// that kind accepts. Keeping the accepted words per kind lets the check refuse a word that is
// valid for one kind but not another: "ready" is fine for a banner and refused for "rewarded".
struct AdTarget {
  AdNetworkId network;
  AdKind kind;
  std::map<std::string, AdScript> words;
};

// One table serves both halves of the "ads" command: the check tests that KIND and WHAT are in it,
// and the run step looks up the same two words to get the enum values. A new ad kind therefore
// needs only a new entry here and its name in kAdsUsage.
const std::map<std::string, AdTarget>& AdTargets() {
  // These word lists must be built before kTargets, whose entries take copies of them. All three
  // are function statics, so they are built once, on the first call, and the returned reference
  // stays valid afterwards.
  static const std::map<std::string, AdScript> kFullScreen = {
      {"ready", AdScript::Ready}, {"none", AdScript::None}, {"fail-show", AdScript::FailShow}};
  // View ads have no "fail-show" word, so "ads banner fail-show" gets the usage text.
  static const std::map<std::string, AdScript> kView = {{"ready", AdScript::Ready}, {"none", AdScript::None}};
  static const std::map<std::string, AdTarget> kTargets = {
      {"interstitial", {AdNetworkId::Mediation, AdKind::Interstitial, kFullScreen}},
      {"rewarded",
       {AdNetworkId::Mediation,
        AdKind::Rewarded,
        {{"earn", AdScript::Earn}, {"close", AdScript::CloseEarly}, {"none", AdScript::None}, {"fail-show", AdScript::FailShow}}}},
      {"banner", {AdNetworkId::Mediation, AdKind::Banner, kView}},
      {"mrec", {AdNetworkId::Mediation, AdKind::MREC, kView}},
      {"direct-interstitial", {AdNetworkId::MobileAds, AdKind::Interstitial, kFullScreen}},
      {"app-open", {AdNetworkId::MobileAds, AdKind::AppOpen, kFullScreen}},
      {"native", {AdNetworkId::MobileAds, AdKind::Native, kView}},
  };
  return kTargets;
}

// Written by hand rather than built from AdTargets, so the two have to be changed together.
const char* kAdsUsage =
    "usage: ads interstitial|direct-interstitial|app-open ready|none|fail-show | ads rewarded earn|close|none|fail-show"
    " | ads banner|mrec|native ready|none | ads close auto|manual";

// The text a script compares: strings as they are, other values as JSON.
std::string ValueText(const engine::EventLog::Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Whether a record carries every NAME=VALUE: in its "params" first, else among its own fields.
bool Matches(const engine::EventLog::Json& record, const std::vector<std::string>& args, size_t from) {
  // Every argument from this index on must match; the first one that does not ends the search.
  // With no such arguments the loop does not run and the record matches by name alone.
  for (size_t i = from; i < args.size(); ++i) {
    // CheckParams has already required an equals sign in these arguments. Only the first one
    // splits the text, so "url=a=b" asks for the name "url" with the value "a=b".
    auto eq = args[i].find('=');
    std::string name = args[i].substr(0, eq), want = args[i].substr(eq + 1);
    const engine::EventLog::Json* v = nullptr;
    // A name found in "params" hides a field of the same name on the record itself, even when the
    // value in "params" is not the wanted one.
    if (record.contains("params") && record["params"].contains(name)) v = &record["params"][name];
    else if (record.contains(name)) v = &record[name];
    // A name the record lacks counts as a mismatch. Values are compared as text, so "level=3"
    // matches both the number 3 and the string "3", while "level=03" does not match the number.
    if (!v || ValueText(*v) != want) return false;
  }
  return true;
}

// Copies the records out in log order, so the last element is the latest one in the log. A record
// without a "name" is treated as having an empty name, and no match gives an empty vector.
std::vector<engine::EventLog::Json> RecordsNamed(const std::string& name) {
  std::vector<engine::EventLog::Json> out;
  for (const auto& r : engine::EventLog::Records())
    if (r.value("name", "") == name) out.push_back(r);
  return out;
}

// Gives the check step of both event commands its guarantee for Matches: each argument from the
// given index on contains an equals sign. It reports the first that does not. "level=" passes and
// asks for an empty value, and a line with no parameters passes too.
CommandResult CheckParams(const ScriptLine& l, size_t from) {
  for (size_t i = from; i < l.args.size(); ++i)
    if (l.args[i].find('=') == std::string::npos) return fmt::format("'{}' is not PARAM=VALUE", l.args[i]);
  return std::nullopt;
}

}  // namespace

// Each entry gives the command word, its usage, the least and greatest number of arguments, a
// check that sees only the script line, and a run step that also gets the host. The check hands
// nothing on, so a run step parses its words again and relies on the check having accepted the
// same line. An empty result means success and a string is the error.
void RegisterAdCommands() {
  ScriptCommands::Register({"ads", "ads KIND WHAT", 2, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              // "close" sets a mode rather than an ad kind, so it is not in
                              // AdTargets and has to be accepted before the lookup.
                              if (l.args[0] == "close" && (l.args[1] == "auto" || l.args[1] == "manual"))
                                return std::nullopt;
                              auto it = AdTargets().find(l.args[0]);
                              // The test against end() must come first, because the right-hand
                              // side reads through the iterator.
                              if (it == AdTargets().end() || !it->second.words.contains(l.args[1]))
                                return std::string(kAdsUsage);
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              // Must return before the lookups below: at() throws for a key that
                              // is not in the map, and "close" is not in it.
                              if (l.args[0] == "close") {
                                // The check let through just "auto" and "manual", so not being
                                // "auto" means "manual".
                                engine::AdNetwork::SetAutoClose(l.args[1] == "auto");
                                return std::nullopt;
                              }
                              ScriptedAds::EnsureFacade();
                              const AdTarget& t = AdTargets().at(l.args[0]);
                              // Both at() calls rely on the check having found the same words. For
                              // example, "ads app-open none" sets AdScript::None for
                              // AdKind::AppOpen on AdNetworkId::MobileAds.
                              engine::AdNetwork::Set(t.network, t.kind, t.words.at(l.args[1]));
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"consent", "consent dismiss|update-error|load-error|dismiss-error", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              engine::ConsentOutcome o;
                              // The parsed outcome is dropped here; just the success of the parse
                              // matters at this stage.
                              if (!engine::ParseConsentOutcome(l.args[0], o))
                                return std::string("usage: consent dismiss|update-error|load-error|dismiss-error");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::ConsentOutcome o;
                              // The result can be ignored because the check parsed the same word
                              // successfully, which is also what gives the uninitialised variable
                              // its value.
                              engine::ParseConsentOutcome(l.args[0], o);
                              engine::ConsentService::SetOutcome(o);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"dependency", "dependency available|unavailable-...", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              engine::DependencyStatus s;
                              // The message lists the accepted words by hand, so it has to follow
                              // any change to what ParseDependencyStatus accepts.
                              if (!engine::ParseDependencyStatus(l.args[0], s))
                                return fmt::format("'{}' is not a dependency status (available, unavailable-missing, "
                                                   "unavailable-disabled, unavailable-invalid, unavailable-permission, "
                                                   "unavailable-update-required, unavailable-updating, unavailable-other)",
                                                   l.args[0]);
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              engine::DependencyStatus s;
                              // As with consent, this depends on the check: the variable has no
                              // value of its own before the parse.
                              engine::ParseDependencyStatus(l.args[0], s);
                              engine::AppServices::SetDependencyStatus(s);
                              return std::nullopt;
                            }});

  ScriptCommands::Register(
      {"remote", "remote set KEY VALUE | remote unset KEY | remote clear | remote fetch OUTCOME", 1, 3,
       [](const ScriptLine& l) -> CommandResult {
         // The registered range of 1 to 3 arguments covers all the forms together, so each form
         // also tests its own exact count. "remote clear x" is within the range but still ends at
         // the usage text.
         const std::string& what = l.args[0];
         if (what == "set" && l.args.size() == 3) return std::nullopt;
         if (what == "unset" && l.args.size() == 2) return std::nullopt;
         if (what == "clear" && l.args.size() == 1) return std::nullopt;
         engine::FetchOutcome o;
         // The count is tested before the parse so that the second argument is not read when it is
         // absent.
         if (what == "fetch" && l.args.size() == 2 && engine::ParseFetchOutcome(l.args[1], o)) return std::nullopt;
         if (what == "activate" && l.args.size() == 2 && (l.args[1] == "ok" || l.args[1] == "fail")) return std::nullopt;
         return std::string(
             "usage: remote set KEY VALUE | remote unset KEY | remote clear | remote fetch "
             "success|throttled|error|pending|canceled | remote activate ok|fail");
       },
       [](ScriptHost&, const ScriptLine& l) -> CommandResult {
         const std::string& what = l.args[0];
         // The value is handed over as the text the script wrote, without any conversion to a
         // number or a boolean.
         if (what == "set") engine::RemoteConfigService::SetServerValue(l.args[1], l.args[2]);
         else if (what == "unset") engine::RemoteConfigService::RemoveServerValue(l.args[1]);
         else if (what == "clear") engine::RemoteConfigService::ClearServer();
         else if (what == "activate") engine::RemoteConfigService::SetActivateFails(l.args[1] == "fail");
         else {
           // "fetch" is the one word left that the check accepts, so the last branch needs no test
           // of its own.
           engine::FetchOutcome o;
           engine::ParseFetchOutcome(l.args[1], o);
           engine::RemoteConfigService::SetFetchOutcome(o);
         }
         return std::nullopt;
       }});

  ScriptCommands::Register({"expect-event", "expect-event NAME [PARAM=VALUE ...]", 1, 64,
                            [](const ScriptLine& l) { return CheckParams(l, 1); },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              // Fetched once, because the same list serves the search and both
                              // error messages.
                              auto records = RecordsNamed(l.args[0]);
                              // One matching record is enough, whatever its place in the log. All
                              // the parameters must match within that one record; they are not
                              // gathered across several.
                              for (const auto& r : records)
                                if (Matches(r, l.args, 1)) return std::nullopt;
                              // Separates an event that was not sent from one sent with other
                              // values. It also keeps back() below from being called on an empty
                              // vector.
                              if (records.empty()) return fmt::format("no event \"{}\" was sent", l.args[0]);
                              // Shows just the latest record of that name, although all of them
                              // were compared.
                              return fmt::format("no event \"{}\" with those values; sent: {}", l.args[0],
                                                 records.back().dump());
                            }});

  ScriptCommands::Register({"expect-event-count", "expect-event-count NAME N [PARAM=VALUE ...]", 2, 64,
                            [](const ScriptLine& l) -> CommandResult {
                              long long n;
                              // The parse comes first because n has no value until it succeeds.
                              // Zero is allowed, so a script can assert that an event was not
                              // sent.
                              if (!ParseInt(l.args[1], n) || n < 0) return "N must be a whole number, 0 or more";
                              return CheckParams(l, 2);
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              long long want = 0;
                              ParseInt(l.args[1], want);
                              long long n = 0;
                              // Counts the records that match all the parameters. If "level_start"
                              // was logged with level=1, level=2 and level=1, then
                              // "expect-event-count level_start 2 level=1" passes, and without the
                              // parameter the count is 3.
                              for (const auto& r : RecordsNamed(l.args[0]))
                                if (Matches(r, l.args, 2)) ++n;
                              if (n != want) return fmt::format("event \"{}\" was sent {} times, expected {}", l.args[0], n, want);
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-timescale", "expect-timescale VALUE", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              double v;
                              if (!ParseDouble(l.args[0], v)) return fmt::format("'{}' is not a number", l.args[0]);
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              double want = 0;
                              ParseDouble(l.args[0], want);
                              const double is = engine::Time::timeScale();
                              // The tolerance absorbs the rounding of single-precision values: 0.3
                              // held as a float is about 1.2e-8 away from the parsed 0.3 and
                              // passes. A scale of 0.50001 against an expected 0.5 is off by 1e-5
                              // and fails.
                              if (std::fabs(is - want) > 1e-6)
                                return fmt::format("the time scale is {}, expected {}", is, want);
                              return std::nullopt;
                            }});
}

}  // namespace app
