// "CarID", the city car to drive (0..5), read for indexing the garage's car lists. A stored
// value outside the lists is brought into range with one error, so a bad store never indexes
// past a list.
#pragma once
#include <string_view>

// A value in 0..count-1 (0 when count is 0 or less); reader names the caller in the error.
int StoredCarId(int count, std::string_view reader);
