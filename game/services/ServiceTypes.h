// Registration of the service layer's scene components under the names scene files use.
#pragma once

void RegisterServiceComponents();
