// The bank classes built in this folder, registered with the bank selection.
#include "banking/core/banco.h"

void RegistrarBancoSicredi();
void RegistrarBancoob();
void RegistrarBanrisul();
void RegistrarBancoBRB();
void RegistrarBancoNordeste();
void RegistrarBancoHSBC();
void RegistrarBancoCecred();

void RegistrarBancosConstruidos()
{
    RegistrarBancoSicredi();
    RegistrarBancoob();
    RegistrarBanrisul();
    RegistrarBancoBRB();
    RegistrarBancoNordeste();
    RegistrarBancoHSBC();
    RegistrarBancoCecred();
}
