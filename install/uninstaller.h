#pragma once
// The uninstaller: mode `uninstall`, from the Start menu, the list of
// installed programs, or an elevated copy of itself.
#include <string>

// Removes the shortcuts, the uninstall entry, the firewall rule and the
// program files, and the data when the user does not keep them. The files go
// through a command interpreter that waits about two seconds, once this
// process (and its executable) is gone.
void doUninstall(int port, const std::string& dataDir);
