#pragma once
// RIDOzMDFeDAMDFeRL: the DAMDFE print component of the system. It builds one report per manifest,
// chains them into one job for the printer or preview, writes a PDF file per manifest (later files
// of one name get "-2", "-3", ... so none is lost) or one PDF of all of them into a stream, and
// prints the events of the linked MDF-e component, each with its manifest when one is loaded.

#include "fiscal/print/damdfe/damdfeclasses.h"

#include <QPair>

#include <memory>

namespace report { class Relatorio; }

class RIDOzMDFeDAMDFeRL : public RIDOzMDFeDAMDFeClass {
public:
    RIDOzMDFeDAMDFeRL();

    bool PrintDialog = true;

    void ImprimirDAMDFe(mdfe::TMDFe* m = nullptr) override;
    void ImprimirDAMDFePDF(mdfe::TMDFe* m = nullptr) override;
    void ImprimirDAMDFePDF(QIODevice* stream, mdfe::TMDFe* m = nullptr) override;
    void ImprimirEVENTO(mdfe::TMDFe* m = nullptr) override;
    void ImprimirEVENTOPDF(mdfe::TMDFe* m = nullptr) override;

    // The report of one manifest, with its PDF information.
    std::shared_ptr<report::Relatorio> MontarRelatorio(const mdfe::TMDFe& m) const;
    // The report of one event (with its manifest, or none), with its PDF information.
    std::shared_ptr<report::Relatorio> MontarRelatorioEvento(const mdfe::TInfEventoCollectionItem& ev, const mdfe::TMDFe* m) const;
    QString NomeArquivoPDF(const mdfe::TMDFe& m) const;

private:
    // Each event with its manifest: the given one (for files, when `dadoPrevalece`), else the loaded
    // one of the same key, or none; with nothing loaded, the given one.
    QList<QPair<const mdfe::TInfEventoCollectionItem*, mdfe::TMDFe*>> EventosComManifestos(mdfe::TMDFe* m, bool dadoPrevalece) const;
};
