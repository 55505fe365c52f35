// Registers the menu, garage and reward components under their class names.
#pragma once

void RegisterMenuComponents();
