// The upgrade ladder on the city garage: every slot and stat climbs its three steps for exactly
// its price, shows its price and maxed look, and a later opening restores what the store holds.
#include <string>
#include <vector>

#include "GarageFixture.h"

namespace garage_test {
namespace {

// One step of a ladder: a bar standing at threshold takes it, fill is what the bar and the store
// then hold, and value is the number stored for the car.
struct StepRow {
  float threshold, fill;
  int value;
};

// The handler is the message name sent to the garage and also the test's name, so it must match
// letter for letter, case included (BUS5_BRAKES but Bus6_BRAKES), and stay unique in the table.
struct LadderCase {
  int slot;
  LadderStat stat;
  const char* handler;
  StepRow steps[3];
};

// Slots 2 to 4 climb torque 0.42 -> 0.52 -> 0.6 -> 0.7, so their second step runs from 0.52.
const LadderCase kLadderCases[] = {
    {1, LadderStat::Acceleration, "BUS1_Acceleration", {{0.5f, 0.58f, 55}, {0.6f, 0.65f, 60}, {0.65f, 0.72f, 65}}},
    {1, LadderStat::Brake, "BUS1_BRAKES", {{0.2f, 0.3f, 25}, {0.3f, 0.45f, 28}, {0.45f, 0.5f, 32}}},
    {1, LadderStat::Torque, "BUS1_TOURQUE", {{0.4f, 0.5f, 42}, {0.5f, 0.6f, 46}, {0.6f, 0.7f, 49}}},
    {2, LadderStat::Acceleration, "BUS2_Acceleration", {{0.5f, 0.6f, 55}, {0.6f, 0.7f, 62}, {0.7f, 0.8f, 66}}},
    {2, LadderStat::Brake, "BUS2_BRAKES", {{0.3f, 0.4f, 34}, {0.4f, 0.5f, 38}, {0.5f, 0.6f, 42}}},
    {2, LadderStat::Torque, "BUS2_TOURQUE", {{0.42f, 0.52f, 48}, {0.52f, 0.6f, 52}, {0.6f, 0.7f, 49}}},
    {3, LadderStat::Acceleration, "BUS3_Acceleration", {{0.5f, 0.6f, 58}, {0.6f, 0.7f, 62}, {0.7f, 0.85f, 66}}},
    {3, LadderStat::Brake, "BUS3_BRAKES", {{0.3f, 0.4f, 34}, {0.4f, 0.5f, 38}, {0.5f, 0.6f, 42}}},
    {3, LadderStat::Torque, "BUS3_TOURQUE", {{0.42f, 0.52f, 48}, {0.52f, 0.6f, 52}, {0.6f, 0.7f, 49}}},
    {4, LadderStat::Acceleration, "BUS4_Acceleration", {{0.5f, 0.6f, 55}, {0.6f, 0.7f, 62}, {0.7f, 0.8f, 66}}},
    {4, LadderStat::Brake, "BUS4_BRAKES", {{0.3f, 0.4f, 34}, {0.4f, 0.5f, 38}, {0.5f, 0.6f, 42}}},
    {4, LadderStat::Torque, "BUS4_TOURQUE", {{0.42f, 0.52f, 48}, {0.52f, 0.6f, 52}, {0.6f, 0.7f, 49}}},
    {5, LadderStat::Acceleration, "BUS5_Acceleration", {{0.64f, 0.7f, 68}, {0.7f, 0.78f, 72}, {0.78f, 0.88f, 75}}},
    {5, LadderStat::Brake, "BUS5_BRAKES", {{0.4f, 0.5f, 45}, {0.5f, 0.6f, 48}, {0.6f, 0.7f, 54}}},
    {5, LadderStat::Torque, "BUS5_TOURQUE", {{0.5f, 0.55f, 52}, {0.55f, 0.65f, 54}, {0.65f, 0.78f, 56}}},
    {6, LadderStat::Acceleration, "BUS6_Acceleration", {{0.6f, 0.7f, 74}, {0.7f, 0.8f, 78}, {0.8f, 0.9f, 80}}},
    {6, LadderStat::Brake, "Bus6_BRAKES", {{0.45f, 0.55f, 48}, {0.55f, 0.65f, 52}, {0.65f, 0.75f, 55}}},
    {6, LadderStat::Torque, "Bus6_TOURQUE", {{0.5f, 0.6f, 52}, {0.6f, 0.68f, 55}, {0.68f, 0.78f, 57}}},
};

// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// LadderCase; without it a failing case is printed as raw bytes.
void PrintTo(const LadderCase& c, std::ostream* os) { *os << c.handler; }

// These spellings are part of the stored keys that the tests read back, so they have to agree with
// the store exactly.
const char* StatKeyName(LadderStat s) {
  return s == LadderStat::Acceleration ? "Accleration" : s == LadderStat::Brake ? "Brake" : "Torque";
}
const char* FillKeyName(LadderStat s) {
  return s == LadderStat::Acceleration ? "AccelationFill_Bar" : s == LadderStat::Brake ? "BrakeFill_Bar" : "TourqueFill_Bar";
}
// Fill and show keys carry the slot number: slot 3's brake gives "Bus3_BrakeFill_Bar" and
// "3BrakeShow". The step value is stored under the car number instead, one lower, as "2Brake".
std::string FillKey(int slot, LadderStat s) { return "Bus" + std::to_string(slot) + "_" + FillKeyName(s); }
std::string ShowKey(int slot, LadderStat s) { return std::to_string(slot) + StatKeyName(s) + "Show"; }

class LadderTest : public GarageTest {
 protected:
  // Opens the upgrade panel on city car slot-1.
  void OpenOnSlot(int slot) {
    // The chosen car and its ownership are stored before Create, so the garage already finds them
    // when it starts. Slot 3 is car 2.
    Prefs::SetInt("CarID", slot - 1);
    Own({slot - 1});
    Create();
    garage->Upgrade();
  }
  LadderRow Row(int slot, LadderStat stat) { return garage->Row(slot, stat); }
  // The button's image sits on the parent of the price label, so this needs a label with a parent
  // that has an Image.
  static std::string ButtonSprite(const LadderRow& row) {
    return row.price->gameObject().transform().parent()->gameObject().GetComponent<engine::Image>()->sprite;
  }
  // The price is no part of the maxed look: it reads "1500" both before and after the last step.
  // Only the empty caption together with the dull button tells the two apart.
  static bool Maxed(const LadderRow& row) { return row.caption->text.empty() && ButtonSprite(row) == "dull"; }
  // What a fresh load of the home scene shows before the panel opens.
  void ResetRowsToScene() {
    // Goes through every slot, not just the open one, so that whatever a row shows after the next
    // opening must have been put there by that opening.
    for (int slot = 1; slot <= UpgradeLadder::kSlots; ++slot)
      for (LadderStat stat : {LadderStat::Acceleration, LadderStat::Brake, LadderStat::Torque}) {
        LadderRow row = Row(slot, stat);
        row.bar->fillAmount = 0;
        row.price->text = "500";
        row.caption->text = "next step";
        row.price->gameObject().transform().parent()->gameObject().GetComponent<engine::Image>()->sprite = "upgrade";
      }
  }
  // The reset stands between closing and opening because the same garage object lives on; without
  // it the rows would still show what the presses left, and a missing restore would go unnoticed.
  void Reopen() {
    garage->BackfromupgradetoGarage();
    ResetRowsToScene();
    garage->Upgrade();
  }
  // Goes through the handler's name rather than LadderStep, so the link from name to slot and stat
  // is tested too.
  void Press(const char* handler) { root->SendMessage(handler); }
};

class LadderTable : public LadderTest, public ::testing::WithParamInterface<LadderCase> {};

// Slot 1's brake, for example, starts at 0.2: 500 coins take it to 0.3 and show "1000", 1000 take
// it to 0.45 and show "1500", and 1500 take it to 0.5 and max it.
TEST_P(LadderTable, EachStepRunsForExactlyItsPriceAndTheLastMaxesTheStat) {
  const LadderCase& c = GetParam();
  const int car = c.slot - 1;
  OpenOnSlot(c.slot);
  LadderRow row = Row(c.slot, c.stat);
  // Stops the test here, since the lines below dereference all three.
  ASSERT_TRUE(row.bar && row.price && row.caption);
  EXPECT_EQ(row.price->text, "500");
  row.bar->fillAmount = c.steps[0].threshold;  // the scene's start fill, at its highest

  // The balance is set to the exact price before each press, so a remainder of 0 proves both that
  // the price suffices and that nothing less is taken.
  const int cost[] = {500, 1000, 1500};
  // There is no fourth price, so the last step leaves "1500" standing, on the label and under the
  // show key alike.
  const char* priceAfter[] = {"1000", "1500", "1500"};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    Prefs::SetInt("Tcoins", cost[step]);
    Press(c.handler);
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
    // Exact comparison of floats is intended: the bar and the store must hold the table's own
    // number, not a sum of increments that could drift from it.
    EXPECT_EQ(row.bar->fillAmount, c.steps[step].fill);
    EXPECT_EQ(row.price->text, priceAfter[step]);
    EXPECT_EQ(Prefs::GetInt(ShowKey(c.slot, c.stat)), std::stoi(priceAfter[step]));
    EXPECT_EQ(Prefs::GetFloat(FillKey(c.slot, c.stat)), c.steps[step].fill);
    // Keyed by car number, unlike the two keys above.
    EXPECT_EQ(Prefs::GetInt(std::to_string(car) + StatKeyName(c.stat)), c.steps[step].value);
    EXPECT_EQ(Maxed(row), step == 2);
    if (step < 2) {
      EXPECT_EQ(row.caption->text, "next step");
    }
  }

