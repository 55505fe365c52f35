#include "game/menus/MenuTypes.h"

void RegisterMenuComponents() {}
