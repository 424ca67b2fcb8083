#pragma once
// Administrator rights for the programs folder: an elevated copy of this
// executable, and the copy mode (--copiar-programa) that such a copy runs.
#include <string>

// Starts this executable elevated with the argument text, Windows asking the
// user for consent; does not wait. False when it was not started.
bool runElevated(const std::string& arguments);

// Mode `copiar`: copies the running executable and the icon into the programs
// folder. Reports nothing back; the installer looks for the copied file.
void copiarAProgramas();
