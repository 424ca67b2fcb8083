#pragma once
// File steps of installing: the write-access test, the copy of the
// executable and the icon.
#include <string>

#include "common/status.h"

// Creates the folder (with its parents) and tries to write a file in it; the
// file is removed again. False when either step fails.
bool canWrite(const std::string& folder);

// Copies `source` to `target` through `target` + ".new", which replaces the
// target only once complete. When the target cannot be replaced (a running
// program), the error comes back, the target keeps its content and the
// ".new" file stays beside it.
Status copyFile(const std::string& source, const std::string& target);

// Whether the two files hold the same bytes (false when either is missing).
bool sameContent(const std::string& a, const std::string& b);

// Writes the embedded icon as "logo.ico" in the folder.
Status writeIcon(const std::string& folder);