  // At the top: further presses change nothing and cost nothing.
  Prefs::SetInt("Tcoins", 5000);
  Press(c.handler);
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 5000);
  EXPECT_EQ(row.bar->fillAmount, c.steps[2].fill);

  // The other stats of the slot are untouched.
  for (LadderStat other : {LadderStat::Acceleration, LadderStat::Brake, LadderStat::Torque})
    if (other != c.stat) {
      // The fill key is the one to look at, because opening the panel already writes a show key of
      // 500 for each stat of the slot.
      EXPECT_FALSE(Prefs::HasKey(FillKey(c.slot, other)));
    }

  // The row taken before the reset still serves afterwards, as it refers to the live bar and
  // labels.
  Reopen();
  EXPECT_EQ(row.bar->fillAmount, c.steps[2].fill);
  EXPECT_EQ(row.price->text, "1500");
  EXPECT_TRUE(Maxed(row));
}

// Names each case after its handler, which works because the handlers are unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SlotsAndStats, LadderTable, ::testing::ValuesIn(kLadderCases),
                         [](const auto& info) { return std::string(info.param.handler); });

// Reads the game's own steps, not the table above. Equality is allowed: slot 2's torque step ends
// at 0.52, just where the next one starts. A fill above the next threshold would leave the bar
// past the step it should take next.
TEST(LadderRule, EachNewFillLiesAtOrBelowTheNextThreshold) {
  for (int slot = 1; slot <= UpgradeLadder::kSlots; ++slot)
    for (LadderStat stat : {LadderStat::Acceleration, LadderStat::Brake, LadderStat::Torque})
      for (int step = 0; step + 1 < UpgradeLadder::kSteps; ++step)
        EXPECT_LE(UpgradeLadder::StepOf(slot, stat, step).fill, UpgradeLadder::StepOf(slot, stat, step + 1).threshold)
            << "slot " << slot << " stat " << static_cast<int>(stat) << " step " << step + 1;
}

