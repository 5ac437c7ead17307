// The bank classes built in this folder, registered with the bank selection.
#include "banking/core/banco.h"

// Each registration function is declared here by hand, so this unit depends on no bank's own
// header. A bank needs both a declaration in this block and a call in the function below: a
// declaration without its call compiles without complaint but leaves the bank unregistered, and a
// name with no matching definition shows up at link time.
void RegistrarBancoBradesco();
void RegistrarBancoItau();
void RegistrarBancoSafra();
void RegistrarBancoSafraBradesco();
void RegistrarBancoSantander();
void RegistrarCaixaEconomica();
void RegistrarBancoBrasil();
void RegistrarBancoSicredi();
void RegistrarBancoob();
void RegistrarBanrisul();
void RegistrarBancoBRB();
void RegistrarBancoNordeste();
void RegistrarBancoHSBC();
void RegistrarBancoCecred();
void RegistrarBancoUnicredRS();
void RegistrarBancoUnicredES();
void RegistrarBancoInter();
void RegistrarUniprime();
void RegistrarUniprimeNortePR();
void RegistrarBancoBradescoMoneyPlus();
void RegistrarBancoAthenaBradesco();
void RegistrarBancoUnicredSC();
void RegistrarBancoCresolSCRS();
void RegistrarBancoCresol();
void RegistrarBancoAlfa();
void RegistrarBancoCitiBank();
void RegistrarBancoBTGPactual();
void RegistrarBancoMercantil();
void RegistrarBancoBic();
void RegistrarBancoBradescoSICOOB();
void RegistrarBancoPine();
void RegistrarBancoPineBradesco();
void RegistrarBancoOriginal();
void RegistrarBancoIndustrialBrasil();
void RegistrarBancoFibra();
void RegistrarBancoDaycoval();

// Calls each function declared above once, in the same order. The calls are explicit instead of
// relying on static objects in the bank sources, so registration does not depend on the
// initialization order of translation units, and each bank's object file is referenced and stays
// in the program even when linked from a static library. It has to run before a bank that is
// registered here can be selected.
void RegistrarBancosConstruidos()
{
    RegistrarBancoBradesco();
    RegistrarBancoItau();
    RegistrarBancoSafra();
    RegistrarBancoSafraBradesco();
    RegistrarBancoSantander();
    RegistrarCaixaEconomica();
    RegistrarBancoBrasil();
    RegistrarBancoSicredi();
    RegistrarBancoob();
    RegistrarBanrisul();
    RegistrarBancoBRB();
    RegistrarBancoNordeste();
    RegistrarBancoHSBC();
    RegistrarBancoCecred();
    RegistrarBancoUnicredRS();
    RegistrarBancoUnicredES();
    RegistrarBancoInter();
    RegistrarUniprime();
    RegistrarUniprimeNortePR();
    RegistrarBancoBradescoMoneyPlus();
    RegistrarBancoAthenaBradesco();
    RegistrarBancoUnicredSC();
    RegistrarBancoCresolSCRS();
    RegistrarBancoCresol();
    RegistrarBancoAlfa();
    RegistrarBancoCitiBank();
    RegistrarBancoBTGPactual();
    RegistrarBancoMercantil();
    RegistrarBancoBic();
    RegistrarBancoBradescoSICOOB();
    RegistrarBancoPine();
    RegistrarBancoPineBradesco();
    RegistrarBancoOriginal();
    RegistrarBancoIndustrialBrasil();
    RegistrarBancoFibra();
    RegistrarBancoDaycoval();
}
