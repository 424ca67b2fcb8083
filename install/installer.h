#pragma once
// The installer: mode `install`, run by the downloaded executable.
#include <string>

// The whole installation, reporting through message boxes: copies this
// executable into the install folder (elevated when the programs folder needs
// it, else for this user alone), writes the icon, shortcuts, uninstall entry
// and firewall rule, fetches the browser libraries, starts the server and
// opens the browser.
void doInstall(int port, const std::string& dataDir);

// Asks a running server on the port to quit and waits until it no longer
// answers (20 looks 250 ms apart), then 400 ms more for its files.
void stopServer(int port);