// The bar picks the step and the balance merely decides whether it is paid: 2500 coins still buy
// the 500 step and leave 2000, 999 leave 499, and 400 change nothing.
TEST_F(LadderTest, ABarAtTheFirstThresholdTakesStepOneWhateverTheBalance) {
  struct Case {
    int coins;
    int coinsAfter;
    float fillAfter;
  };
  // Slot 1 brake: T1 0.2 -> F1 0.3.
  for (const Case c : {Case{500, 0, 0.3f}, Case{400, 400, 0.2f}, Case{999, 499, 0.3f}, Case{2500, 2000, 0.3f}}) {
    SCOPED_TRACE(c.coins);
    OpenOnSlot(1);
    LadderRow row = Row(1, LadderStat::Brake);
    row.bar->fillAmount = 0.2f;
    Prefs::SetInt("Tcoins", c.coins);
    Press("BUS1_BRAKES");
    EXPECT_EQ(Prefs::GetInt("Tcoins"), c.coinsAfter);
    EXPECT_EQ(row.bar->fillAmount, c.fillAfter);
    // A refused press must leave no trace in the store, neither a fill nor a step value.
    EXPECT_EQ(Prefs::HasKey("Bus1_BrakeFill_Bar"), c.coins >= 500);
    EXPECT_EQ(Prefs::HasKey("0Brake"), c.coins >= 500);
    EXPECT_EQ(row.price->text, c.coins >= 500 ? "1000" : "500");
    // Otherwise the fill bought with 500 coins would still be stored when the 400 case expects no
    // such key.
    Prefs::DeleteAll();
  }
}

