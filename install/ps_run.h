#pragma once
// Running PowerShell scripts. The script travels as -EncodedCommand (Base64
// of its UTF-16LE text), so no quoting of the command line can change it and
// accented letters arrive intact.
#include <string>
#include <vector>

#include "common/status.h"

// Base64 (standard alphabet, padded) of the text encoded as UTF-16LE.
std::string psEncode(const std::string& script);
// The arguments PowerShell gets for the script, in order.
std::vector<std::string> psArguments(const std::string& script);
// Runs the script hidden and waits for it. A failed start or a non-zero exit
// status gives an error: "<error>: <output without surrounding blanks>".
Status psRun(const std::string& script);
