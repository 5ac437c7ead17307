#pragma once
// The main window's fiscal commands set to this station's desks: the NFC-e status probe's request,
// "Consultar SAT" on the station's device and the NFC-e voiding tool's component. The program sets
// them once at start-up; the shell's window only calls them.

namespace fiscalconfig {

void LigarServicosFiscaisMenu();

}  // namespace fiscalconfig