// 1500 coins pay for both steps: 500 takes the bar from 0.42 to 0.52 and leaves 1000, which then
// takes it to 0.6 and stores the value 52.
TEST_F(LadderTest, TheTorqueStepForOneThousandCoinsRunsOnSlotsTwoToFour) {
  for (int slot : {2, 3, 4}) {
    SCOPED_TRACE(slot);
    OpenOnSlot(slot);
    LadderRow row = Row(slot, LadderStat::Torque);
    row.bar->fillAmount = 0.42f;
    Prefs::SetInt("Tcoins", 1500);
    garage->LadderStep(slot, LadderStat::Torque);
    EXPECT_EQ(row.bar->fillAmount, 0.52f);
    garage->LadderStep(slot, LadderStat::Torque);  // 1000 coins left: exactly step 2
    EXPECT_EQ(row.bar->fillAmount, 0.6f);
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
    EXPECT_EQ(Prefs::GetInt(std::to_string(slot - 1) + "Torque"), 52);
    Prefs::DeleteAll();
  }
}

TEST_F(LadderTest, FirstOpeningOfASlotShowsTheFirstPriceAndStoresNoFill) {
  OpenOnSlot(3);
  EXPECT_TRUE(Active(garage->upgradepanel));
  // Prompts are indexed from 0, so slot 3 has prompt 2.
  EXPECT_TRUE(Active(garage->upgradeprompt[2]));
  EXPECT_FALSE(Active(garage->upgradeprompt[1]));
  EXPECT_FALSE(Active(garage->TopGarage));
  for (LadderStat stat : {LadderStat::Acceleration, LadderStat::Brake, LadderStat::Torque}) {
    LadderRow row = Row(3, stat);
    EXPECT_EQ(row.price->text, "500");
    // Opening alone stores the first price, while a fill key appears only with a purchase; that
    // difference is what the next line checks.
    EXPECT_EQ(Prefs::GetInt(ShowKey(3, stat)), 500);
    EXPECT_FALSE(Prefs::HasKey(FillKey(3, stat)));
    EXPECT_FALSE(Maxed(row));
    EXPECT_EQ(row.bar->fillAmount, 0);  // the scene's start fill stays
  }
  garage->BackfromupgradetoGarage();
  EXPECT_FALSE(Active(garage->upgradepanel));
  EXPECT_FALSE(Active(garage->upgradeprompt[2]));
  EXPECT_TRUE(Active(garage->TopGarage));
  EXPECT_TRUE(Active(garage->Allpowerprompt));
}

// The bar's 0.5 is the top of slot 1's brake but merely the third threshold of slot 2's, whose top
// is 0.6, so the maxed look must be judged by the slot's own last step.
TEST_F(LadderTest, SlotTwoBrakeAfterTwoStepsReopensUnmaxedAndTakesItsLastStep) {
  OpenOnSlot(2);
  LadderRow row = Row(2, LadderStat::Brake);
  row.bar->fillAmount = 0.3f;
  // Pays for the first two steps, 500 and 1000, with nothing left over.
  Prefs::SetInt("Tcoins", 1500);
  Press("BUS2_BRAKES");
  Press("BUS2_BRAKES");
  ASSERT_EQ(row.bar->fillAmount, 0.5f);

  Reopen();
  EXPECT_EQ(row.bar->fillAmount, 0.5f);
  EXPECT_EQ(row.price->text, "1500");
  EXPECT_FALSE(Maxed(row));
  Prefs::SetInt("Tcoins", 1500);
  Press("BUS2_BRAKES");
  EXPECT_EQ(row.bar->fillAmount, 0.6f);
  EXPECT_TRUE(Maxed(row));
}

// 3000 coins cover 500, 1000 and 1500. Slot 4 ends at 0.8 where slot 3 ends at 0.85, and the
// untouched brake row must not take over the maxed look.
TEST_F(LadderTest, SlotFourAccelerationAfterThreeStepsReopensMaxed) {
  OpenOnSlot(4);
  LadderRow row = Row(4, LadderStat::Acceleration);
  row.bar->fillAmount = 0.5f;
  Prefs::SetInt("Tcoins", 3000);
  for (int i = 0; i < 3; ++i) Press("BUS4_Acceleration");
  ASSERT_EQ(row.bar->fillAmount, 0.8f);
  Reopen();
  EXPECT_EQ(row.bar->fillAmount, 0.8f);
  EXPECT_TRUE(Maxed(row));
  EXPECT_FALSE(Maxed(Row(4, LadderStat::Brake)));
}

