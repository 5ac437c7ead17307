#pragma once
// The transport desks' openers for the main menu ("Gerenciar CTe", "Gerenciar MDFe", the numbering
// restarts): each management desk runs its calls on a worker of its own, which builds the desk on its
// thread with two connections of its own (the rows, the journal) and a component configured from
// the station's configuration (fiscalconfig::ConfigurarCTe / ConfigurarMDFe).

#include <QSqlDatabase>

#include <functional>

class TImpressaoDACTe;
class TImpressaoDAMDFe;

namespace programa {

// `dacte`/`damdfe`: the main thread's components linked to their prints, for "Imprimir" and the
// previews (nullptr: the print buttons stay off); `escolherCertificado`: the station's certificate
// picker, offered by the CT-e status check while the parameters hold no certificate serial.
void RegistrarGerenciasTransporte(std::function<QSqlDatabase()> conexao, int estacao, TImpressaoDACTe* dacte = nullptr,
                              TImpressaoDAMDFe* damdfe = nullptr, std::function<QString()> escolherCertificado = {});

}  // namespace programa
