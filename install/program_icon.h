#pragma once
// The program icon "zelvano.ico" carried inside the executable (generated at
// build time from web/logo.svg); the installer writes it out as "logo.ico".
#include <string_view>

std::string_view programIcon();