TEST_F(LadderTest, StoredValuesRestoreWithTheirDefaults) {
  // A fill stored without its show key shows button number 0; a stored maxed fill of another
  // slot's stat does not leak into this one.
  Prefs::SetFloat("Bus5_BrakeFill_Bar", 0.6f);
  Prefs::SetFloat("Bus5_TourqueFill_Bar", 0.78f);
  Prefs::SetInt("5TorqueShow", 1500);
  Prefs::SetFloat("Bus6_AccelationFill_Bar", 0.9f);
  OpenOnSlot(5);
  // With a fill but no show key the number falls back to 0; with neither, as for acceleration
  // below, the row counts as new and shows 500.
  EXPECT_EQ(Row(5, LadderStat::Brake).price->text, "0");
  EXPECT_EQ(Row(5, LadderStat::Brake).bar->fillAmount, 0.6f);
  EXPECT_FALSE(Maxed(Row(5, LadderStat::Brake)));
  EXPECT_TRUE(Maxed(Row(5, LadderStat::Torque)));
  EXPECT_EQ(Row(5, LadderStat::Acceleration).price->text, "500");
  // 0.9 is the top of slot 6's acceleration, yet its row stays as it was, because opening slot 5
  // restores slot 5's rows.
  EXPECT_FALSE(Maxed(Row(6, LadderStat::Acceleration)));
}

TEST_F(LadderTest, TheCityCarSharesItsSlotKeysWithTheOffroadVehicleOfTheSameSlot) {
  // City car 0 is slot 1: its bar is stored where off-road vehicle 1 reads it, its step values
  // under its own car number.
  OpenOnSlot(1);
  LadderRow row = Row(1, LadderStat::Acceleration);
  row.bar->fillAmount = 0.5f;
  Prefs::SetInt("Tcoins", 500);
  Press("BUS1_Acceleration");
  EXPECT_EQ(Prefs::GetFloat("Bus1_AccelationFill_Bar"), 0.58f);
  EXPECT_EQ(Prefs::GetInt("1AcclerationShow"), 1000);
  EXPECT_EQ(Prefs::GetInt("0Accleration"), 55);
  // That key belongs to car 1, which is slot 2.
  EXPECT_FALSE(Prefs::HasKey("1Accleration"));
}

// Car 2 is slot 3, and 0.85 is the top of its acceleration. The brake has nothing stored and gets
// the first price, just as on a first opening.
TEST_F(LadderTest, RefreshingTheShownCarRestoresItsRowsWithoutOpeningThePanel) {
  Prefs::SetFloat("Bus3_AccelationFill_Bar", 0.85f);
  Prefs::SetInt("3AcclerationShow", 1500);
  Prefs::SetInt("CarID", 2);
  Create();
  root->SendMessage("upgradeCAll");
  EXPECT_FALSE(Active(garage->upgradepanel));
  EXPECT_EQ(Row(3, LadderStat::Acceleration).bar->fillAmount, 0.85f);
  EXPECT_TRUE(Maxed(Row(3, LadderStat::Acceleration)));
  EXPECT_EQ(Row(3, LadderStat::Brake).price->text, "500");
}

// The missing bar has to be noticed before any coin is taken or fill stored, and two presses may
// log it just once.
TEST_F(LadderTest, ARowWithoutItsBarDoesNothingAndSaysSoOnce) {
  OpenOnSlot(1);
  garage->Bus1_TourqueFill_Bar = nullptr;
  Prefs::SetInt("Tcoins", 5000);
  // Drops what creating and opening the garage logged, so the count covers the two presses alone.
  engine::Log::ClearCaptured();
  Press("BUS1_TOURQUE");
  Press("BUS1_TOURQUE");
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 5000);
  EXPECT_FALSE(Prefs::HasKey("Bus1_TourqueFill_Bar"));
  EXPECT_EQ(engine::Log::Count("'Bus1_TourqueFill_Bar' is not set"), 1u);
}

}  // namespace
}  // namespace garage_test
