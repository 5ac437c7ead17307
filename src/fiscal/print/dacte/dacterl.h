#pragma once
// RIDOzCTeDACTeRL: the DACTE print component of the system. It picks the layout by TamanhoPapel,
// builds one report per CT-e, chains them into one job for the printer or preview, writes a PDF
// file per CT-e (later files of one name get "-2", "-3", ... so none is lost) or one PDF of all of
// them into a stream, and prints the events and the voiding of the linked CT-e component.

#include "fiscal/print/dacte/dacteclasses.h"

#include <QPair>

#include <memory>

namespace report { class Relatorio; }

class RIDOzCTeDACTeRL : public RIDOzCTeDACTEClass {
public:
    RIDOzCTeDACTeRL();

    bool PrintDialog = true;

    void ImprimirDACTe(cte::TCTe* c = nullptr) override;
    void ImprimirDACTePDF(cte::TCTe* c = nullptr) override;
    void ImprimirDACTePDF(QIODevice* stream, cte::TCTe* c = nullptr) override;
    void ImprimirEVENTO(cte::TCTe* c = nullptr) override;
    void ImprimirEVENTOPDF(cte::TCTe* c = nullptr) override;
    void ImprimirINUTILIZACAO(cte::TCTe* c = nullptr) override;
    void ImprimirINUTILIZACAOPDF(cte::TCTe* c = nullptr) override;

    // The report of one CT-e in the chosen layout, with its PDF information.
    std::shared_ptr<report::Relatorio> MontarRelatorio(const cte::TCTe& c) const;
    QString NomeArquivoPDF(const cte::TCTe& c) const;

private:
    // Each event with its CT-e: the given one (for files, when `dadoPrevalece`), else the loaded one of
    // the same key, or none; with nothing loaded, the given one.
    QList<QPair<const TEventoCTeImpressao*, cte::TCTe*>> EventosComConhecimentos(cte::TCTe* c, bool dadoPrevalece) const;
};
