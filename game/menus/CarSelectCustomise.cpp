// The city garage's customisation panel: its tabs, applying the paint, and leaving without
// applying, which puts back the last applied paint and the garage's default tuning.
#include "game/menus/CarSelect.h"
#include "game/menus/ChangeMaterials.h"
#include "game/menus/VehicleCustomization.h"

// The colour is read back from the live material, because changeCol has already painted it there.
// Storing it in currentcolor makes it the colour a later cancel returns to.
void CarSelect::Apply() {
  ShowMainControls(true);
  SetActive(custmisepanel, false);
  SetActive(ApplyButton, false);
  if (engine::Material* body = Body(ID)) {
    // Grows the list when cars has gained entries since Start sized it, so the write below stays
    // in range.
    if (static_cast<size_t>(ID) >= currentcolor.size()) currentcolor.resize(ID + 1);
    currentcolor[ID] = body->GetColor(ChangeMaterials::kColorProperty);
  }
  SetActive(colorpanel, false);
  SetActive(suspensionbar, false);
  SetActive(camberbar, false);
}

void CarSelect::Suspension() {
  // The first argument is the tab to mark, and the list names the whole group it belongs to.
  SelectTab(suspensionbutton, {&bodypaintbutton, &suspensionbutton, &camberbutton, &numberplatebutton});
  SetActive(suspensionbar, true);
  SetActive(camberbar, false);
  SetActive(colorpanel, false);
}

void CarSelect::Camber() {
  SelectTab(camberbutton, {&bodypaintbutton, &suspensionbutton, &camberbutton, &numberplatebutton});
  SetActive(camberbar, true);
  SetActive(suspensionbar, false);
  SetActive(colorpanel, false);
}

void CarSelect::Numberplate() {
  SelectTab(numberplatebutton, {&bodypaintbutton, &suspensionbutton, &camberbutton, &numberplatebutton});
}

void CarSelect::BodyPaint() {
  SelectTab(bodypaintbutton, {&bodypaintbutton, &suspensionbutton, &camberbutton, &numberplatebutton});
  SetActive(colorpanel, true);
  SetActive(suspensionbar, false);
  SetActive(camberbar, false);
}

void CarSelect::BacktoCustmiseWithoutApply() {
  ShowMainControls(true);
  SetActive(custmisepanel, false);
  SetActive(ApplyButton, false);
  SetActive(suspensionbar, false);
  SetActive(camberbar, false);
  // Painting changes the material at once, so cancelling has to write the last applied colour
  // back. Without a stored colour the material keeps its present paint.
  if (engine::Material* body = Body(ID)) {
    if (static_cast<size_t>(ID) < currentcolor.size()) body->SetColor(ChangeMaterials::kColorProperty, currentcolor[ID]);
    else ReportMissing("currentcolor");
  }
  SetActive(colorpanel, false);
  // Runs even when no body material was found, so the tuning is reset independently of the paint.
  ResetCustmisation();
}

void CarSelect::ResetCustmisation() { VehicleCustomization::ResetForCityGarage(); }
