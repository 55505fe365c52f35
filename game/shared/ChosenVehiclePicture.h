// Shows the picture of the vehicle the player chose, on the result boxes and pages that do not
// hold the vehicle itself: the image's sprite is `pattern` with "{N}" replaced by the stored int
// `key` ("CarID" 0..5 in the city, "SELECTED_BUS" 1..6 off road). A stored value outside
// first..last shows the nearest picture with one error; nothing stored shows the first.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"

class ChosenVehiclePicture : public engine::Component {
 public:
  std::string key;                   // the stored int that holds the choice
  std::string pattern;               // the sprite name, "{N}" standing for the choice
  int first = 0;                     // the choices that have a picture
  int last = 0;
  bool zeroIsUnset = false;          // a stored 0 means nothing is chosen yet (the off-road store)
  engine::Ref<engine::Image> image;  // its own image when unset

  static void Reflect(engine::TypeBuilder<ChosenVehiclePicture>& t) {
    t.Field("key", &ChosenVehiclePicture::key)
        .Field("pattern", &ChosenVehiclePicture::pattern)
        .Field("first", &ChosenVehiclePicture::first)
        .Field("last", &ChosenVehiclePicture::last)
        .Field("zeroIsUnset", &ChosenVehiclePicture::zeroIsUnset)
        .Field("image", &ChosenVehiclePicture::image)
        .Handler("Refresh", &ChosenVehiclePicture::Refresh);
  }

  void OnEnable() override { Refresh(); }
  // Reads the choice again and sets the picture.
  void Refresh();

  // The choice a stored value shows (first when nothing is stored or a 0 means that, else clamped to
  // first..last), and the sprite a choice names.
  int Choice(bool stored, int value) const;
  std::string SpriteFor(int choice) const;

 private:
  bool badReported_ = false;  // the error is said once, however often the box opens
};
