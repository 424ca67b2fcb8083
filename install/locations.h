#pragma once
// Where the program and the shop's data live.
#include <string>

std::string userDir();
std::string programDir();
std::string installDir();
std::string installedExe();
std::string defaultDataDir();
bool runningFromInstallDir();
