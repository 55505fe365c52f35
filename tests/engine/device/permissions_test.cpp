// The permission stand-in: answers by the scripted choice, delivered on a later frame, and the
// dialogs a request would show.
#include <gtest/gtest.h>

#include <vector>

#include "TestEngine.h"
#include "engine/device/Permissions.h"

namespace {

using engine::Permission;
using engine::PermissionAnswer;
using engine::Permissions;

// Asks for phone permissions under scripted answers and collects which callback ran. Each request
// is followed by a frame, because the answer is delivered then and not inside the call. The
// collected words, the number of dialogs and the final permission state are then compared per
// script.
struct Outcome {
  std::vector<std::string> calls;
  // The callbacks hold a pointer to this object, so it must stay alive and in place until the
  // answers have been delivered.
  engine::PermissionCallbacks Callbacks() {
    return {[this](Permission) { calls.push_back("allow"); }, [this](Permission) { calls.push_back("deny"); },
            [this](Permission) { calls.push_back("never"); }};
  }
};

TEST(Permissions, EveryPermissionStartsGranted) {
  testing_support::TestEngine t;
  for (Permission p : {Permission::Storage, Permission::Phone, Permission::Location})
    EXPECT_TRUE(Permissions::IsPermitted(p)) << Permissions::Name(p);
}

TEST(Permissions, RequestsAnswerOnALaterFrameAsScripted) {
  struct Case {
    PermissionAnswer answer;
    const char* first;
    const char* second;  // the answer to a second request
    size_t dialogs;      // after both requests
    bool permittedAfter;
  };
  // Granted needs no dialog. Allow shows one, after which the permission is held and the second
  // request shows none. Deny asks again each time, so two; Never shows one and then repeats its
  // answer without asking.
  const Case cases[] = {
      {PermissionAnswer::Granted, "allow", "allow", 0, true},
      {PermissionAnswer::Allow, "allow", "allow", 1, true},
      {PermissionAnswer::Deny, "deny", "deny", 2, false},
      {PermissionAnswer::Never, "never", "never", 1, false},
  };
  for (const Case& c : cases) {
    // A new engine for each case, so dialogs and answers from the previous one are not counted.
    testing_support::TestEngine t;
    Permissions::SetAnswer(Permission::Phone, c.answer);
    Outcome o;
    // Taken after the answer is scripted, since the scripted answer may itself decide the starting
    // state.
    bool before = Permissions::IsPermitted(Permission::Phone);
    Permissions::Request(Permission::Phone, o.Callbacks());
    EXPECT_TRUE(o.calls.empty()) << "never inside the call";
    EXPECT_EQ(Permissions::IsPermitted(Permission::Phone), before) << "nothing changes before the answer";
    t.Frames(1);
    Permissions::Request(Permission::Phone, o.Callbacks());
    t.Frames(1);
    EXPECT_EQ(o.calls, (std::vector<std::string>{c.first, c.second})) << static_cast<int>(c.answer);
    EXPECT_EQ(Permissions::dialogs().size(), c.dialogs) << static_cast<int>(c.answer);
    EXPECT_EQ(Permissions::IsPermitted(Permission::Phone), c.permittedAfter) << static_cast<int>(c.answer);
    EXPECT_TRUE(Permissions::IsPermitted(Permission::Storage)) << "the others are untouched";
  }
}

TEST(Permissions, NamesParseBothWays) {
  EXPECT_EQ(Permissions::Parse("STORAGE"), Permission::Storage);
  EXPECT_EQ(Permissions::Parse("CALL_PHONE"), Permission::Phone);
  // Names are matched with their case: the lower-case spelling gives no permission.
  EXPECT_EQ(Permissions::Parse("storage"), std::nullopt);
  EXPECT_EQ(Permissions::ParseAnswer("never"), PermissionAnswer::Never);
  EXPECT_EQ(Permissions::ParseAnswer("yes"), std::nullopt);
}

}  // namespace
